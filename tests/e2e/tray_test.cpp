// The notification-area icon from outside: minimising into it, its menu driven with the keyboard
// (Wine lets no other process read that menu), "Iniciar con Windows" writing the Run value, the
// Run command starting the program with the icon alone, and the icon gone after "Salir".
// Screenshots: the icon inactive and active, and the menu.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "input.h"
#include "options.h"
#include "window_query.h"

namespace e2e {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Tizmo Vorneo";

// The window the program's icon belongs to: hidden, top-level, of the program's message-window
// class and its icon window's name, owned by the main window.
HWND IconWindowOf(HWND main) {
  HWND found = nullptr;
  while ((found = ::FindWindowExW(nullptr, found, L"TizmoMensajes", L"Tizmo Vorneo: icono"))) {
    if (::GetWindow(found, GW_OWNER) == main) return found;
  }
  return nullptr;
}

// Whether the shell holds the program's icon (its window, id 1): changing nothing in it succeeds
// only then.
bool InShell(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 1;
  return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

std::wstring RunValue() {
  wchar_t data[1024] = {};
  DWORD bytes = sizeof data;
  const LSTATUS status =
      ::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, data, &bytes);
  return status == ERROR_SUCCESS ? data : L"";
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

class Tray : public ProgramTest {
 protected:
  void SetUp() override {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue);
    ProgramTest::SetUp();
  }
  void TearDown() override { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue); }

  // Wine draws every icon in one strip along the desktop's bottom, filled from the right in
  // square slots as high as the strip; the program's is the only one.
  static HWND Strip() { return ::FindWindowW(L"Shell_TrayWnd", nullptr); }
  static POINT IconCentre() {
    const RECT strip = WindowRect(Strip());
    const LONG side = strip.bottom - strip.top;
    return POINT{strip.right - side / 2, strip.top + side / 2};
  }
  // The strip's right end, where the icon is, as a screenshot.
  void ShotOfIcon(const std::string& name) {
    const RECT strip = WindowRect(Strip());
    const LONG side = strip.bottom - strip.top;
    const RECT area{strip.right - 4 * side, strip.top, strip.right, strip.bottom};
    const std::wstring path = TheOptions().shots_dir + L"\\" +
                              std::wstring(name.begin(), name.end()) + L"-" +
                              std::to_wstring(dpi_) + L".png";
    EXPECT_EQ(SavePng(CaptureScreen(area), path), "") << name;
  }

  // A right click on the icon; returns the menu it opened (null with a failure when none).
  HWND OpenMenu(DWORD pid) {
    const POINT at = IconCentre();
    if (!::SetCursorPos(at.x, at.y)) ADD_FAILURE() << "SetCursorPos";
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    if (::SendInput(2, in, sizeof(INPUT)) != 2) ADD_FAILURE() << "SendInput";
    // Off the icon, or its tip would come up over the menu.
    if (!::SetCursorPos(0, 0)) ADD_FAILURE() << "SetCursorPos";
    std::this_thread::sleep_for(kReaction);
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    DWORD owner = 0;
    if (menu) ::GetWindowThreadProcessId(menu, &owner);
    if (!menu || !::IsWindowVisible(menu) || owner != pid) {
      ADD_FAILURE() << "no menu of the program after a right click on its icon";
      return nullptr;
    }
    return menu;
  }

  // The notification area's tip shown near the icon, or null. Its text lives in the desktop's
  // process, out of reach: the screenshot shows it, and the window tests check what it is given.
  static HWND TipWindow() {
    const POINT icon = IconCentre();
    for (HWND w = ::FindWindowW(L"tooltips_class32", nullptr); w;
         w = ::FindWindowExW(nullptr, w, L"tooltips_class32", nullptr)) {
      const RECT r = WindowRect(w);
      if (::IsWindowVisible(w) && r.bottom <= icon.y + 64 && r.bottom >= icon.y - 128 &&
          r.left <= icon.x && r.right >= icon.x - 512) {
        return w;
      }
    }
    return nullptr;
  }

  static void Keys(std::initializer_list<WORD> keys) {
    for (WORD k : keys) ASSERT_TRUE(PressKeys({k}));
    std::this_thread::sleep_for(kReaction);
  }
};

TEST_F(Tray, TheIconMinimisesItsMenuWritesTheRunValueAndTheRunCommandStartsInTheTray) {
  HWND icon = IconWindowOf(main_);
  ASSERT_TRUE(InShell(icon)) << "no icon with the window";
  ASSERT_TRUE(::IsWindowVisible(Strip()));

  // Minimised: hidden into the notification area.
  ASSERT_TRUE(::PostMessageW(main_, WM_SYSCOMMAND, SC_MINIMIZE, 0));
  std::this_thread::sleep_for(kReaction);
  EXPECT_FALSE(::IsWindowVisible(main_));
  ShotOfIcon("tray-inactive");
  // The tip, as the pointer resting on the icon brings it up: the name and the state.
  const POINT at = IconCentre();
  ASSERT_TRUE(::SetCursorPos(at.x, at.y));
  std::this_thread::sleep_for(2 * kReaction);
  HWND tip = TipWindow();
  EXPECT_TRUE(tip) << "no tip on the icon";
  if (tip) SaveShot(tip, "tray-tip");

  // "Iniciar con Windows" by its access key.
  HWND menu = OpenMenu(program_->pid());
  ASSERT_TRUE(menu);
  SaveShot(menu, "tray-menu");
  Keys({'I'});
  const std::wstring command = RunValue();
  EXPECT_TRUE(SamePath(command, L"\"" + TheOptions().program + L"\" /bandeja"))
      << "Run value: " << std::string(command.begin(), command.end());

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  EXPECT_FALSE(InShell(icon)) << "the icon outlived the program";

  // The Run command: the window is made but not shown; the icon is there.
  program_ = std::make_unique<Program>(command, false);
  ASSERT_TRUE(program_->error().empty()) << program_->error();
  main_ = program_->main_window();
  icon = IconWindowOf(main_);
  EXPECT_TRUE(InShell(icon));

  // Nothing is selected at first: Down to "Abrir", Down to "Activar".
  menu = OpenMenu(program_->pid());
  ASSERT_TRUE(menu);
  Keys({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_TRUE(FindDescendant(main_, L"", L"Tizmo activo")) << "Activar from the menu";
  EXPECT_FALSE(::IsWindowVisible(main_));
  ShotOfIcon("tray-active");
  menu = OpenMenu(program_->pid());
  ASSERT_TRUE(menu);
  SaveShot(menu, "tray-menu-active");
  Keys({VK_ESCAPE});

  // A click on the icon shows the window, in front.
  ASSERT_TRUE(ClickAt(IconCentre()));
  std::this_thread::sleep_for(kReaction);
  EXPECT_TRUE(::IsWindowVisible(main_));
  EXPECT_EQ(::GetForegroundWindow(), main_);

  // "Iniciar con Windows" again takes the value away; "Salir" ends the program and its icon.
  ASSERT_TRUE(OpenMenu(program_->pid()));
  Keys({'I'});
  EXPECT_EQ(RunValue(), L"");
  ASSERT_TRUE(OpenMenu(program_->pid()));
  Keys({'S'});
  const std::optional<DWORD> code = program_->WaitForExit(kCloseLimit);
  ASSERT_TRUE(code.has_value()) << "still running after Salir";
  EXPECT_EQ(*code, 0u);
  EXPECT_FALSE(InShell(icon)) << "the icon outlived the program";
}

// An installer's restart manager closing the program for its files, as it does it: it asks every
// top-level window of the process whether the session may end, then tells them it ends for this
// program (ENDSESSION_CLOSEAPP). The program, active and out of sight in the notification area,
// ends as "Salir" ends it.
TEST_F(Tray, TheRestartManagersCloseEndsTheProgramAsSalir) {
  ASSERT_FALSE(ClickActivarAndWaitForKeys().empty()) << "not active";
  HWND icon = IconWindowOf(main_);
  ASSERT_TRUE(InShell(icon));
  // Sent, not posted: it has been handled when the call returns (a settling round trip is a sent
  // message too, and would be answered before a posted one).
  ASSERT_TRUE(
      ::SendMessageTimeoutW(main_, WM_SYSCOMMAND, SC_MINIMIZE, 0, SMTO_ABORTIFHUNG, 5000, nullptr));
  ASSERT_FALSE(::IsWindowVisible(main_));

  const std::vector<HWND> windows = AllTopLevelWindows(program_->pid());
  for (HWND w : windows) {
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP,
                                      SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, TRUE) << "the session's end is never held up";
  }
  for (HWND w : windows) {
    ::SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, 5000,
                          nullptr);
  }
  const std::optional<DWORD> code = program_->WaitForExit(kCloseLimit);
  ASSERT_TRUE(code.has_value()) << "still running after the restart manager's close";
  EXPECT_EQ(*code, 0u);
  EXPECT_FALSE(InShell(icon)) << "the icon outlived the program";
}

// "Activar durante" → "Hasta las…" by their access keys: the small window asks for the time
// (starting at the next whole hour), Enter takes it, and the caption says the end.
TEST_F(Tray, HastaLasFromTheMenuKeepsTheProgramActiveUntilThatTimeAndTheCaptionSaysSo) {
  HWND menu = OpenMenu(program_->pid());
  ASSERT_TRUE(menu);
  Keys({'T'});
  HWND submenu = nullptr;
  for (HWND w = ::FindWindowW(L"#32768", nullptr); w;
       w = ::FindWindowExW(nullptr, w, L"#32768", nullptr)) {
    if (w != menu && ::IsWindowVisible(w)) submenu = w;
  }
  ASSERT_TRUE(submenu) << "no submenu after T";
  SaveShot(submenu, "tray-submenu");

  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  Keys({'H'});
  const std::vector<HWND> asking = TopLevelWindows(program_->pid(), L"Activar hasta las");
  ASSERT_EQ(asking.size(), 1u) << "no \"Activar hasta las\" window after H";
  EXPECT_EQ(::GetWindow(asking[0], GW_OWNER), main_);
  EXPECT_TRUE(::IsWindowVisible(main_)) << "the window the question is about is shown";
  EXPECT_TRUE(FindDescendant(asking[0], L"Button", L"Aceptar"));
  EXPECT_TRUE(FindDescendant(asking[0], L"Button", L"Cancelar"));
  EXPECT_TRUE(FindDescendant(asking[0], L"", L"Hasta las")) << "the picker's label";
  SaveShot(asking[0], "hasta-las");

  Keys({VK_RETURN});
  EXPECT_FALSE(::IsWindow(asking[0])) << "Enter did not close it";
  Settle();
  // The next whole hour when the window opened: the hour before H was pressed, or (pressed at
  // the turn of an hour) the one after.
  SYSTEMTIME later{};
  ::GetLocalTime(&later);
  const auto caption = [](WORD hour) {
    wchar_t text[64];
    std::swprintf(text, 64, L"Tizmo activo hasta las %02u:00", (hour + 1u) % 24u);
    return std::wstring(text);
  };
  const std::wstring shown = TextOf(status_);
  EXPECT_TRUE(shown == caption(now.wHour) || shown == caption(later.wHour)) << Narrow(shown);
  EXPECT_FALSE(::IsWindowEnabled(activar_));
  SaveShot(main_, "main-until");

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

}  // namespace
}  // namespace e2e
