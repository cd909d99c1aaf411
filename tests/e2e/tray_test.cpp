// The notification-area icon from outside: minimising into it, its menu driven with the keyboard
// (Wine lets no other process read that menu), "Iniciar con Windows" writing the Run value, the
// Run command starting the program with the icon alone, the icon gone after "Salir", the menu's
// windows coming up on their own, the menu under a modal window opening nothing beside it, and
// "Activar mientras se ejecute…" and "Programas…" among real programs. Screenshots: the icon
// inactive and active, the menu, "Hasta las…" alone on the screen, the help in front of the main
// window after "Abrir", the picker of running programs, and "Programas" with one and with none.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "input.h"
#include "options.h"
#include "remote_list.h"
#include "tests/support/handle.h"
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

  static void Keys(const std::vector<WORD>& keys) {
    for (WORD k : keys) ASSERT_TRUE(PressKeys({k}));
    std::this_thread::sleep_for(kReaction);
  }

  // The right click on the icon and the keys pressed in its menu (use with
  // ASSERT_NO_FATAL_FAILURE).
  void Choose(const std::vector<WORD>& keys) {
    ASSERT_TRUE(OpenMenu(program_->pid()));
    Keys(keys);
    Settle();
  }
  // The program's shown windows with this caption.
  std::vector<HWND> Shown(std::wstring_view caption) const {
    return TopLevelWindows(program_->pid(), caption);
  }
  // The one shown window with this caption, or null.
  HWND TheOne(std::wstring_view caption) const {
    const std::vector<HWND> windows = Shown(caption);
    return windows.size() == 1 ? windows.front() : nullptr;
  }
  // Whether a time picker shows in the main window: the schedule panel is up.
  bool ScheduleShown() const {
    for (HWND w : Descendants(main_)) {
      if (IsClass(w, L"SysDateTimePick32") && ::IsWindowVisible(w)) return true;
    }
    return false;
  }
  // The screen's pixels in `area` as <name>-<dpi>.png.
  void ShotOfArea(const RECT& area, const std::string& name) {
    const std::wstring path = TheOptions().shots_dir + L"\\" +
                              std::wstring(name.begin(), name.end()) + L"-" +
                              std::to_wstring(dpi_) + L".png";
    EXPECT_EQ(SavePng(CaptureScreen(area), path), "") << name;
  }
  // The main window's caption ("Tizmo activo…", "Tizmo inactivo").
  std::wstring StateCaption() const {
    for (HWND w : Descendants(main_)) {
      const std::wstring text = TextOf(w);
      if (text.starts_with(L"Tizmo ")) return text;
    }
    return {};
  }
};

constexpr wchar_t kHelp[] = L"Ayuda del Tizmo vorneo";
constexpr wchar_t kUntil[] = L"Activar hasta las";
constexpr wchar_t kHotkey[] = L"Atajo de teclado";
constexpr wchar_t kPicker[] = L"Activar mientras se ejecute";
constexpr wchar_t kPrograms[] = L"Programas";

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
  EXPECT_TRUE(::IsWindowVisible(main_)) << "the main window, shown, stays shown";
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

// The help opened from the main window, every way a user opens it, then the icon's menu: "Ayuda"
// and "Abrir" bring the help to the front, "Horario…", "Atajo de teclado…", "Hasta las…",
// "Activar mientras se ejecute…" and "Programas…" open nothing beside it, and the main window,
// disabled under it, never comes forward to take the keys (F1 would open a second help window).
TEST_F(Tray, UnderTheHelpTheMenuBringsItToTheFrontAndOpensNothingBesideIt) {
  HWND icon = FindDescendant(main_, L"Button", L"Ayuda");
  ASSERT_NE(icon, nullptr) << "no button \"Ayuda\" (the help icon)";
  const auto focusIcon = [&] {
    for (int i = 0; i < 3 && Focus() != icon; ++i) ASSERT_NO_FATAL_FAILURE(Key(VK_TAB));
    ASSERT_EQ(Focus(), icon);
  };
  const struct Way {
    const char* name;
    std::function<void()> open;
    bool everyChoice;  // and not "Ayuda" alone
  } ways[] = {
      {"a click on the help icon",
       [&] {
         ASSERT_NO_FATAL_FAILURE(Click(icon));
         std::this_thread::sleep_for(kReaction);
       },
       true},
      {"Enter on the help icon",
       [&] {
         ASSERT_NO_FATAL_FAILURE(focusIcon());
         ASSERT_NO_FATAL_FAILURE(Key(VK_RETURN));
       },
       false},
      {"Space on the help icon",
       [&] {
         ASSERT_NO_FATAL_FAILURE(focusIcon());
         ASSERT_NO_FATAL_FAILURE(Key(VK_SPACE));
       },
       false},
      {"F1", [&] { ASSERT_NO_FATAL_FAILURE(Key(VK_F1)); }, false},
      {"Ayuda in the menu", [&] { ASSERT_NO_FATAL_FAILURE(Choose({'U'})); }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(way.open());
    const HWND help = TheOne(kHelp);
    ASSERT_NE(help, nullptr) << "no help window";
    // Up and drawn before the menu is asked for: a help window still being made would hold the
    // right click's message back.
    WaitForPaint(help);
    ASSERT_FALSE(::IsWindowEnabled(main_));

    ASSERT_NO_FATAL_FAILURE(Choose({'U'}));
    EXPECT_EQ(Shown(kHelp).size(), 1u) << "Ayuda opened a second help window";
    EXPECT_EQ(::GetForegroundWindow(), help) << "Ayuda: the help in front";
    // The keys go to the help window, not to the main window behind it.
    ASSERT_NO_FATAL_FAILURE(Key(VK_F1));
    EXPECT_EQ(Shown(kHelp).size(), 1u) << "F1 after the menu opened a second help window";
    if (way.everyChoice) {
      ASSERT_NO_FATAL_FAILURE(Choose({'A'}));
      EXPECT_EQ(::GetForegroundWindow(), help) << "Abrir: the help in front";
      EXPECT_FALSE(::IsWindowEnabled(main_));
      // The help in front of the main window, both whole.
      RECT both{};
      const RECT a = WindowRect(main_), b = WindowRect(help);
      ::UnionRect(&both, &a, &b);
      ShotOfArea(both, "tray-abrir-under-help");
      ASSERT_NO_FATAL_FAILURE(Choose({'H'}));
      EXPECT_FALSE(ScheduleShown()) << "Horario: the schedule shown in the disabled main window";
      EXPECT_EQ(::GetForegroundWindow(), help) << "Horario: the help in front";
      ASSERT_NO_FATAL_FAILURE(Choose({'J'}));
      EXPECT_TRUE(Shown(kHotkey).empty()) << "Atajo de teclado opened its window beside the help";
      ASSERT_NO_FATAL_FAILURE(Choose({'T', 'H'}));
      EXPECT_TRUE(Shown(kUntil).empty()) << "Hasta las opened its window beside the help";
      ASSERT_NO_FATAL_FAILURE(Choose({'T', 'M'}));
      EXPECT_TRUE(Shown(kPicker).empty()) << "Activar mientras se ejecute opened its window beside";
      ASSERT_NO_FATAL_FAILURE(Choose({'R'}));
      EXPECT_TRUE(Shown(kPrograms).empty()) << "Programas opened its window beside the help";
      EXPECT_EQ(::GetForegroundWindow(), help) << "the help in front";
      // Whatever opened beside it goes, with the keys that a user would press there.
      for (int i = 0; i < 2 && ::GetForegroundWindow() != help; ++i) Key(VK_ESCAPE);
    }
    // The help's Esc closes it, and the main window takes input again.
    ASSERT_NO_FATAL_FAILURE(Key(VK_ESCAPE));
    EXPECT_TRUE(Shown(kHelp).empty()) << "Esc left a help window up";
    for (HWND w : Shown(kHelp)) ::PostMessageW(w, WM_CLOSE, 0, 0);
    Settle();
    EXPECT_TRUE(::IsWindowEnabled(main_));
    EXPECT_TRUE(IsInactive());
  }
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// Started in the notification area, the windows of the icon's menu come up on their own: "Hasta
// las…" asks with the main window still hidden, and Esc leaves it hidden and the program as it was;
// "Ayuda", "Atajo de teclado…", "Activar mientras se ejecute…" and "Programas…" the same. They are
// modal all the same: while one is up the menu brings it to the front and opens nothing beside it,
// and "Abrir" shows the main window behind it.
TEST_F(Tray, TheMenusWindowsComeUpOnTheirOwnAndTheWindowStaysInTheTray) {
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  program_ =
      std::make_unique<Program>(L"\"" + TheOptions().program + L"\" /bandeja /activar:1", false);
  ASSERT_TRUE(program_->error().empty()) << program_->error();
  main_ = program_->main_window();
  const std::wstring state = StateCaption();
  ASSERT_TRUE(state.starts_with(L"Tizmo activo hasta las")) << Narrow(state);

  ASSERT_NO_FATAL_FAILURE(Choose({'T', 'H'}));
  HWND asking = TheOne(kUntil);
  ASSERT_NE(asking, nullptr) << "no \"Activar hasta las\" window";
  EXPECT_FALSE(::IsWindowVisible(main_)) << "the main window came out of the notification area";
  EXPECT_EQ(::GetForegroundWindow(), asking);
  EXPECT_FALSE(::IsWindowEnabled(main_)) << "modal over the hidden main window";
  // The whole screen: the question alone, and the icon.
  ShotOfArea({0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
             "tray-hasta-las-alone");
  // Modal while the main window is hidden: the menu brings it forward and opens nothing beside.
  ASSERT_NO_FATAL_FAILURE(Choose({'U'}));
  EXPECT_TRUE(Shown(kHelp).empty()) << "Ayuda opened the help beside \"Hasta las\"";
  ASSERT_NO_FATAL_FAILURE(Choose({'J'}));
  EXPECT_TRUE(Shown(kHotkey).empty()) << "Atajo de teclado opened its window beside";
  ASSERT_NO_FATAL_FAILURE(Choose({'T', 'M'}));
  EXPECT_TRUE(Shown(kPicker).empty()) << "Activar mientras se ejecute opened its window beside";
  ASSERT_NO_FATAL_FAILURE(Choose({'R'}));
  EXPECT_TRUE(Shown(kPrograms).empty()) << "Programas opened its window beside";
  EXPECT_EQ(::GetForegroundWindow(), asking) << "\"Hasta las\" in front";
  EXPECT_FALSE(::IsWindowVisible(main_));
  for (HWND w : Shown(kHelp)) ::PostMessageW(w, WM_CLOSE, 0, 0);
  for (HWND w : Shown(kHotkey)) ::PostMessageW(w, WM_CLOSE, 0, 0);
  for (HWND w : Shown(kPicker)) ::PostMessageW(w, WM_CLOSE, 0, 0);
  for (HWND w : Shown(kPrograms)) ::PostMessageW(w, WM_CLOSE, 0, 0);
  Settle();

  ASSERT_NO_FATAL_FAILURE(Keys({VK_ESCAPE}));
  Settle();
  EXPECT_FALSE(::IsWindow(asking)) << "Esc did not close \"Hasta las\"";
  EXPECT_FALSE(::IsWindowVisible(main_)) << "Esc left the main window shown";
  EXPECT_EQ(StateCaption(), state) << "Esc changed the state";

  // "Ayuda", "Atajo de teclado…", "Activar mientras se ejecute…" and "Programas…": the same, each
  // closed by its Esc.
  const std::pair<std::vector<WORD>, const wchar_t*> others[] = {
      {{'U'}, kHelp}, {{'J'}, kHotkey}, {{'T', 'M'}, kPicker}, {{'R'}, kPrograms}};
  for (const auto& [keys, caption] : others) {
    SCOPED_TRACE(Narrow(caption));
    ASSERT_NO_FATAL_FAILURE(Choose(keys));
    HWND window = TheOne(caption);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(::IsWindowVisible(main_)) << "the main window came out of the notification area";
    EXPECT_EQ(::GetForegroundWindow(), window);
    ASSERT_NO_FATAL_FAILURE(Keys({VK_ESCAPE}));
    Settle();
    EXPECT_FALSE(::IsWindow(window)) << "Esc did not close it";
    EXPECT_FALSE(::IsWindowVisible(main_));
  }

  // "Abrir" (here, a click on the icon) under "Hasta las…": the main window shows behind it.
  ASSERT_NO_FATAL_FAILURE(Choose({'T', 'H'}));
  asking = TheOne(kUntil);
  ASSERT_NE(asking, nullptr);
  ASSERT_TRUE(ClickAt(IconCentre()));
  std::this_thread::sleep_for(kReaction);
  Settle();
  EXPECT_TRUE(::IsWindowVisible(main_));
  EXPECT_FALSE(::IsWindowEnabled(main_));
  EXPECT_EQ(::GetForegroundWindow(), asking) << "\"Hasta las\" in front of the main window";
  ASSERT_NO_FATAL_FAILURE(Keys({VK_ESCAPE}));
  Settle();
  EXPECT_FALSE(::IsWindow(asking));
  EXPECT_TRUE(::IsWindowVisible(main_)) << "shown, it stays shown";
  EXPECT_TRUE(::IsWindowEnabled(main_));
  EXPECT_EQ(StateCaption(), state);
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// Programs of names of their own with a window of their own each, made for a test: copies of the
// helper program in a folder of the temporary folder, ended and removed with the test.
class WindowPrograms {
 public:
  struct Wanted {
    const wchar_t* name;
    const wchar_t* title;
  };
  explicit WindowPrograms(std::initializer_list<Wanted> wanted) {
    const std::wstring& helper = TheOptions().helper;
    wchar_t temp[MAX_PATH];
    if (helper.empty() || ::GetTempPathW(MAX_PATH, temp) == 0) {
      ADD_FAILURE() << "no --helper=PATH, or no temporary folder";
      return;
    }
    folder_ = std::wstring(temp) + L"tizmo-e2e-" + std::to_wstring(::GetCurrentProcessId());
    if (!::CreateDirectoryW(folder_.c_str(), nullptr)) {
      ADD_FAILURE() << "the folder for the copies: error " << ::GetLastError();
      folder_.clear();
      return;
    }
    for (const Wanted& w : wanted) {
      const std::wstring exe = folder_ + L"\\" + w.name;
      if (!::CopyFileW(helper.c_str(), exe.c_str(), TRUE)) {
        ADD_FAILURE() << "the copy " << Narrow(w.name) << ": error " << ::GetLastError();
        continue;
      }
      files_.push_back(exe);
      std::wstring line = L"\"" + exe + L"\" ventana \"" + w.title + L"\"";
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      startup.dwFlags = STARTF_USESHOWWINDOW;
      startup.wShowWindow = SW_SHOWNOACTIVATE;
      PROCESS_INFORMATION info{};
      if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &info)) {
        ADD_FAILURE() << "starting " << Narrow(w.name) << ": error " << ::GetLastError();
        continue;
      }
      ::CloseHandle(info.hThread);
      processes_.emplace_back(info.hProcess);
      // Its windows are made once it waits for input.
      if (::WaitForInputIdle(info.hProcess, 10000) != 0) ADD_FAILURE() << "no window yet";
    }
  }
  ~WindowPrograms() {
    EndAll();
    for (const std::wstring& f : files_) ::DeleteFileW(f.c_str());
    if (!folder_.empty()) ::RemoveDirectoryW(folder_.c_str());
  }
  WindowPrograms(const WindowPrograms&) = delete;
  WindowPrograms& operator=(const WindowPrograms&) = delete;

  void EndAll() {
    for (const tizmo_test::UniqueHandle& p : processes_) {
      ::TerminateProcess(p.get(), 0);
      ::WaitForSingleObject(p.get(), 5000);
    }
    processes_.clear();
  }

 private:
  std::wstring folder_;
  std::vector<std::wstring> files_;
  std::vector<tizmo_test::UniqueHandle> processes_;
};

// Whether the status caption reads `caption` within `limit`.
testing::AssertionResult StatusReads(HWND status, const std::wstring& caption,
                                     std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (TextOf(status) != caption && Clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  if (TextOf(status) == caption) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the status reads \"" << Narrow(TextOf(status)) << "\"";
}

// The rows of `rows` whose first text is one of `names`, in their order.
std::vector<std::vector<std::wstring>> Only(const std::vector<std::vector<std::wstring>>& rows,
                                            std::initializer_list<const wchar_t*> names) {
  std::vector<std::vector<std::wstring>> kept;
  for (const auto& row : rows) {
    for (const wchar_t* n : names) {
      if (!row.empty() && row[0] == n) kept.push_back(row);
    }
  }
  return kept;
}

// "Activar durante" → "Activar mientras se ejecute…" by their access keys: the running programs
// with a window of their own listed by name and title, sorted, without the program itself; the
// first letter of a name selects it, Enter takes it, and the program is active while it runs.
TEST_F(Tray, ActivarMientrasSeEjecuteListsTheRunningProgramsAndTakesTheOneTyped) {
  WindowPrograms running({{L"grabador.exe", L"Grabación - Estudio"},
                          {L"copias.exe", L"Copia de seguridad nocturna"},
                          {L"compilar.exe", L"Compilación del proyecto"}});
  ASSERT_TRUE(OpenMenu(program_->pid()));
  Keys({'T'});
  Keys({'M'});
  const std::vector<HWND> pickers =
      TopLevelWindows(program_->pid(), L"Activar mientras se ejecute");
  ASSERT_EQ(pickers.size(), 1u) << "no \"Activar mientras se ejecute\" window after T, M";
  HWND picker = pickers[0];
  EXPECT_EQ(::GetWindow(picker, GW_OWNER), main_);
  EXPECT_TRUE(::IsWindowVisible(main_)) << "the main window, shown, stays shown";
  HWND list = FindDescendant(picker, L"SysListView32", L"Programas en ejecución");
  ASSERT_TRUE(list) << "no list named \"Programas en ejecución\"";
  EXPECT_EQ(Focus(), list);
  EXPECT_TRUE(FindDescendant(picker, L"Button", L"Siempre que se ejecute"));
  EXPECT_TRUE(FindDescendant(picker, L"Button", L"Aceptar"));
  EXPECT_TRUE(FindDescendant(picker, L"Button", L"Cancelar"));

  const std::vector<std::vector<std::wstring>> rows = ListRows(program_->process(), list, 2);
  EXPECT_EQ(Only(rows, {L"grabador.exe", L"copias.exe", L"compilar.exe"}),
            (std::vector<std::vector<std::wstring>>{{L"compilar.exe", L"Compilación del proyecto"},
                                                    {L"copias.exe", L"Copia de seguridad nocturna"},
                                                    {L"grabador.exe", L"Grabación - Estudio"}}));
  EXPECT_TRUE(Only(rows, {L"TizmoVorneo.exe"}).empty()) << "the program lists itself";
  EXPECT_EQ(ListSelection(list), 0) << "the first selected at once";
  SaveShot(picker, "picker");

  Keys({'G'});
  const auto grabador = std::find_if(rows.begin(), rows.end(),
                                     [](const auto& row) { return row[0] == L"grabador.exe"; });
  ASSERT_NE(grabador, rows.end());
  EXPECT_EQ(ListSelection(list), grabador - rows.begin()) << "g did not select grabador.exe";
  Keys({VK_RETURN});
  EXPECT_FALSE(::IsWindow(picker)) << "Enter did not close it";
  Settle();
  EXPECT_EQ(TextOf(status_), L"Tizmo activo mientras se ejecute grabador.exe");
  SaveShot(main_, "main-while-program");

  // This once: when it ends, so does the activation.
  running.EndAll();
  EXPECT_TRUE(StatusReads(status_, L"Tizmo inactivo", 3s)) << "its end was not seen";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// "Siempre que se ejecute" puts the program on the standing list, which "Programas…" shows; there
// "Quitar" takes it off, and with none left the window says how one is added.
TEST_F(Tray, SiempreQueSeEjecuteListsTheProgramInProgramasWhereQuitarTakesItOff) {
  WindowPrograms running({{L"copias.exe", L"Copia de seguridad nocturna"}});
  ASSERT_TRUE(OpenMenu(program_->pid()));
  Keys({'T'});
  Keys({'M'});
  const std::vector<HWND> pickers =
      TopLevelWindows(program_->pid(), L"Activar mientras se ejecute");
  ASSERT_EQ(pickers.size(), 1u);
  HWND list = FindDescendant(pickers[0], L"SysListView32", L"Programas en ejecución");
  ASSERT_TRUE(list);
  const std::vector<std::vector<std::wstring>> rows = ListRows(program_->process(), list, 2);
  const auto copias = std::find_if(rows.begin(), rows.end(),
                                   [](const auto& row) { return row[0] == L"copias.exe"; });
  ASSERT_NE(copias, rows.end()) << "copias.exe is not listed";
  for (auto r = rows.begin(); r != copias; ++r) ASSERT_NO_FATAL_FAILURE(Key(VK_DOWN));
  ASSERT_EQ(ListSelection(list), copias - rows.begin());
  ASSERT_NO_FATAL_FAILURE(Key(VK_TAB));
  ASSERT_NO_FATAL_FAILURE(Key(VK_SPACE));
  EXPECT_EQ(::SendMessageW(FindDescendant(pickers[0], L"Button", L"Siempre que se ejecute"),
                           BM_GETCHECK, 0, 0),
            BST_CHECKED);
  ASSERT_NO_FATAL_FAILURE(Key(VK_RETURN));
  EXPECT_FALSE(::IsWindow(pickers[0])) << "Enter did not close it";
  EXPECT_TRUE(StatusReads(status_, L"Tizmo activo mientras se ejecute copias.exe", 3s));

  ASSERT_TRUE(OpenMenu(program_->pid()));
  Keys({'R'});
  const std::vector<HWND> windows = TopLevelWindows(program_->pid(), L"Programas");
  ASSERT_EQ(windows.size(), 1u) << "no \"Programas\" window after R";
  HWND programs = windows[0];
  EXPECT_EQ(::GetWindow(programs, GW_OWNER), main_);
  HWND standing =
      FindDescendant(programs, L"SysListView32", L"Programas que mantienen activo a Tizmo");
  ASSERT_TRUE(standing);
  EXPECT_EQ(ListRows(program_->process(), standing, 1),
            std::vector<std::vector<std::wstring>>{{L"copias.exe"}});
  EXPECT_EQ(Focus(), standing);
  SaveShot(programs, "programs");

  HWND quitar = FindDescendant(programs, L"Button", L"Quitar");
  ASSERT_NO_FATAL_FAILURE(Key(VK_TAB));
  ASSERT_EQ(Focus(), quitar);
  ASSERT_NO_FATAL_FAILURE(Key(VK_SPACE));
  EXPECT_FALSE(::IsWindowVisible(standing)) << "none left: the list gives way to the text";
  HWND none =
      FindDescendant(programs, L"", L"Ninguno: elija uno con «Activar mientras se ejecute…».");
  EXPECT_TRUE(none && ::IsWindowVisible(none)) << "the text that says how one is added";
  EXPECT_FALSE(::IsWindowEnabled(quitar));
  EXPECT_EQ(Focus(), FindDescendant(programs, L"Button", L"Cerrar"));
  SaveShot(programs, "programs-none");
  ASSERT_NO_FATAL_FAILURE(Key(VK_RETURN));
  EXPECT_FALSE(::IsWindow(programs)) << "Enter did not close it";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

}  // namespace
}  // namespace e2e
