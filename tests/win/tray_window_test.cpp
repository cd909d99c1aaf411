// Minimising into the notification area and back, the icon's real context menu driven with keys,
// a re-created taskbar, a shell that takes no icon, and the menu while a modal window is up (its
// dialogs come up on their own, and one at a time).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "shell/tray.h"
#include "tests/win/support.h"
#include "tests/win/tray_fixture.h"

namespace {

using tizmo_test::Pump;
using tizmo_test::TrayTest;
using tizmo_test::WindowText;

RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Minimise(TFDaruzar& f) {
  ::SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
}

TEST_F(TrayTest, MinimisingHidesIntoTheTrayAndTheIconBringsItBackAsItWas) {
  TFDaruzar& f = OpenWithTray();
  HWND hwnd = f.Handle();
  Click(f.Button1);
  ASSERT_TRUE(f.Button2.Focused());
  const RECT before = WindowRectOf(hwnd);

  Minimise(f);
  // Hidden, which takes the taskbar button away; not minimised, which would keep it.
  EXPECT_FALSE(::IsWindowVisible(hwnd));
  EXPECT_FALSE(::IsIconic(hwnd));
  EXPECT_TRUE(InShell(IconOwner(f)));

  ::SendMessageW(IconOwner(f), ids::kTrayMessage, 0, MAKELPARAM(NIN_SELECT, 1));
  Pump();
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  EXPECT_FALSE(::IsIconic(hwnd));
  EXPECT_TRUE(SameRect(WindowRectOf(hwnd), before));
  EXPECT_EQ(::GetForegroundWindow(), hwnd);
  EXPECT_EQ(::GetFocus(), f.Button2.Handle()) << "the focus is back where it was";
  ExpectState(true);
}

TEST_F(TrayTest, WithoutAnIconMinimisingWorksAsAlways) {
  log_->refuseAdd = true;
  TFDaruzar& f = OpenWithTray();
  HWND hwnd = f.Handle();
  EXPECT_FALSE(Bandeja().Shown());
  EXPECT_FALSE(InShell(IconOwner(f)));
  Minimise(f);
  EXPECT_TRUE(::IsIconic(hwnd));
  EXPECT_TRUE(::IsWindowVisible(hwnd)) << "minimised keeps its taskbar button";
  ::ShowWindow(hwnd, SW_RESTORE);
  Pump();
  Click(f.Button1);
  ExpectState(true);
  EXPECT_TRUE(log_->Of(NIM_MODIFY).empty()) << "nothing is sent for an icon that is not there";
  form_.reset();
  EXPECT_TRUE(log_->Of(NIM_DELETE).empty()) << "there never was an icon to delete";
}

TEST_F(TrayTest, ARecreatedTaskbarGetsTheIconBackInTheCurrentState) {
  TFDaruzar& f = OpenWithTray();
  HWND hwnd = IconOwner(f);
  Click(f.Button1);
  // The shell ends and loses every icon; the new one says so with TaskbarCreated (Wine never
  // sends it: the test does, as the shell does, to every top-level window).
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = 1;
  ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &data));
  ASSERT_FALSE(InShell(hwnd));
  ::SendMessageW(hwnd, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(InShell(hwnd));
  EXPECT_TRUE(Bandeja().Shown());
  const auto adds = log_->Of(NIM_ADD);
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_EQ(adds[1].tip, L"Tizmo Vorneo\nTizmo activo");
  // Told again while the icon is there (a second shell start), it still ends with one icon.
  ::SendMessageW(hwnd, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(InShell(hwnd));
  form_.reset();
  EXPECT_FALSE(InShell(hwnd));
}

// Keys for the icon's menu, sent from inside its modal loop as the keyboard would send them.
struct MenuKeys {
  std::vector<WPARAM> keys;
  HWND menu = nullptr;
  RECT where{};
};
MenuKeys* g_menuKeys = nullptr;

void CALLBACK PressInMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  HWND menu = ::FindWindowW(L"#32768", nullptr);
  if (!menu || !::IsWindowVisible(menu)) return;
  g_menuKeys->menu = menu;
  ::GetWindowRect(menu, &g_menuKeys->where);
  for (WPARAM vk : g_menuKeys->keys) {
    ::PostMessageW(menu, WM_KEYDOWN, vk, 1);
    ::PostMessageW(menu, WM_KEYUP, vk, 0xC0000001u);
  }
}

TEST_F(TrayTest, TheContextMenuIsDrivenWithTheKeyboard) {
  struct Case {
    const char* name;
    std::vector<WPARAM> keys;
    bool activeAfter;
  } cases[] = {
      // The menu opens with nothing selected: the first Down selects "Abrir", the second skips
      // the separator to "Activar".
      {"Down, Down, Enter: Activar", {VK_DOWN, VK_DOWN, VK_RETURN}, true},
      {"Esc: nothing", {VK_ESCAPE}, false},
      {"the access key c: Activar", {'C'}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = OpenWithTray();
    MenuKeys keys{c.keys};
    g_menuKeys = &keys;
    ASSERT_NE(::SetTimer(nullptr, 0, 50, &PressInMenu), 0u);
    {
      tizmo_test::ModalGuard guard(keys.menu, "the menu stayed up");
      ::SendMessageW(IconOwner(f), ids::kTrayMessage, MAKEWPARAM(200, 200),
                     MAKELPARAM(WM_CONTEXTMENU, 1));
    }
    g_menuKeys = nullptr;
    EXPECT_NE(keys.menu, nullptr) << "no menu was shown";
    // At the point the event carries (the cursor's, or the icon's for the keyboard).
    EXPECT_EQ(keys.where.left, 200);
    EXPECT_EQ(keys.where.top, 200);
    Settle();
    Pump();
    ExpectState(c.activeAfter);
    form_.reset();
  }
}

// Closes the help window from inside its modal loop.
HWND* g_help = nullptr;
void CALLBACK CloseHelp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  *g_help = tizmo_test::FindShownWindow(L"Ayuda del Tizmo vorneo");
  if (*g_help) ::PostMessageW(*g_help, WM_CLOSE, 0, 0);
}

TEST_F(TrayTest, AyudaShowsTheHelpOnItsOwnAndTheWindowStaysInTheTray) {
  TFDaruzar& f = OpenWithTray();
  FDaruzar = &f;
  Minimise(f);
  HWND help = nullptr;
  g_help = &help;
  ASSERT_NE(::SetTimer(nullptr, 0, 50, &CloseHelp), 0u);
  {
    tizmo_test::ModalGuard guard(help, "the help window stayed up");
    Bandeja().Carry(shell::kAyuda);  // returns when the help window has gone
  }
  g_help = nullptr;
  FDaruzar = nullptr;
  EXPECT_NE(help, nullptr) << "no help window";
  EXPECT_FALSE(::IsWindowVisible(f.Handle())) << "the window left the notification area";
}

// An installer's restart manager closing the program: it asks whether the session may end, then
// says it ends for this program alone. The program ends as "Salir" ends it, even out of sight.
TEST_F(TrayTest, AnInstallersCloseAtTheSessionsEndEndsTheProgramAsSalir) {
  TFDaruzar& f = OpenWithTray();
  Click(f.Button1);
  Minimise(f);
  HWND hwnd = f.Handle();
  HWND owner = IconOwner(f);
  ASSERT_FALSE(::IsWindowVisible(hwnd));
  EXPECT_EQ(::SendMessageW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), TRUE)
      << "the session's end is never held up";
  EXPECT_EQ(::SendMessageW(owner, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), TRUE);
  SendToTopLevel(WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd)) << "the window closed";
  EXPECT_FALSE(Running()) << "the worker was told to stop";
  EXPECT_FALSE(InShell(owner));
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The window closed from outside (taskkill, an installer) while its icon's menu is up: the
// program ends without a word.
HWND g_closeUnder = nullptr;
void CALLBACK CloseUnderTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  HWND menu = ::FindWindowW(L"#32768", nullptr);
  if (!menu || !::IsWindowVisible(menu)) return;
  if (g_menuKeys) g_menuKeys->menu = menu;
  ::PostMessageW(g_closeUnder, WM_CLOSE, 0, 0);
  // Should the menu outlive its window, Esc ends it.
  ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
  ::PostMessageW(menu, WM_KEYUP, VK_ESCAPE, 0xC0000001u);
}

TEST_F(TrayTest, ACloseRequestWhileTheMenuIsUpEndsTheProgramQuietly) {
  TFDaruzar& f = OpenWithTray();
  Click(f.Button1);
  HWND hwnd = f.Handle();
  HWND owner = IconOwner(f);
  MenuKeys seen;
  g_menuKeys = &seen;
  g_closeUnder = hwnd;
  ASSERT_NE(::SetTimer(nullptr, 0, 50, &CloseUnderTheMenu), 0u);
  {
    tizmo_test::ModalGuard guard(seen.menu, "the menu stayed up");
    ::SendMessageW(owner, ids::kTrayMessage, MAKEWPARAM(200, 200), MAKELPARAM(WM_CONTEXTMENU, 1));
  }
  g_menuKeys = nullptr;
  Pump();
  EXPECT_NE(seen.menu, nullptr) << "no menu was shown";
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_FALSE(Running());
  EXPECT_FALSE(InShell(owner));
  EXPECT_TRUE(boxes_.Texts().empty()) << "no box, not even for a moment";
}

// While the help window is up, modally, the icon's menu.
struct UnderModal {
  TFDaruzar* form = nullptr;
  engine::KeepAwake* state = nullptr;
  shell::Tray* tray = nullptr;
  HWND help = nullptr;
  struct Seen {
    UINT command;
    int helpWindows;
    bool pickerShown;
    HWND foreground;
  };
  std::vector<Seen> seen;
  bool activeAfterActivar = false;
};
UnderModal* g_underModal = nullptr;

int ShownHelpWindows() {
  int n = 0;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM count) {
        if (::IsWindowVisible(hwnd) && tizmo_test::WindowText(hwnd) == L"Ayuda del Tizmo vorneo") {
          ++*reinterpret_cast<int*>(count);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&n));
  return n;
}

bool PickerShown(HWND window) {
  bool shown = false;
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM found) {
        wchar_t name[32] = {};
        ::GetClassNameW(child, name, 32);
        if (std::wstring(name) == L"SysDateTimePick32" && ::IsWindowVisible(child)) {
          *reinterpret_cast<bool*>(found) = true;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

// Should a command open a modal window of its own, this records it and closes the newest.
void CALLBACK CloseASecondHelp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  UnderModal& u = *g_underModal;
  u.seen.push_back({0, ShownHelpWindows(), PickerShown(u.form->Handle()), nullptr});
  HWND newest = ::GetForegroundWindow();
  if (newest && newest != u.help) ::PostMessageW(newest, WM_CLOSE, 0, 0);
}

void CALLBACK UseTheMenuUnderHelp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  UnderModal& u = *g_underModal;
  u.help = tizmo_test::FindShownWindow(L"Ayuda del Tizmo vorneo");
  if (!u.help) return;
  for (UINT command : {shell::kAbrir, shell::kHorario, shell::kAtajo, shell::kAyuda}) {
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 100, &CloseASecondHelp);
    u.tray->Carry(command);
    ::KillTimer(nullptr, guard);
    tizmo_test::Pump();
    u.seen.push_back(
        {command, ShownHelpWindows(), PickerShown(u.form->Handle()), ::GetForegroundWindow()});
  }
  u.tray->Carry(shell::kActivar);
  u.activeAfterActivar = u.state->Activo();
  u.tray->Carry(shell::kDesactivar);
  ::PostMessageW(u.help, WM_CLOSE, 0, 0);
}

TEST_F(TrayTest, WhileAModalWindowIsUpTheMenuBringsItForwardAndOpensNothingNew) {
  TFDaruzar& f = OpenWithTray();
  FDaruzar = &f;
  UnderModal u;
  u.form = &f;
  u.state = &Estado();
  u.tray = &Bandeja();
  g_underModal = &u;
  ASSERT_NE(::SetTimer(nullptr, 0, 50, &UseTheMenuUnderHelp), 0u);
  {
    tizmo_test::ModalGuard guard(u.help, "the help window stayed up", std::chrono::seconds(5));
    f.Image4Click(f);  // returns when the help window has gone
  }
  g_underModal = nullptr;
  FDaruzar = nullptr;
  ASSERT_NE(u.help, nullptr) << "no help window";
  ASSERT_EQ(u.seen.size(), 4u) << "a command opened a window of its own";
  for (const UnderModal::Seen& s : u.seen) {
    SCOPED_TRACE(s.command);
    EXPECT_EQ(s.helpWindows, 1);
    EXPECT_FALSE(s.pickerShown) << "the schedule shown behind the help window";
    EXPECT_EQ(s.foreground, u.help) << "the help window in front";
  }
  EXPECT_TRUE(u.activeAfterActivar) << "Activar from the menu under the help window";
  ExpectState(false);
}

// The windows of this thread that a user sees as windows: shown, top-level, with a caption (not
// menus or tooltips).
std::vector<HWND> ShownWindows() {
  std::vector<HWND> found;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) {
        if (::IsWindowVisible(hwnd) &&
            (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
          reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Closes a window as its user does: a message box by its button, a form as its close box does.
void CloseAsAUserDoes(HWND window) {
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  if (std::wstring(name) == L"#32770") {
    ::PostMessageW(window, WM_COMMAND, IDOK, 0);
  } else {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
  }
}

// The icon's real menu, opened as a right click opens it, with `keys` pressed in it; returns once
// what they chose has been carried out (a modal window closed again).
void ChooseInMenu(TFDaruzar& f, std::vector<WPARAM> keys) {
  MenuKeys pressed{std::move(keys)};
  MenuKeys* outer = std::exchange(g_menuKeys, &pressed);
  if (::SetTimer(nullptr, 0, 50, &PressInMenu)) {
    ::SendMessageW(TrayTest::IconOwner(f), ids::kTrayMessage, MAKEWPARAM(200, 200),
                   MAKELPARAM(WM_CONTEXTMENU, 1));
  }
  g_menuKeys = outer;
  EXPECT_NE(pressed.menu, nullptr) << "no menu was shown";
}

// A press of the left button on a control and its release there, as the mouse gives them.
void ClickWithTheMouse(HWND control) {
  ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// A key pressed and released on `window`, through the program's own loop.
void PressOn(HWND window, WPARAM vk) {
  ::PostMessageW(window, WM_KEYDOWN, vk, 1);
  ::PostMessageW(window, WM_KEYUP, vk, 0xC0000001u);
  Pump();
}

// The icon's menu used while a modal window is up over the main window.
struct MenuUnderModal {
  TFDaruzar* form = nullptr;
  const wchar_t* caption = nullptr;  // the modal window's
  HWND modal = nullptr;
  int looks = 0;
  bool mainShownAtFirst = false;
  bool mainEnabledAtFirst = true;
  std::vector<std::wstring> beside;  // windows that a choice opened beside the modal one
  struct Seen {
    std::string choice;
    std::vector<std::wstring> beside;
    bool pickerShown;
    HWND foreground;
    HWND active;
    bool mainEnabled;
    bool mainShown;
  };
  std::vector<Seen> seen;
};
MenuUnderModal* g_menuUnderModal = nullptr;

// Should a choice open a window beside the modal one, this records it and closes it.
void CALLBACK CloseWhatOpenedBeside(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  MenuUnderModal& u = *g_menuUnderModal;
  for (HWND w : ShownWindows()) {
    if (w == u.modal || w == u.form->Handle()) continue;
    u.beside.push_back(WindowText(w));
    CloseAsAUserDoes(w);
  }
}

void CALLBACK UseTheMenuUnderTheModalWindow(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  MenuUnderModal& u = *g_menuUnderModal;
  HWND main = u.form->Handle();
  u.modal = tizmo_test::FindShownWindow(u.caption);
  if (!u.modal) {
    // Not up yet (opened from the menu, whose loop runs this timer too): a while later.
    if (++u.looks < 40) ::SetTimer(nullptr, 0, 50, &UseTheMenuUnderTheModalWindow);
    return;
  }
  u.mainShownAtFirst = ::IsWindowVisible(main) != FALSE;
  u.mainEnabledAtFirst = ::IsWindowEnabled(main) != FALSE;
  // The windows of their own first, which leave the main window where it is; then the two that
  // show it.
  const struct {
    const char* name;
    std::vector<WPARAM> keys;
  } choices[] = {{"Ayuda", {'U'}},          {"Atajo de teclado", {'J'}},
                 {"Hasta las", {'T', 'H'}}, {"Activar mientras se ejecute", {'T', 'M'}},
                 {"Programas", {'R'}},      {"Horario", {'H'}},
                 {"Abrir", {'A'}}};
  for (const auto& c : choices) {
    u.beside.clear();
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 300, &CloseWhatOpenedBeside);
    ChooseInMenu(*u.form, c.keys);
    ::KillTimer(nullptr, guard);
    Pump();
    u.seen.push_back({c.name, u.beside, PickerShown(main), ::GetForegroundWindow(),
                      ::GetActiveWindow(), ::IsWindowEnabled(main) != FALSE,
                      ::IsWindowVisible(main) != FALSE});
  }
  CloseAsAUserDoes(u.modal);
}

// Whatever modal window is up over the main window, however it was opened, and wherever the main
// window is: each choice of the icon's real menu brings that window to the front and opens
// nothing beside it, the main window is never activated under it, and the windows of their own
// leave the main window where it was.
TEST_F(TrayTest, TheMenuUnderAnyModalWindowBringsItToTheFrontAndOpensNothingBesideIt) {
  constexpr wchar_t kHelp[] = L"Ayuda del Tizmo vorneo";
  const struct Case {
    const char* name;
    bool inTray;  // the main window hidden in the notification area first
    const wchar_t* caption;
    std::function<void(TFDaruzar&)> open;  // returns once the modal window has closed
  } cases[] = {
      {"the help, by a click on its icon", false, kHelp,
       [](TFDaruzar& f) { ClickWithTheMouse(f.Image4.Handle()); }},
      {"the help, by Enter on its icon", false, kHelp,
       [](TFDaruzar& f) {
         f.Image4.SetFocus();
         PressOn(f.Image4.Handle(), VK_RETURN);
       }},
      {"the help, by Space on its icon", false, kHelp,
       [](TFDaruzar& f) {
         f.Image4.SetFocus();
         PressOn(f.Image4.Handle(), VK_SPACE);
       }},
      {"the help, by F1", false, kHelp, [](TFDaruzar& f) { PressOn(f.Button1.Handle(), VK_F1); }},
      {"Ayuda", false, kHelp, [](TFDaruzar& f) { ChooseInMenu(f, {'U'}); }},
      {"Ayuda, from the notification area", true, kHelp,
       [](TFDaruzar& f) { ChooseInMenu(f, {'U'}); }},
      {"Hasta las, from the notification area", true, L"Activar hasta las",
       [](TFDaruzar& f) {
         ChooseInMenu(f, {'T', 'H'});
       }},
      {"Atajo de teclado", false, L"Atajo de teclado",
       [](TFDaruzar& f) { ChooseInMenu(f, {'J'}); }},
      {"Atajo de teclado, from the notification area", true, L"Atajo de teclado",
       [](TFDaruzar& f) { ChooseInMenu(f, {'J'}); }},
      {"Activar mientras se ejecute", false, L"Activar mientras se ejecute",
       [](TFDaruzar& f) {
         ChooseInMenu(f, {'T', 'M'});
       }},
      {"Programas, from the notification area", true, L"Programas",
       [](TFDaruzar& f) { ChooseInMenu(f, {'R'}); }},
      {"an error message over the window", false, L"Error",
       [](TFDaruzar& f) { ::MessageBoxW(f.Handle(), L"Prueba", L"Error", MB_OK | MB_ICONERROR); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = OpenWithTray();
    FDaruzar = &f;
    if (c.inTray) Minimise(f);
    ASSERT_EQ(::IsWindowVisible(f.Handle()) != FALSE, !c.inTray);
    MenuUnderModal u;
    u.form = &f;
    u.caption = c.caption;
    g_menuUnderModal = &u;
    ASSERT_NE(::SetTimer(nullptr, 0, 50, &UseTheMenuUnderTheModalWindow), 0u);
    {
      tizmo_test::ModalGuard guard(u.modal, "the modal window stayed up", std::chrono::seconds(10));
      c.open(f);
    }
    g_menuUnderModal = nullptr;
    FDaruzar = nullptr;
    ASSERT_NE(u.modal, nullptr) << "no modal window";
    EXPECT_EQ(u.mainShownAtFirst, !c.inTray) << "the main window is where it was";
    EXPECT_FALSE(u.mainEnabledAtFirst) << "the main window takes no input meanwhile";
    ASSERT_EQ(u.seen.size(), 7u);
    for (const MenuUnderModal::Seen& s : u.seen) {
      SCOPED_TRACE(s.choice);
      EXPECT_TRUE(s.beside.empty()) << "opened beside it: " << testing::PrintToString(s.beside);
      EXPECT_FALSE(s.pickerShown) << "the schedule shown behind the modal window";
      EXPECT_EQ(s.foreground, u.modal) << "the modal window in front";
      EXPECT_EQ(s.active, u.modal) << "the disabled main window activated";
      EXPECT_FALSE(s.mainEnabled);
      const bool shows = s.choice == "Horario" || s.choice == "Abrir";
      EXPECT_EQ(s.mainShown, !c.inTray || shows) << "the main window moved";
    }
    EXPECT_TRUE(::IsWindowEnabled(f.Handle()));
    form_.reset();
  }
}

// A dialog of the menu comes up on its own, and Esc leaves everything as it was: the main window
// stays hidden in the notification area, or shown.
struct OnItsOwn {
  const wchar_t* caption = nullptr;
  HWND main = nullptr;
  HWND window = nullptr;
  bool mainShown = false;
  bool mainEnabled = true;
  HWND foreground = nullptr;
};
OnItsOwn* g_onItsOwn = nullptr;

void CALLBACK LookAndPressEsc(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  OnItsOwn& o = *g_onItsOwn;
  o.window = tizmo_test::FindShownWindow(o.caption);
  if (!o.window) return;
  o.mainShown = ::IsWindowVisible(o.main) != FALSE;
  o.mainEnabled = ::IsWindowEnabled(o.main) != FALSE;
  o.foreground = ::GetForegroundWindow();
  HWND focus = ::GetFocus();
  ::PostMessageW(focus ? focus : o.window, WM_KEYDOWN, VK_ESCAPE, 1);
  ::PostMessageW(focus ? focus : o.window, WM_KEYUP, VK_ESCAPE, 0xC0000001u);
}

TEST_F(TrayTest, TheMenusDialogsComeUpOnTheirOwnAndTheWindowStaysWhereItWas) {
  const struct {
    UINT command;
    const wchar_t* caption;
  } dialogs[] = {{shell::kAyuda, L"Ayuda del Tizmo vorneo"},
                 {shell::kHastaLas, L"Activar hasta las"},
                 {shell::kAtajo, L"Atajo de teclado"},
                 {shell::kMientras, L"Activar mientras se ejecute"},
                 {shell::kProgramas, L"Programas"}};
  for (const auto& d : dialogs) {
    for (const bool inTray : {true, false}) {
      SCOPED_TRACE(testing::PrintToString(std::wstring(d.caption)) +
                   (inTray ? " from the notification area" : " over the window"));
      TFDaruzar& f = OpenWithTray();
      FDaruzar = &f;
      Click(f.Button1);  // active: Esc leaves it so
      if (inTray) Minimise(f);
      OnItsOwn o;
      o.caption = d.caption;
      o.main = f.Handle();
      g_onItsOwn = &o;
      ASSERT_NE(::SetTimer(nullptr, 0, 50, &LookAndPressEsc), 0u);
      {
        tizmo_test::ModalGuard guard(o.window, "Esc left the window up");
        Bandeja().Carry(d.command);  // returns when the window has closed
      }
      g_onItsOwn = nullptr;
      FDaruzar = nullptr;
      ASSERT_NE(o.window, nullptr) << "no window";
      EXPECT_EQ(o.foreground, o.window) << "in front";
      EXPECT_EQ(o.mainShown, !inTray) << "the main window moved while the window was up";
      EXPECT_FALSE(o.mainEnabled) << "modal, even over a hidden main window";
      Pump();
      EXPECT_EQ(::IsWindowVisible(f.Handle()) != FALSE, !inTray) << "the main window moved";
      EXPECT_TRUE(::IsWindowEnabled(f.Handle()));
      ExpectState(true);
      form_.reset();
    }
  }
}

// Keys that reach the main window while a modal window is up over it (as they would, were it
// activated): F1, Enter and Space on the help icon, Esc; none acts on the disabled window.
struct KeysUnderHelp {
  TFDaruzar* form = nullptr;
  HWND help = nullptr;
  int mostHelpWindows = 0;
};
KeysUnderHelp* g_keysUnderHelp = nullptr;

void CALLBACK CountAndCloseASecondHelp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  KeysUnderHelp& k = *g_keysUnderHelp;
  k.mostHelpWindows = std::max(k.mostHelpWindows, ShownHelpWindows());
  for (HWND w : ShownWindows()) {
    if (w != k.help && w != k.form->Handle()) CloseAsAUserDoes(w);
  }
}

void CALLBACK PressKeysOnTheMainWindow(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  KeysUnderHelp& k = *g_keysUnderHelp;
  k.help = tizmo_test::FindShownWindow(L"Ayuda del Tizmo vorneo");
  if (!k.help) return;
  TFDaruzar& f = *k.form;
  const std::pair<HWND, WPARAM> presses[] = {{f.Button2.Handle(), VK_F1},
                                             {f.Image4.Handle(), VK_RETURN},
                                             {f.Image4.Handle(), VK_SPACE},
                                             {f.Handle(), VK_F1},
                                             {f.Button2.Handle(), VK_ESCAPE}};
  for (const auto& [window, vk] : presses) {
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 200, &CountAndCloseASecondHelp);
    PressOn(window, vk);
    ::KillTimer(nullptr, guard);
    k.mostHelpWindows = std::max(k.mostHelpWindows, ShownHelpWindows());
  }
  // Esc as a disabled window gets it with no control focused.
  ::PostMessageW(f.Handle(), WM_SYSKEYDOWN, VK_ESCAPE, 1);
  ::PostMessageW(f.Handle(), WM_SYSKEYUP, VK_ESCAPE, 0xC0000001u);
  Pump();
  ::PostMessageW(k.help, WM_CLOSE, 0, 0);
}

TEST_F(TrayTest, UnderAModalWindowTheMainWindowTakesNoKeys) {
  TFDaruzar& f = OpenWithTray();
  FDaruzar = &f;
  Click(f.Button1);
  KeysUnderHelp k;
  k.form = &f;
  g_keysUnderHelp = &k;
  ASSERT_NE(::SetTimer(nullptr, 0, 50, &PressKeysOnTheMainWindow), 0u);
  {
    tizmo_test::ModalGuard guard(k.help, "the help window stayed up", std::chrono::seconds(5));
    f.Image4Click(f);  // returns when the help window has gone
  }
  g_keysUnderHelp = nullptr;
  FDaruzar = nullptr;
  ASSERT_NE(k.help, nullptr) << "no help window";
  EXPECT_EQ(k.mostHelpWindows, 1) << "a key on the disabled main window opened a second help";
  ExpectState(true);  // Esc did not press "Desactivar"
}

// Started in the notification area, the main window is shown for the first time while a modal
// window is up over it (the icon's click under "Hasta las…"): it comes up behind, disabled, the
// modal window stays active in front, and once that closes the first control has the focus, as at
// any first showing.
struct ShownUnderModal {
  TFDaruzar* form = nullptr;
  HWND window = nullptr;
  bool mainShown = false;
  bool mainEnabled = true;
  HWND active = nullptr;
  HWND foreground = nullptr;
};
ShownUnderModal* g_shownUnderModal = nullptr;

void CALLBACK ShowTheMainWindowUnderIt(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ShownUnderModal& s = *g_shownUnderModal;
  s.window = tizmo_test::FindShownWindow(L"Activar hasta las");
  if (!s.window) return;
  HWND main = s.form->Handle();
  s.form->Show();
  Pump();
  s.mainShown = ::IsWindowVisible(main) != FALSE;
  s.mainEnabled = ::IsWindowEnabled(main) != FALSE;
  s.active = ::GetActiveWindow();
  s.foreground = ::GetForegroundWindow();
  ::PostMessageW(s.window, WM_CLOSE, 0, 0);
}

TEST_F(TrayTest, AWindowFirstShownUnderAModalWindowComesUpBehindItAndTakesTheFocusAfter) {
  TFDaruzar& f = form_.Make({.workers = Workers(), .schedule = Stored(), .notify = QuietShell()});
  FDaruzar = &f;
  ASSERT_FALSE(::IsWindowVisible(f.Handle()));
  ShownUnderModal s;
  s.form = &f;
  g_shownUnderModal = &s;
  ASSERT_NE(::SetTimer(nullptr, 0, 50, &ShowTheMainWindowUnderIt), 0u);
  {
    tizmo_test::ModalGuard guard(s.window, "\"Hasta las\" stayed up");
    Bandeja().Carry(shell::kHastaLas);  // returns when the window has closed
  }
  g_shownUnderModal = nullptr;
  FDaruzar = nullptr;
  ASSERT_NE(s.window, nullptr) << "no \"Activar hasta las\" window";
  EXPECT_TRUE(s.mainShown);
  EXPECT_FALSE(s.mainEnabled) << "modal over the main window, hidden when it opened";
  EXPECT_EQ(s.active, s.window) << "the disabled main window activated";
  EXPECT_EQ(s.foreground, s.window);
  Pump();
  EXPECT_TRUE(::IsWindowEnabled(f.Handle()));
  EXPECT_EQ(::GetActiveWindow(), f.Handle());
  EXPECT_EQ(::GetFocus(), f.Button1.Handle()) << "the first control, as at a first showing";
}

}  // namespace
