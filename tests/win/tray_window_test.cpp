// Minimising into the notification area and back, the icon's real context menu driven with keys,
// a re-created taskbar, and a shell that takes no icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "shell/tray.h"
#include "tests/win/support.h"
#include "tests/win/tray_fixture.h"

namespace {

using tizmo_test::Pump;
using tizmo_test::TrayTest;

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

TEST_F(TrayTest, AyudaShowsTheWindowAndTheHelpOverIt) {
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
  EXPECT_TRUE(::IsWindowVisible(f.Handle()));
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

}  // namespace
