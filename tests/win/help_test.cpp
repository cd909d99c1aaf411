// The help window: its exact text, and the help icon's click that shows a fresh one modally,
// centred on the main window wherever that is, and frees it on close.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "forms/UAyuda.h"
#include "forms/Unit1.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"

namespace {

using tizmo_test::MainWindowTest;
using tizmo_test::Pump;
using tizmo_test::WindowText;

TEST(HelpText, IsTheSevenLinesExactly) {
  const std::wstring expected =
      std::wstring(L"") + L"\r\n" +
      L"  Éste es un tizmo muy simple; sólo capaz de mantenerse despierto "
      L"y mantener despierto también a Windows, impidiendo que entre en "
      L"estado Suspendido o Hibernado." +
      L"\r\n" + L"" + L"\r\n" + L"  " + L"\r\n" + L"" + L"\r\n" + L"Tizmo Vorneo" + L"\r\n" +
      L"tizmo@example.org";
  EXPECT_EQ(uayuda::kTextoAyuda, expected);
  // No bare line feed or carriage return, and no line break after the last line.
  std::vector<std::wstring> lines;
  std::wstring_view rest = uayuda::kTextoAyuda;
  for (std::size_t at; (at = rest.find(L"\r\n")) != rest.npos; rest.remove_prefix(at + 2)) {
    lines.emplace_back(rest.substr(0, at));
  }
  lines.emplace_back(rest);
  ASSERT_EQ(lines.size(), 7u);
  for (const std::wstring& line : lines) EXPECT_EQ(line.find_first_of(L"\r\n"), line.npos);
  EXPECT_EQ(lines[3], L"  ");
  EXPECT_TRUE(lines[6].ends_with(L"@example.org"));  // a domain kept for examples

  TFAyuda ayuda(&tizmo_test::App());
  EXPECT_EQ(ayuda.Label1.Caption(), uayuda::kTextoAyuda);
  EXPECT_TRUE(ayuda.Label1.WordWrap());
}

// What the help window looked like while it was up, seen from inside its modal loop.
struct WhileShown {
  HWND help = nullptr;
  std::wstring caption;
  HWND owner = nullptr;
  bool toolWindow = false;
  bool mainEnabled = true;
  RECT rect{};
  SIZE client{};
};
WhileShown* g_seen = nullptr;

// A thread timer: it fires inside the modal loop, looks, and closes the help window as a user does.
void CALLBACK LookAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  g_seen->help = tizmo_test::FindShownWindow(L"Ayuda del Tizmo vorneo");
  if (!g_seen->help) return;
  g_seen->caption = WindowText(g_seen->help);
  g_seen->owner = ::GetWindow(g_seen->help, GW_OWNER);
  g_seen->toolWindow = (::GetWindowLongPtrW(g_seen->help, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  g_seen->mainEnabled = ::IsWindowEnabled(FDaruzar->Handle()) != FALSE;
  ::GetWindowRect(g_seen->help, &g_seen->rect);
  RECT c;
  ::GetClientRect(g_seen->help, &c);
  g_seen->client = SIZE{c.right, c.bottom};
  ::PostMessageW(g_seen->help, WM_CLOSE, 0, 0);
}

TEST_F(MainWindowTest, TheHelpIconShowsAFreshModalHelpWindowCentredAndFreesIt) {
  TFDaruzar& f = Open();
  FDaruzar = &f;
  // The main window is wherever the user has moved it.
  for (const POINT at : {POINT{40, 30}, POINT{600, 500}}) {
    SCOPED_TRACE(at.x);
    ::SetWindowPos(f.Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    WhileShown seen;
    g_seen = &seen;
    ASSERT_NE(::SetTimer(nullptr, 0, 50, &LookAndClose), 0u);
    f.Image4.Click();  // returns when the help window has been closed
    g_seen = nullptr;

    ASSERT_NE(seen.help, nullptr) << "no help window while Image4Click ran";
    EXPECT_FALSE(::IsWindow(seen.help)) << "freed on close";
    EXPECT_EQ(seen.owner, f.Handle());
    EXPECT_TRUE(seen.toolWindow);
    EXPECT_FALSE(seen.mainEnabled) << "the main window takes no input while help is shown";
    EXPECT_TRUE(::IsWindowEnabled(f.Handle()));
    const UINT dpi = f.Dpi();
    EXPECT_EQ(seen.client.cx, ::MulDiv(226, static_cast<int>(dpi), 96));
    EXPECT_EQ(seen.client.cy, ::MulDiv(212, static_cast<int>(dpi), 96));
    RECT main;
    ::GetWindowRect(f.Handle(), &main);
    EXPECT_NEAR((seen.rect.left + seen.rect.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((seen.rect.top + seen.rect.bottom) / 2, (main.top + main.bottom) / 2, 1);
  }
  FDaruzar = nullptr;
}

// What happened while the help window was up when the main window was asked to close.
struct CloseUnderHelp {
  HWND main = nullptr;
  HWND help = nullptr;
  bool mainClosedWhileHelpUp = false;
};
CloseUnderHelp* g_close = nullptr;

// The taskbar's "Close window" (or another program) reaches the disabled main window while the
// help window is shown modally.
void CALLBACK CloseMainUnderHelp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  g_close->help = tizmo_test::FindShownWindow(L"Ayuda del Tizmo vorneo");
  ::SendMessageW(g_close->main, WM_CLOSE, 0, 0);
  g_close->mainClosedWhileHelpUp = !::IsWindow(g_close->main);
}

TEST_F(MainWindowTest, ClosingTheMainWindowUnderTheHelpWindowEndsHelpFirstAndClosesAfter) {
  TFDaruzar& f = Open();
  FDaruzar = &f;
  Click(f.Button1);  // active: the worker runs
  CloseUnderHelp seen;
  seen.main = f.Handle();
  g_close = &seen;
  ASSERT_NE(::SetTimer(nullptr, 0, 50, &CloseMainUnderHelp), 0u);
  {
    tizmo_test::ModalGuard guard(
        seen.help, "the help window stayed up after the main window was asked to close");
    f.Image4.Click();  // Image4Click: returns when the help window has gone
  }
  g_close = nullptr;

  // Image4Click has returned on a main window that is still there.
  ASSERT_NE(seen.help, nullptr) << "no help window while Image4Click ran";
  EXPECT_FALSE(::IsWindow(seen.help)) << "the help window ended and was freed";
  EXPECT_FALSE(seen.mainClosedWhileHelpUp);
  EXPECT_TRUE(::IsWindow(seen.main)) << "the main window closed while Image4Click ran on it";

  // Then the main window closes as usual: worker stopped and let go, window destroyed; the
  // program's parts go after, as when the program's message loop ends.
  Pump();
  EXPECT_FALSE(::IsWindow(seen.main));
  EXPECT_FALSE(HasWorker());
  form_.reset();
  EXPECT_EQ(FDaruzar, nullptr);
}

}  // namespace
