// Honest about what keeps the computer awake: a press that does not reach the system shows a second
// line under the state and on the icon's tip until one does; a locked session is shown, and the
// user's choice to let the computer sleep then is offered, acted on and remembered.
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

}  // namespace
