// The help icon and the help window it opens, modally, over the main window.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "input.h"
#include "options.h"
#include "window_query.h"

namespace e2e {
namespace {

constexpr std::wstring_view kHelpCaption = L"Ayuda del Tizmo vorneo";

// Whether the executable carries the text, as UTF-8 or UTF-16: a build without the help window
// has no reason to.
bool ProgramCarries(const std::wstring& path, std::wstring_view text) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string narrow, wide;
  for (wchar_t c : text) {  // the caption is plain ASCII
    narrow.push_back(static_cast<char>(c));
    wide.push_back(static_cast<char>(c));
    wide.push_back('\0');
  }
  return bytes.find(narrow) != std::string::npos || bytes.find(wide) != std::string::npos;
}

using Help = ProgramTest;

TEST_F(Help, IconOpensTheHelpWindowOverADisabledMainWindow) {
  if (!ProgramCarries(TheOptions().program, kHelpCaption)) {
    GTEST_SKIP() << "the help window is not in this build yet (the program has no text \"Ayuda "
                    "del Tizmo vorneo\")";
  }
  // The help icon: 17x17 at (216,3) in the status panel.
  const RECT icon = ClientToScreenRect(status_, {Scale(216), Scale(3), Scale(233), Scale(20)});
  ASSERT_TRUE(ClickAt(CentreOf(icon)));
  std::this_thread::sleep_for(kReaction);

  const std::vector<HWND> helps = TopLevelWindows(program_->pid(), kHelpCaption);
  ASSERT_EQ(helps.size(), 1u) << "help windows shown after a click on the help icon";
  const HWND help = helps.front();
  EXPECT_FALSE(::IsWindowEnabled(main_)) << "the main window takes no input while help is shown";
  EXPECT_EQ(::GetWindow(help, GW_OWNER), main_) << "the help window belongs to the main window";
  EXPECT_NE(::GetWindowLongPtrW(help, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0) << "a tool window";
  const SIZE client = ClientSize(help);
  EXPECT_NEAR(client.cx, Scale(226), 1) << "client width";
  EXPECT_NEAR(client.cy, Scale(212), 1) << "client height";
  const POINT centre = CentreOf(WindowRect(help));
  const POINT main_centre = CentreOf(WindowRect(main_));
  EXPECT_NEAR(centre.x, main_centre.x, Scale(4)) << "centred on the main window";
  EXPECT_NEAR(centre.y, main_centre.y, Scale(4)) << "centred on the main window";
  SaveShot(help, "help");

  ASSERT_TRUE(::PostMessageW(help, WM_CLOSE, 0, 0));
  std::this_thread::sleep_for(kReaction);
  Settle();
  EXPECT_TRUE(TopLevelWindows(program_->pid(), kHelpCaption).empty()) << "help closed";
  EXPECT_TRUE(::IsWindowEnabled(main_)) << "the main window takes input again";

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// The taskbar's "Close window" (or another program) reaches the disabled main window while the help
// window is up: help ends first, then the program closes cleanly and injects nothing more.
TEST_F(Help, ClosingTheMainWindowUnderTheHelpWindowEndsTheProgramCleanly) {
  if (!ProgramCarries(TheOptions().program, kHelpCaption)) {
    GTEST_SKIP() << "the help window is not in this build yet";
  }
  const std::vector<KeyEvent> keys = ClickActivarAndWaitForKeys();
  ASSERT_EQ(keys.size(), 2u) << "the F15 pair after Activar";
  const RECT icon = ClientToScreenRect(status_, {Scale(216), Scale(3), Scale(233), Scale(20)});
  ASSERT_TRUE(ClickAt(CentreOf(icon)));
  std::this_thread::sleep_for(kReaction);
  ASSERT_EQ(TopLevelWindows(program_->pid(), kHelpCaption).size(), 1u) << "the help window is up";
  ASSERT_FALSE(::IsWindowEnabled(main_));

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  std::this_thread::sleep_for(kReaction);
  EXPECT_EQ(keys_->Events().size(), 2u) << "a key event after the close";
}

}  // namespace
}  // namespace e2e
