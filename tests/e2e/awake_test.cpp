// Keeping the system awake where the key alone may not, seen from outside: the line under the
// state, drawn on the screen, when the session is locked or a press did not take, and (with Wine's
// trace of the program's calls) the power request asked for and the execution state that stands
// in for it, the session's notifications and the look at each press.
#include <windows.h>
#include <wtsapi32.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ids.h"
#include "fixture.h"
#include "options.h"
#include "screen.h"
#include "window_query.h"

namespace e2e {
namespace {

// The first eye-light change after a press, where the program looks whether the press took,
// comes 4 s after it.
constexpr auto kPressLookedAt = 4000ms;

const std::wstring kBloqueada = L"Sesión bloqueada: no se suspenderá";
const std::wstring kDesconectada = L"Sesión desconectada: no se suspenderá";
const std::wstring kNoLlega = L"La tecla no llega: no se suspenderá, pero puede bloquearse";
// The least share of dark pixels that a line's text gives where it lies: each of the three gives
// at least 4 %, the panel's white under it none.
constexpr double kInk = 0.01;

class Awake : public ProgramTest {
 protected:
  // The line under the state: the one window inside the status panel.
  HWND SecondLine() const {
    for (HWND child : Descendants(status_)) {
      if (IsClass(child, L"Static")) return child;
    }
    return nullptr;
  }

  HWND SessionWindow() const {
    for (HWND hwnd : AllTopLevelWindows(program_->pid())) {
      if (TextOf(hwnd) == L"Tizmo Vorneo: sesión") return hwnd;
    }
    return nullptr;
  }

  // What the system tells the program's session window, sent so that it is handled on return.
  void TellSession(WPARAM change) const {
    DWORD session = 0;
    ::ProcessIdToSessionId(program_->pid(), &session);
    DWORD_PTR result = 0;
    ASSERT_NE(::SendMessageTimeoutW(SessionWindow(), WM_WTSSESSION_CHANGE, change, session,
                                    SMTO_ABORTIFHUNG, 5000, &result),
              0);
    Settle();
  }

  // The line is shown with `text`, as a visible window inside the status panel, clear of the
  // mascot and the buttons, while the state still reads "Tizmo activo".
  testing::AssertionResult ShowsLine(const std::wstring& text) const {
    const HWND line = SecondLine();
    if (!line) return testing::AssertionFailure() << "no line window in the status panel";
    if (!::IsWindowVisible(line)) return testing::AssertionFailure() << "the line is hidden";
    if (TextOf(line) != text) {
      return testing::AssertionFailure() << "the line reads \"" << Narrow(TextOf(line)) << "\"";
    }
    if (TextOf(status_) != L"Tizmo activo") {
      return testing::AssertionFailure() << "the state reads \"" << Narrow(TextOf(status_)) << "\"";
    }
    const RECT rc = WindowRect(line), panel = WindowRect(status_);
    RECT common{};
    if (rc.left < panel.left || rc.right > panel.right || rc.top < panel.top ||
        rc.bottom > panel.bottom) {
      return testing::AssertionFailure() << "the line reaches out of the status panel";
    }
    for (HWND other : {mascot_, activar_, desactivar_}) {
      const RECT orc = WindowRect(other);
      if (::IntersectRect(&common, &rc, &orc)) {
        return testing::AssertionFailure()
               << "the line overlaps \"" << Narrow(TextOf(other)) << "\" or the mascot";
      }
    }
    // What the user reads: the text drawn on the screen where the line lies.
    const auto ink = [](const Image& seen) {
      return DarkShare(seen, RECT{0, 0, seen.width, seen.height});
    };
    const Image seen = LookUntil(main_, rc, [&](const Image& i) { return ink(i) >= kInk; });
    if (ink(seen) < kInk) {
      return testing::AssertionFailure()
             << "the line is not drawn on the screen: " << ink(seen) * 100
             << " % of its pixels are dark";
    }
    return testing::AssertionSuccess();
  }
};

TEST_F(Awake, ALockedOrDisconnectedSessionIsShownUnderTheStateUntilItIsOpenAgain) {
  ASSERT_NE(SessionWindow(), nullptr) << "no window that watches the session";
  ASSERT_NE(SecondLine(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(SecondLine())) << "a line at start";

  // Inactive, a locked session is nobody's business.
  ASSERT_NO_FATAL_FAILURE(TellSession(WTS_SESSION_LOCK));
  EXPECT_FALSE(::IsWindowVisible(SecondLine())) << "a line while inactive";

  ASSERT_EQ(ClickActivarAndWaitForKeys().size(), 2u);
  Settle();
  ASSERT_TRUE(IsActive());
  EXPECT_TRUE(ShowsLine(kBloqueada)) << "activated in a locked session";
  SaveShot(main_, "main-session-locked");

  ASSERT_NO_FATAL_FAILURE(TellSession(WTS_SESSION_UNLOCK));
  EXPECT_FALSE(::IsWindowVisible(SecondLine())) << "the line stays after the unlock";
  ASSERT_NO_FATAL_FAILURE(TellSession(WTS_REMOTE_DISCONNECT));
  EXPECT_TRUE(ShowsLine(kDesconectada));
  ASSERT_NO_FATAL_FAILURE(TellSession(WTS_REMOTE_CONNECT));
  EXPECT_FALSE(::IsWindowVisible(SecondLine())) << "the line stays after the reconnection";
  EXPECT_TRUE(IsActive());

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(Awake, ALineSaysInFullThatAPressDidNotTake) {
  const std::vector<KeyEvent> keys = ClickActivarAndWaitForKeys();
  ASSERT_EQ(keys.size(), 2u);
  // The program's own look at that press comes first; it clears the line, so the worker's notice
  // is given after it.
  SleepUntil(keys[0].seen + kPressLookedAt + kReaction);
  Settle();
  ASSERT_FALSE(::IsWindowVisible(SecondLine())) << "the real press was taken for one that did not";

  // The worker's notice that a press did not move the system's last-input time, as it posts it.
  HWND mailbox = nullptr;
  while ((mailbox = ::FindWindowExW(HWND_MESSAGE, mailbox, nullptr, L"Tizmo Vorneo: buzón"))) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(mailbox, &pid);
    if (pid == program_->pid()) break;
  }
  ASSERT_NE(mailbox, nullptr) << "the worker's mailbox was not found";
  DWORD_PTR result = 0;
  ASSERT_NE(
      ::SendMessageTimeoutW(mailbox, ids::kKeyPressMessage, 0, 0, SMTO_ABORTIFHUNG, 5000, &result),
      0);
  Settle();
  EXPECT_TRUE(ShowsLine(kNoLlega));
  SaveShot(main_, "main-press-did-not-take");

  ASSERT_NO_FATAL_FAILURE(Click(desactivar_));
  std::this_thread::sleep_for(kReaction);
  Settle();
  EXPECT_TRUE(IsInactive());
  EXPECT_FALSE(::IsWindowVisible(SecondLine())) << "the line stays while inactive";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// One call or return of a traced function, or one of the test's marks, in the order they came.
struct TraceLine {
  std::string text;
  bool Is(const std::string& what) const { return text.find(what) != std::string::npos; }
};

// Marks go to the same file as the program's trace (both are this run's standard error), so that
// the trace can be read against what the test did.
void Mark(const char* what) {
  std::fprintf(stderr, "tizmo-e2e-mark: %s\n", what);
  std::fflush(stderr);
}

std::vector<TraceLine> ReadTrace(const std::wstring& path) {
  std::vector<TraceLine> lines;
  std::ifstream in{std::filesystem::path(path)};
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("tizmo-e2e-mark: ") != std::string::npos ||
        line.find(":Call ") != std::string::npos || line.find(":Ret ") != std::string::npos) {
      lines.push_back({line});
    }
  }
  return lines;
}

// The lines after the mark `from` and before the mark `to` (null: the trace's start or end) that
// contain `what`.
std::vector<std::string> Between(const std::vector<TraceLine>& trace, const char* from,
                                 const char* to, const std::string& what) {
  std::vector<std::string> found;
  bool inside = from == nullptr;
  for (const TraceLine& line : trace) {
    if (from && line.Is(std::string("tizmo-e2e-mark: ") + from)) inside = true;
    if (to && line.Is(std::string("tizmo-e2e-mark: ") + to)) break;
    if (inside && line.Is(what)) found.push_back(line.text);
  }
  return found;
}

// The traced calls of `function` (whichever DLL exports it) between two marks, as Between; a call
// shows its arguments in the parentheses ("Call dll.function(args)").
std::vector<std::string> Calls(const std::vector<TraceLine>& trace, const char* from,
                               const char* to, const std::string& function) {
  std::vector<std::string> calls;
  for (std::string& line : Between(trace, from, to, "." + function + "(")) {
    if (line.find(":Call ") != std::string::npos) calls.push_back(std::move(line));
  }
  return calls;
}

// `calls` as one text per line, for a failure's message.
std::string Listed(const std::vector<std::string>& calls) {
  std::string text;
  for (const std::string& call : calls) text += "\n  " + call;
  return text.empty() ? " (none)" : text;
}

class SystemCalls : public ProgramTest {
 protected:
  void SetUp() override {
    if (TheOptions().trace.empty()) GTEST_SKIP() << "needs --trace (run through tests/e2e/traced)";
    environment_ = {L"WINEDEBUG=+relay"};
    ProgramTest::SetUp();
  }
};

TEST_F(SystemCalls, TheSystemIsHeldWhileActiveTheSessionWatchedAndEachPressLookedAt) {
  Mark("started");
  LASTINPUTINFO before{sizeof(LASTINPUTINFO), 0};
  ASSERT_TRUE(::GetLastInputInfo(&before));

  // Not a click: no input of the test's own may move the last-input time.
  Mark("activar");
  DWORD_PTR result = 0;
  ASSERT_NE(::SendMessageTimeoutW(activar_, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result), 0);
  const std::vector<KeyEvent> keys = keys_->WaitForEvents(2, Clock::now() + 1s);
  ASSERT_EQ(keys.size(), 2u) << "no F15 press and release within 1 s of Activar";
  LASTINPUTINFO after{sizeof(LASTINPUTINFO), 0};
  ASSERT_TRUE(::GetLastInputInfo(&after));
  EXPECT_NE(after.dwTime, before.dwTime) << "the press did not move the system's last-input time";
  EXPECT_GE(static_cast<LONG>(after.dwTime - keys[0].time), 0)
      << "the last input is older than the press";

  SleepUntil(keys[0].seen + kPressLookedAt + kReaction);
  Settle();
  Mark("looked");
  EXPECT_TRUE(IsActive());
  for (HWND child : Descendants(status_)) {
    if (!IsClass(child, L"Static")) continue;  // the "?" lives in the panel too
    EXPECT_FALSE(::IsWindowVisible(child))
        << "a line under the state: \"" << Narrow(TextOf(child)) << "\"";
  }

  Mark("desactivar");
  ASSERT_NE(::SendMessageTimeoutW(desactivar_, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result), 0);
  Settle();
  EXPECT_TRUE(IsInactive());
  Mark("close");
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());

  const std::vector<TraceLine> trace = ReadTrace(TheOptions().trace);
  ASSERT_FALSE(Between(trace, nullptr, nullptr, "tizmo-e2e-mark: close").empty())
      << "the marks did not reach " << Narrow(TheOptions().trace);

  // The power request: asked for once at Activar, never while inactive nor again. Wine makes
  // none (INVALID_HANDLE_VALUE, error 120), so nothing is set or cleared, and the execution state
  // stands in for it right after, saying nothing.
  const std::string create = "PowerCreateRequest";
  const auto created_at_start = Calls(trace, nullptr, "activar", create);
  EXPECT_TRUE(created_at_start.empty()) << "asked for while inactive:" << Listed(created_at_start);
  const auto created = Calls(trace, "activar", "desactivar", create);
  ASSERT_EQ(created.size(), 1u) << "while active:" << Listed(created);
  const auto answered = Between(trace, "activar", "desactivar", "." + create + "() retval=");
  ASSERT_EQ(answered.size(), 1u) << "its answer:" << Listed(answered);
  EXPECT_NE(answered[0].find("retval=ffffffffffffffff"), std::string::npos)
      << "Wine made a request: " << answered[0];
  const auto created_later = Calls(trace, "desactivar", nullptr, create);
  EXPECT_TRUE(created_later.empty()) << "asked for after Desactivar:" << Listed(created_later);
  for (const char* untouched : {"PowerSetRequest", "PowerClearRequest"}) {
    const auto calls = Calls(trace, nullptr, nullptr, untouched);
    EXPECT_TRUE(calls.empty()) << "with no request made:" << Listed(calls);
  }
  std::vector<std::string> order;  // the two calls while active, as they came
  for (const std::string& line : Between(trace, "activar", "desactivar", ":Call ")) {
    if (line.find("." + create + "(") != std::string::npos ||
        line.find(".SetThreadExecutionState(") != std::string::npos) {
      order.push_back(line);
    }
  }
  ASSERT_EQ(order.size(), 2u) << "while active:" << Listed(order);
  EXPECT_NE(order[0].find(create), std::string::npos)
      << "the state before the request" << Listed(order);

  // The execution state: untouched while inactive, ES_CONTINUOUS | ES_SYSTEM_REQUIRED once at
  // Activar, ES_CONTINUOUS alone once at Desactivar.
  const std::string state = "SetThreadExecutionState";
  const auto at_start = Calls(trace, nullptr, "activar", state);
  EXPECT_TRUE(at_start.empty()) << "touched while inactive:" << Listed(at_start);
  const auto held = Calls(trace, "activar", "desactivar", state);
  ASSERT_EQ(held.size(), 1u) << "while active:" << Listed(held);
  EXPECT_NE(held[0].find(state + "(80000001)"), std::string::npos) << held[0];
  const auto released = Calls(trace, "desactivar", nullptr, state);
  ASSERT_EQ(released.size(), 1u) << "after Desactivar:" << Listed(released);
  EXPECT_NE(released[0].find(state + "(80000000)"), std::string::npos) << released[0];

  // The session's notifications: asked for at start (and granted), given up at the end.
  const auto registered = Between(trace, nullptr, "started", ".WTSRegisterSessionNotification()");
  ASSERT_EQ(registered.size(), 1u) << "asked for at start:" << Listed(registered);
  EXPECT_NE(registered[0].find("retval=00000001"), std::string::npos) << registered[0];
  // The execution state belongs to the thread that sets it: the UI thread, which lives as long as
  // the program and also asks for the session's notifications. A trace line starts with its
  // thread's id ("0120:Call ...").
  const auto thread_of = [](const std::string& line) { return line.substr(0, line.find(':')); };
  EXPECT_EQ(thread_of(held[0]), thread_of(registered[0])) << "held from another thread";
  EXPECT_EQ(thread_of(released[0]), thread_of(registered[0])) << "let go from another thread";
  EXPECT_EQ(thread_of(created[0]), thread_of(registered[0])) << "a request from another thread";
  const auto unregistered = Calls(trace, "close", nullptr, "WTSUnRegisterSessionNotification");
  EXPECT_EQ(unregistered.size(), 1u) << "given up at the end:" << Listed(unregistered);

  // The last-input time: once just before the press, once at the look after it.
  const auto looks = Calls(trace, "activar", "looked", "GetLastInputInfo");
  EXPECT_EQ(looks.size(), 2u) << "around the press:" << Listed(looks);
}

}  // namespace
}  // namespace e2e
