// Minimising into the notification area and back, the icon's real context menu driven with keys,
// a re-created taskbar, and a shell that takes no icon.
#include <gtest/gtest.h>

#include <windows.h>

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
  EXPECT_TRUE(InShell(hwnd));

  ::SendMessageW(hwnd, shell::kTrayMessage, 0, MAKELPARAM(NIN_SELECT, 1));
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
  EXPECT_FALSE(f.Bandeja().Shown());
  EXPECT_FALSE(InShell(hwnd));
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
  HWND hwnd = f.Handle();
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
  EXPECT_TRUE(f.Bandeja().Shown());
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
      ::SendMessageW(f.Handle(), shell::kTrayMessage, MAKEWPARAM(200, 200),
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
    f.Bandeja().Carry(shell::kAyuda);  // returns when the help window has gone
  }
  g_help = nullptr;
  FDaruzar = nullptr;
  EXPECT_NE(help, nullptr) << "no help window";
  EXPECT_TRUE(::IsWindowVisible(f.Handle()));
}

}  // namespace
