#include "fixture.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "input.h"
#include "options.h"
#include "tests/support/handle.h"
#include "window_query.h"

namespace e2e {
namespace {

// A label as a file name: letters and digits, the rest as dashes.
std::string Slug(const std::string& label) {
  std::string slug;
  for (char c : label) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) {
      slug.push_back(c);
    } else if (!slug.empty() && slug.back() != '-') {
      slug.push_back('-');
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

// How often the screen is looked at while it is awaited: a display's frame.
constexpr auto kFrame = 16ms;

// "Tizmo activo", alone or with its reason: " hasta las 18:00", " mientras se ejecute x.exe".
bool SaysActive(const std::wstring& text) {
  return text == L"Tizmo activo" || text.starts_with(L"Tizmo activo hasta ") ||
         text.starts_with(L"Tizmo activo mientras se ejecute ");
}

bool Near(long actual, int expected, int tolerance) {
  return std::abs(actual - expected) <= tolerance;
}

// The program keeps its schedule under this key of the (test) Wine prefix's current user.
void ForgetStoredSchedule() {
  const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo");
  ASSERT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND)
      << "the stored schedule could not be deleted: error " << status;
}

}  // namespace

void ProgramTest::SetUp() {
  const Options& options = TheOptions();
  dpi_ = options.expected_dpi;
  // A prefix that did not take its DPI would make every later check meaningless.
  ASSERT_EQ(static_cast<int>(::GetDpiForSystem()), dpi_)
      << "the screen's DPI is not the one asked for";

  keys_ = std::make_unique<KeyWatch>();
  ASSERT_TRUE(keys_->installed()) << "the low-level keyboard hook could not be installed";

  ASSERT_NO_FATAL_FAILURE(ForgetStoredSchedule());
  ASSERT_NO_FATAL_FAILURE(Launch());
}

void ProgramTest::TearDown() {
  ForgetStoredSchedule();
}

void ProgramTest::Restart() {
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  ASSERT_NO_FATAL_FAILURE(Launch());
}

void ProgramTest::Launch() {
  const Options& options = TheOptions();
  const XFocusWatch focus;  // before the window appears
  ASSERT_TRUE(focus.started()) << "the pointer could not be parked or the key not pressed";
  ::GetLocalTime(&launched_);
  program_ = std::make_unique<Program>(L"\"" + options.program + L"\"", true, environment_);
  ASSERT_TRUE(program_->error().empty())
      << program_->error() << " (" << Narrow(options.program) << ")";
  main_ = program_->main_window();
  // From here a held key stays held: the window's taking of the X focus, which lets go of every
  // key sent as input, is over.
  ASSERT_TRUE(focus.WaitForFocus(5s)) << "the window did not take the X focus";
  Settle();

  // Active at start, the schedule may give a reason after the state's words.
  status_ = nullptr;
  for (HWND child : Descendants(main_)) {
    if (SaysActive(TextOf(child)) || TextOf(child) == L"Tizmo inactivo") {
      status_ = child;
      break;
    }
  }
  activar_ = FindDescendant(main_, L"Button", L"Activar");
  desactivar_ = FindDescendant(main_, L"Button", L"Desactivar");
  mascot_ = nullptr;
  for (HWND child = ::GetWindow(main_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const RECT rc = WindowRect(child);
    if (TextOf(child).empty() && Near(rc.right - rc.left, Scale(169), 1) &&
        Near(rc.bottom - rc.top, Scale(169), 1)) {
      mascot_ = child;
    }
  }
  ASSERT_NE(status_, nullptr)
      << "no child window with the text \"Tizmo inactivo\" or \"Tizmo activo\"";
  ASSERT_NE(activar_, nullptr) << "no button \"Activar\"";
  ASSERT_NE(desactivar_, nullptr) << "no button \"Desactivar\"";
  ASSERT_NE(mascot_, nullptr) << "no captionless child of " << Scale(169) << "x" << Scale(169)
                              << " (the mascot's frame)";
}

void ProgramTest::Settle() const {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

std::string ProgramTest::Describe() const {
  return "status \"" + Narrow(TextOf(status_)) + "\", Activar " +
         (::IsWindowEnabled(activar_) ? "enabled" : "disabled") + ", Desactivar " +
         (::IsWindowEnabled(desactivar_) ? "enabled" : "disabled");
}

testing::AssertionResult ProgramTest::IsInactive() const {
  if (TextOf(status_) == L"Tizmo inactivo" && ::IsWindowEnabled(activar_) &&
      !::IsWindowEnabled(desactivar_)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "not inactive: " << Describe();
}

testing::AssertionResult ProgramTest::IsActive() const {
  if (SaysActive(TextOf(status_)) && !::IsWindowEnabled(activar_) &&
      ::IsWindowEnabled(desactivar_)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "not active: " << Describe();
}

testing::AssertionResult ProgramTest::LightsAre(bool lit, const char* label) {
  WaitForPaint(mascot_);
  RECT client{};
  ::GetClientRect(mascot_, &client);
  const RECT on_screen = ClientToScreenRect(mascot_, client);
  const Image image = CaptureScreen(on_screen);
  if (image.pixels.empty()) return testing::AssertionFailure() << "could not capture the screen";

  // Each light is 24x24 at (54,30) and (102,30) of the frame's client area at 96 DPI. Lit, its
  // inner half is red; dark, none of it is.
  double share[2];
  const int lefts[2] = {54, 102};
  for (int i = 0; i < 2; ++i) {
    const RECT whole{Scale(lefts[i]), Scale(30), Scale(lefts[i] + 24), Scale(30 + 24)};
    const RECT inner{Scale(lefts[i] + 6), Scale(36), Scale(lefts[i] + 18), Scale(48)};
    share[i] = RedShare(image, lit ? inner : whole);
  }
  const bool ok =
      lit ? (share[0] >= 0.5 && share[1] >= 0.5) : (share[0] <= 0.05 && share[1] <= 0.05);
  if (ok) return testing::AssertionSuccess();

  const std::wstring path = ShotPath("fail-" + Slug(label));
  SavePng(image, path);
  return testing::AssertionFailure()
         << "eye lights not " << (lit ? "lit" : "dark") << " (" << label << "): red share left "
         << share[0] << ", right " << share[1] << "; saw " << Narrow(path);
}

std::wstring ProgramTest::ShotPath(const std::string& name) const {
  std::wstring wide(name.begin(), name.end());
  return TheOptions().shots_dir + L"\\" + wide + L"-" + std::to_wstring(dpi_) + L".png";
}

void ProgramTest::WaitForPaint(HWND window) const {
  // What the window has yet to paint is painted first: the system paints only when the window's
  // thread has nothing else to do, after the round trips that told the test the state changed.
  ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Painted is not yet shown: Wine copies a thread's drawing to the display when the thread next
  // waits for messages, a moment after it has answered the test, and signals its process idle
  // while it waits (each time, not only once at start-up as Windows does).
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  const tizmo_test::UniqueHandle process(
      ::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, pid));
  if (!process) {
    ADD_FAILURE() << "the process of the window to be shown could not be opened: error "
                  << ::GetLastError();
    return;
  }
  const DWORD idle = ::WaitForInputIdle(process.get(), 5000);
  if (idle != 0) ADD_FAILURE() << "the window's program did not idle after painting: " << idle;
}

Image ProgramTest::LookUntil(HWND window, const RECT& area,
                             const std::function<bool(const Image&)>& shown) const {
  WaitForPaint(window);
  // Even then the display may serve this look a moment before the program's drawing, and nothing
  // announces when it has it: the screen is looked at again each frame until it shows.
  const auto deadline = Clock::now() + kReaction;
  Image seen = CaptureScreen(area);
  while (!shown(seen) && Clock::now() < deadline) {
    std::this_thread::sleep_for(kFrame);
    seen = CaptureScreen(area);
  }
  return seen;
}

std::wstring ProgramTest::SaveShot(HWND window, const std::string& name) {
  const std::wstring path = ShotPath(name);
  WaitForPaint(window);
  const std::string error = SavePng(CaptureScreen(WindowRect(window)), path);
  if (!error.empty()) {
    ADD_FAILURE() << "screenshot " << Narrow(path) << ": " << error;
    return {};
  }
  std::printf("screenshot: %s\n", Narrow(path).c_str());
  return path;
}

void ProgramTest::Key(WORD vk) const {
  ASSERT_TRUE(PressKeys({vk}));
  std::this_thread::sleep_for(kReaction);
  Settle();
}

HWND ProgramTest::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = ::GetWindowThreadProcessId(main_, nullptr);
  return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

void ProgramTest::Click(HWND control) const {
  const RECT rc = WindowRect(control);
  ASSERT_TRUE(ClickAt(CentreOf(rc))) << "the system refused the mouse input";
}

}  // namespace e2e

namespace e2e {

std::vector<KeyEvent> ProgramTest::ClickActivarAndWaitForKeys() {
  const auto clicked = Clock::now();
  if (!ClickAt(CentreOf(WindowRect(activar_)))) {
    ADD_FAILURE() << "the system refused the mouse input";
    return {};
  }
  return keys_->WaitForEvents(2, clicked + 1s);
}

void ProgramTest::CloseAndExpectExit() {
  const auto asked = Clock::now();
  ASSERT_TRUE(::PostMessageW(main_, WM_CLOSE, 0, 0));
  const std::optional<DWORD> code = program_->WaitForExit(kCloseLimit);
  ASSERT_TRUE(code.has_value()) << "still running " << kCloseLimit.count() << " s after WM_CLOSE";
  EXPECT_EQ(*code, 0u) << "exit code";
  std::printf(
      "closed: process ended %lld ms after WM_CLOSE\n",
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()));
}

}  // namespace e2e
