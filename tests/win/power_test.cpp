// The system held awake with a reason (engine/win32_power.h): a power request that says the
// reason where the system makes one, renewed with a new reason without letting the system go,
// the execution state where it cannot be made, and let go on every road out. The calls are the
// test's (tests/win/fake_power.h), save in the last test, which makes the system's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "engine/win32_power.h"
#include "tests/win/fake_power.h"

namespace {

using tizmo_test::FakePower;
using Calls = std::vector<std::wstring>;

constexpr DWORD kHeld = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;

TEST(PowerHold, ARequestSaysTheReasonAndIsRenewedOnlyWithANewOneNeverLettingGo) {
  FakePower fake;
  engine::PowerHold hold(fake.Calls());
  EXPECT_FALSE(hold.Held());

  hold.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(), (Calls{L"create(Tizmo activo)", L"set(1)"}));
  EXPECT_TRUE(hold.Held());
  EXPECT_TRUE(hold.ByRequest());
  EXPECT_EQ(hold.Reason(), L"Tizmo activo");

  hold.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(), Calls{}) << "the same reason again";

  // The new one made and set, then the old one cleared and closed.
  hold.Hold(L"Tizmo activo hasta las 17:30");
  EXPECT_EQ(fake.Take(),
            (Calls{L"create(Tizmo activo hasta las 17:30)", L"set(2)", L"clear(1)", L"close(1)"}));
  EXPECT_EQ(hold.Reason(), L"Tizmo activo hasta las 17:30");
  EXPECT_EQ(fake.letGo, 0) << "let go in between";

  hold.Release();
  EXPECT_EQ(fake.Take(), (Calls{L"clear(2)", L"close(2)"}));
  EXPECT_FALSE(hold.Held());
  EXPECT_FALSE(fake.Holds());
  EXPECT_EQ(hold.Reason(), L"");
  hold.Release();
  EXPECT_EQ(fake.Take(), Calls{}) << "let go twice";

  // Held again with the reason of before: a new request, since none holds.
  hold.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(), (Calls{L"create(Tizmo activo)", L"set(3)"}));
  EXPECT_EQ(fake.letGo, 1);
}

TEST(PowerHold, WhereNoRequestCanBeMadeTheExecutionStateHoldsAndIsNotAskedAgain) {
  FakePower fake;
  fake.createFails = ERROR_CALL_NOT_IMPLEMENTED;  // Wine's answer
  engine::PowerHold hold(fake.Calls());

  hold.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(), (Calls{L"create(Tizmo activo)", L"state(80000001)"}));
  EXPECT_TRUE(hold.Held());
  EXPECT_FALSE(hold.ByRequest());
  EXPECT_TRUE(fake.Holds());

  // A system without the call is not asked again, and the state is not taken twice.
  hold.Hold(L"Tizmo activo mientras se ejecute build.exe");
  EXPECT_EQ(fake.Take(), Calls{});
  EXPECT_EQ(hold.Reason(), L"Tizmo activo mientras se ejecute build.exe");

  hold.Release();
  EXPECT_EQ(fake.Take(), Calls{L"state(80000000)"});
  EXPECT_FALSE(fake.Holds());
  hold.Release();
  EXPECT_EQ(fake.Take(), Calls{});

  hold.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(), Calls{L"state(80000001)"});
  EXPECT_EQ(fake.Open().size(), 0u);
}

TEST(PowerHold, ASystemWithoutRequestsHasTheExecutionStateAlone) {
  FakePower fake;
  engine::PowerHold hold(fake.CallsWithoutRequests());
  hold.Hold(L"Tizmo activo");
  hold.Hold(L"Tizmo activo hasta las 17:30");
  hold.Release();
  EXPECT_EQ(fake.Take(), (Calls{L"state(80000001)", L"state(80000000)"}));

  // Only part of them is no system with requests.
  engine::PowerCalls some = fake.Calls();
  some.clearRequest = nullptr;
  engine::PowerHold partial(some);
  partial.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(), Calls{L"state(80000001)"});
}

// A request that fails for a while (out of memory, say) is asked for again with the next reason;
// each change between the request and the state holds the new one before the old goes.
TEST(PowerHold, AFailureThatMayPassIsAskedAgainAndEachChangeHoldsBeforeItLetsGo) {
  FakePower fake;
  fake.createFails = ERROR_NOT_ENOUGH_MEMORY;
  engine::PowerHold hold(fake.Calls());
  hold.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(), (Calls{L"create(Tizmo activo)", L"state(80000001)"}));

  fake.createFails = 0;
  hold.Hold(L"Tizmo activo hasta las 17:30");
  EXPECT_EQ(fake.Take(),
            (Calls{L"create(Tizmo activo hasta las 17:30)", L"set(1)", L"state(80000000)"}));
  EXPECT_TRUE(hold.ByRequest());

  fake.createFails = ERROR_NOT_ENOUGH_MEMORY;
  hold.Hold(L"Tizmo activo");
  EXPECT_EQ(fake.Take(),
            (Calls{L"create(Tizmo activo)", L"state(80000001)", L"clear(1)", L"close(1)"}));
  EXPECT_FALSE(hold.ByRequest());
  EXPECT_EQ(fake.letGo, 0) << "let go in between";

  // A request that is made but cannot be set is closed, and the state holds.
  fake.createFails = 0;
  fake.setFails = true;
  hold.Hold(L"Tizmo activo hasta las 18:00");
  EXPECT_EQ(fake.Take(), (Calls{L"create(Tizmo activo hasta las 18:00)", L"set(2)", L"close(2)"}));
  EXPECT_FALSE(hold.ByRequest());
  EXPECT_TRUE(fake.Holds());
  EXPECT_EQ(fake.letGo, 0);
  EXPECT_TRUE(fake.Open().empty());
}

TEST(PowerHold, ItsEndLetsTheSystemGo) {
  FakePower fake;
  {
    engine::PowerHold hold(fake.Calls());
    hold.Hold(L"Tizmo activo");
    fake.Take();
  }
  EXPECT_EQ(fake.Take(), (Calls{L"clear(1)", L"close(1)"}));
  {
    fake.createFails = ERROR_CALL_NOT_IMPLEMENTED;
    engine::PowerHold hold(fake.Calls());
    hold.Hold(L"Tizmo activo");
    fake.Take();
  }
  EXPECT_EQ(fake.Take(), Calls{L"state(80000000)"});
  {
    engine::PowerHold hold(fake.Calls());  // never held
  }
  EXPECT_EQ(fake.Take(), Calls{});
  EXPECT_FALSE(fake.Holds());
  EXPECT_TRUE(fake.Open().empty());
}

// The system's own calls: a request where this system makes one (Windows), the execution state
// where it answers that it has no such call (Wine).
TEST(PowerHold, TheSystemsOwnCalls) {
  const engine::PowerCalls system = engine::PowerCalls::System();
  ASSERT_NE(system.closeHandle, nullptr);
  ASSERT_NE(system.setThreadExecutionState, nullptr);
  bool makes = false;
  if (system.createRequest) {
    wchar_t probe[] = L"Tizmo Vorneo (window tests)";
    REASON_CONTEXT context{};
    context.Version = POWER_REQUEST_CONTEXT_VERSION;
    context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
    context.Reason.SimpleReasonString = probe;
    const HANDLE request = system.createRequest(&context);
    makes = request && request != INVALID_HANDLE_VALUE;
    if (makes) ::CloseHandle(request);
  }

  engine::PowerHold hold(system);
  hold.Hold(L"Tizmo activo");
  EXPECT_TRUE(hold.Held());
  EXPECT_EQ(hold.ByRequest(), makes);
  // The thread's state, where it stands in, as the next call's answer says it: held, then let go.
  if (!makes) {
    EXPECT_EQ(::SetThreadExecutionState(kHeld), kHeld);
  }
  hold.Release();
  EXPECT_FALSE(hold.Held());
  if (!makes) {
    EXPECT_EQ(::SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS);
  }
}

}  // namespace
