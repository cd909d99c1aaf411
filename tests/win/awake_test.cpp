// Honest about what keeps the computer awake: a press that does not reach the system shows a second
// line under the state and on the icon's tip until one does; a locked session is shown, and the
// user's choice to let the computer sleep then is offered, acted on and remembered. The system is
// held with the caption's words as its reason while the state says so, and let go on every road
// out.
#include <gtest/gtest.h>

#include <windows.h>

#include <wtsapi32.h>

#include <string>
#include <vector>

#include "base/names.h"
#include "engine/keep_awake.h"
#include "engine/win32_platform.h"
#include "forms/Unit1.h"
#include "settings/registry_choice.h"
#include "shell/tray.h"
#include "tests/win/fake_power.h"
#include "tests/win/support.h"
#include "tests/win/tray_fixture.h"
#include "ui/message_window.h"

namespace {

using tizmo_test::Pump;
using tizmo_test::TrayTest;
using tizmo_test::WindowText;

constexpr wchar_t kNoLlega[] = L"La tecla no llega: no se suspenderá, pero puede bloquearse";

class AwakeTest : public TrayTest {
 public:
  // What the worker's platform reports after a press.
  void PressTook(bool took) {
    const engine::WindowMessage m = engine::EncodeKeyPress(took);
    ASSERT_TRUE(::PostMessageW(mailbox_.Handle(), m.message, m.wParam, m.lParam));
    Pump();
  }
  // What the system tells the session's watch.
  void Session(WPARAM change) {
    HWND watch =
        ::FindWindowExW(nullptr, nullptr, ui::kMessageWindowClass, L"Tizmo Vorneo: sesión");
    ASSERT_TRUE(watch) << "no session watch";
    ::SendMessageW(watch, WM_WTSSESSION_CHANGE, change, 0);
  }
  std::wstring LastTip() const {
    for (auto it = log_->calls.rbegin(); it != log_->calls.rend(); ++it) {
      if (it->accepted && (it->message == NIM_MODIFY || it->message == NIM_ADD)) return it->tip;
    }
    return L"";
  }
  settings::RegistryChoice Choice() const {
    return settings::RegistryChoice(place_, names::kSuspenderBloqueadaValue);
  }
};

TEST_F(AwakeTest, APressThatDoesNotTakeIsShownUntilOneTakes) {
  TFDaruzar& f = OpenWithTray();
  Click(f.Button1);
  EXPECT_FALSE(f.Label1.Visible());

  PressTook(false);
  EXPECT_TRUE(f.Label1.Visible());
  EXPECT_TRUE(::IsWindowVisible(f.Label1.Handle())) << "a real window, read by screen readers";
  EXPECT_EQ(WindowText(f.Label1.Handle()), kNoLlega);
  EXPECT_EQ(WindowText(f.Panel1.Handle()), L"Tizmo activo") << "the caption stays";
  EXPECT_EQ(LastTip(), std::wstring(L"Tizmo Vorneo\n") + kNoLlega);
  EXPECT_TRUE(Estado().RetieneSistema()) << "held awake all the same";

  PressTook(true);
  EXPECT_FALSE(f.Label1.Visible());
  EXPECT_EQ(LastTip(), L"Tizmo Vorneo\nTizmo activo");

  // Going inactive clears it: the next activation judges its own presses.
  PressTook(false);
  Click(f.Button2);
  EXPECT_FALSE(f.Label1.Visible());
  EXPECT_EQ(LastTip(), L"Tizmo Vorneo\nTizmo inactivo");
}

// The line is a window of its own that paints itself: each change of it leaves waiting for a paint
// all of its window when it comes or its text changes, and the panel under it when it goes.
TEST_F(AwakeTest, EachChangeOfTheLineIsRepaintedWhereItLies) {
  TFDaruzar& f = OpenWithTray();
  Click(f.Button1);
  HWND line = f.Label1.Handle();
  HWND panel = f.Panel1.Handle();
  RECT whole{};
  ::GetClientRect(line, &whole);
  const RECT under = f.Label1.BoundsRect();  // the panel's client coordinates
  const auto waits = [](HWND hwnd, const RECT& area) {
    RECT update{}, covered{};
    if (!::GetUpdateRect(hwnd, &update, FALSE)) return testing::AssertionFailure() << "no paint";
    ::IntersectRect(&covered, &update, &area);
    if (!::EqualRect(&covered, &area)) return testing::AssertionFailure() << "a part left out";
    return testing::AssertionSuccess();
  };
  // Each change is looked at on its own: what is on the screen before it counts as painted.
  const auto painted = [&] {
    ::ValidateRect(line, nullptr);
    ::ValidateRect(panel, nullptr);
  };

  painted();
  Estado().TeclaLlego(false);
  ASSERT_TRUE(::IsWindowVisible(line));
  EXPECT_TRUE(waits(line, whole)) << "shown";

  painted();
  Estado().CambioDeSesion(engine::Sesion::Bloqueada);
  EXPECT_EQ(WindowText(line), L"Sesión bloqueada: no se suspenderá");
  EXPECT_TRUE(waits(line, whole)) << "its text changed while shown";

  painted();
  Estado().CambioDeSesion(engine::Sesion::Abierta);
  Estado().TeclaLlego(true);
  ASSERT_FALSE(::IsWindowVisible(line));
  EXPECT_TRUE(waits(panel, under)) << "hidden";
}

TEST_F(AwakeTest, ALockedSessionIsShownAndSleepThenIsTheUsersChoiceRemembered) {
  TFDaruzar& f = OpenWithTray();
  Click(f.Button1);
  Session(WTS_SESSION_LOCK);
  EXPECT_EQ(LastTip(), L"Tizmo Vorneo\nSesión bloqueada: no se suspenderá");
  EXPECT_TRUE(Estado().RetieneSistema());

  Bandeja().Carry(shell::kPermitirSuspender);
  EXPECT_EQ(LastTip(), L"Tizmo Vorneo\nSesión bloqueada: puede suspenderse");
  EXPECT_FALSE(Estado().RetieneSistema()) << "let go while locked";
  EXPECT_EQ(Choice().Load(), true);

  Session(WTS_SESSION_UNLOCK);
  EXPECT_EQ(LastTip(), L"Tizmo Vorneo\nTizmo activo");
  EXPECT_TRUE(Estado().RetieneSistema()) << "taken again at unlock";
  Session(WTS_REMOTE_DISCONNECT);
  EXPECT_EQ(LastTip(), L"Tizmo Vorneo\nSesión desconectada: no se suspenderá");
  EXPECT_TRUE(Estado().RetieneSistema());

  // The next start has the choice; choosing again takes it back, and that is remembered too.
  form_.reset();
  OpenWithTray();
  EXPECT_TRUE(Estado().PermiteSuspenderBloqueada());
  Bandeja().Carry(shell::kPermitirSuspender);
  EXPECT_EQ(Choice().Load(), false);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AwakeTest, AStoredChoiceThatIsNotOneOrZeroIsIgnored) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {"a DWORD of 2", REG_DWORD, {2, 0, 0, 0}},
      {"a DWORD of two bytes", REG_DWORD, {1, 0}},
      {"text", REG_SZ, {'1', 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tizmo_test::ForgetTestPlace();
    ASSERT_EQ(
        ::RegSetKeyValueW(HKEY_CURRENT_USER, place_.path.c_str(), names::kSuspenderBloqueadaValue,
                          c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
        ERROR_SUCCESS);
    OpenWithTray();
    EXPECT_FALSE(Estado().PermiteSuspenderBloqueada());
    Bandeja().Carry(shell::kPermitirSuspender);
    EXPECT_EQ(Choice().Load(), true) << "written clean";
    form_.reset();
  }
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The program with the test's power calls in place of the system's: they outlive it.
class HeldAwakeTest : public AwakeTest {
 public:
  TFDaruzar& OpenHeld() {
    form_.Make({.workers = Workers(),
                .schedule = Stored(),
                .notify = Recording(),
                .power = power_.Calls()});
    form_->Show();
    EXPECT_TRUE(
        tizmo_test::PumpUntil([this] { return Bandeja().Shown(); }, std::chrono::seconds(5)));
    return *form_;
  }
  std::wstring Caption() { return WindowText(form_->Panel1.Handle()); }

  tizmo_test::FakePower power_;
};

using Calls = std::vector<std::wstring>;

TEST_F(HeldAwakeTest, TheRequestSaysTheCaptionsWordsAndIsRenewedOnlyWhenTheyChange) {
  TFDaruzar& f = OpenHeld();
  EXPECT_EQ(power_.Take(), Calls{}) << "held while inactive";

  Click(f.Button1);
  ASSERT_EQ(Caption(), L"Tizmo activo");
  EXPECT_EQ(power_.Take(), (Calls{L"create(Tizmo activo)", L"set(1)"}));

  // Changes that leave the caption as it was renew nothing.
  PressTook(false);
  PressTook(true);
  Look();
  EXPECT_EQ(power_.Take(), Calls{});

  Bandeja().Carry(shell::kDurante60);
  const std::wstring until = Caption();
  ASSERT_EQ(until.rfind(L"Tizmo activo hasta ", 0), 0u) << "the caption reads something else";
  EXPECT_EQ(power_.Take(), (Calls{L"create(" + until + L")", L"set(2)", L"clear(1)", L"close(1)"}));

  Estado().ActivarMientras(L"build.exe");
  EXPECT_EQ(power_.Take(), (Calls{L"create(Tizmo activo mientras se ejecute build.exe)", L"set(3)",
                                  L"clear(2)", L"close(2)"}));
  EXPECT_EQ(power_.letGo, 0) << "let go while still active";

  // The end of the while: inactive, let go.
  Estado().TerminoProceso();
  EXPECT_EQ(power_.Take(), (Calls{L"clear(3)", L"close(3)"}));
  EXPECT_FALSE(power_.Holds());
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(HeldAwakeTest, TheLockChoiceLetsTheRequestGoAndTheUnlockHoldsItWithTheWordsOfThen) {
  TFDaruzar& f = OpenHeld();
  Click(f.Button1);
  power_.Take();

  Session(WTS_SESSION_LOCK);
  EXPECT_EQ(power_.Take(), Calls{}) << "held awake all the same while locked";
  Bandeja().Carry(shell::kPermitirSuspender);
  EXPECT_EQ(power_.Take(), (Calls{L"clear(1)", L"close(1)"}));
  EXPECT_FALSE(power_.Holds());

  // A new caption while let go is given at the unlock.
  Estado().ActivarMientras(L"build.exe");
  EXPECT_EQ(power_.Take(), Calls{});
  Session(WTS_SESSION_UNLOCK);
  EXPECT_EQ(power_.Take(),
            (Calls{L"create(Tizmo activo mientras se ejecute build.exe)", L"set(2)"}));

  Click(f.Button2);
  EXPECT_EQ(power_.Take(), (Calls{L"clear(2)", L"close(2)"}));
}

TEST_F(HeldAwakeTest, WhereNoRequestCanBeMadeTheExecutionStateHoldsSayingNothing) {
  power_.createFails = ERROR_CALL_NOT_IMPLEMENTED;  // Wine's answer
  TFDaruzar& f = OpenHeld();
  Click(f.Button1);
  EXPECT_EQ(power_.Take(), (Calls{L"create(Tizmo activo)", L"state(80000001)"}));
  Bandeja().Carry(shell::kDurante60);
  EXPECT_EQ(power_.Take(), Calls{}) << "the state is taken once, the system asked once";
  EXPECT_FALSE(f.Label1.Visible()) << "a line under the state";
  Click(f.Button2);
  EXPECT_EQ(power_.Take(), Calls{L"state(80000000)"});
  EXPECT_TRUE(boxes_.Shown().empty()) << "a box";
}

// What lets go of a hold that `held` took: its request cleared and closed, or the state let go.
Calls ReleaseOf(const Calls& held) {
  if (held.empty()) return {L"(nothing was held)"};
  const std::wstring& last = held.back();
  if (last.rfind(L"set(", 0) != 0) return {L"state(80000000)"};
  const std::wstring id = last.substr(4);  // "N)"
  return {L"clear(" + id, L"close(" + id};
}

TEST_F(HeldAwakeTest, ClosingAndTheProgramsEndLetTheSystemGo) {
  for (const DWORD createFails : {DWORD{0}, DWORD{ERROR_CALL_NOT_IMPLEMENTED}}) {
    SCOPED_TRACE(createFails ? "the execution state" : "a request");
    power_.createFails = createFails;
    {
      SCOPED_TRACE("closing");
      TFDaruzar& f = OpenHeld();
      Click(f.Button1);
      const Calls held = power_.Take();
      ::SendMessageW(f.Handle(), WM_CLOSE, 0, 0);
      EXPECT_EQ(power_.Take(), ReleaseOf(held));
      form_.reset();
      EXPECT_EQ(power_.Take(), Calls{}) << "let go twice";
    }
    {
      // The program ended with no close of its window, as the tests end it.
      SCOPED_TRACE("the program's end");
      TFDaruzar& f = OpenHeld();
      Click(f.Button1);
      const Calls held = power_.Take();
      form_.reset();
      EXPECT_EQ(power_.Take(), ReleaseOf(held));
    }
    EXPECT_FALSE(power_.Holds());
    EXPECT_TRUE(power_.Open().empty());
    EXPECT_EQ(power_.letGo, 2);
    power_.letGo = 0;
  }
}

}  // namespace
