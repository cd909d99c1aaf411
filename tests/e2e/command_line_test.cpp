// The command line, seen from outside: each order reaches every running instance and the process
// that carried it ends at once with exit code 0; with none running, an order to switch on starts
// one; a line not understood shows how it is written, exits with 2 and changes nothing; an
// activation while a process runs ends with that process, and the icon says so.
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "options.h"
#include "stand_in.h"
#include "tests/support/handle.h"
#include "window_query.h"

namespace e2e {
namespace {

// How long a process that only passes an order on may take, start to end, on a busy machine.
constexpr auto kOrderLimit = 10s;

// A process started with the program's path and `switches`.
struct Started {
  tizmo_test::UniqueHandle process;
  DWORD pid = 0;
};

Started Start(const std::wstring& exe, const std::wstring& arguments, DWORD flags = 0) {
  std::wstring line = L"\"" + exe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, &info)) {
    ADD_FAILURE() << "CreateProcess failed with error " << ::GetLastError();
    return {};
  }
  ::CloseHandle(info.hThread);
  return {tizmo_test::UniqueHandle(info.hProcess), info.dwProcessId};
}

std::optional<DWORD> ExitCode(const Started& started, std::chrono::milliseconds limit) {
  if (!started.process ||
      ::WaitForSingleObject(started.process.get(), static_cast<DWORD>(limit.count())) !=
          WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(started.process.get(), &code);
  return code;
}

// The program with `switches`, to its end; its exit code, or nothing when it did not end in time.
std::optional<DWORD> RunWith(const std::wstring& switches) {
  Started started = Start(TheOptions().program, switches);
  const std::optional<DWORD> code = ExitCode(started, kOrderLimit);
  if (!code && started.process) ::TerminateProcess(started.process.get(), 99);
  return code;
}

// Every text in a window and below it, one after another.
std::wstring AllText(HWND window) {
  std::wstring text = TextOf(window);
  for (HWND child : Descendants(window)) text += L"\n" + TextOf(child);
  return text;
}

// "Tizmo activo hasta las HH:MM" for the local time `minutes` from the moment `at`, or "hasta
// mañana a las HH:MM" when that falls on the next day.
std::wstring UntilCaption(const SYSTEMTIME& at, int minutes) {
  const int total = at.wHour * 60 + at.wMinute + minutes;
  const int minute = total % (24 * 60);
  wchar_t text[64];
  std::swprintf(text, 64, L"Tizmo activo hasta %ls%02d:%02d",
                total >= 24 * 60 ? L"mañana a las " : L"las ", minute / 60, minute % 60);
  return text;
}

class CommandLine : public ProgramTest {
 protected:
  // Waits until the status reads `caption`, as the program's reaction to something from outside.
  testing::AssertionResult StatusBecomes(HWND status, const std::wstring& caption) const {
    const auto deadline = Clock::now() + 3s;
    while (TextOf(status) != caption && Clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
    }
    if (TextOf(status) == caption) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the status reads \"" << Narrow(TextOf(status)) << "\"";
  }
};

TEST_F(CommandLine, EachOrderReachesTheRunningProgramAndItsSenderEndsAtOnceWithZero) {
  SYSTEMTIME before{}, after{};
  ::GetLocalTime(&before);
  ASSERT_EQ(RunWith(L"/activar:30"), 0u);
  ::GetLocalTime(&after);
  Settle();
  const std::wstring shown = TextOf(status_);
  EXPECT_TRUE(shown == UntilCaption(before, 30) || shown == UntilCaption(after, 30))
      << Narrow(shown);
  EXPECT_FALSE(::IsWindowEnabled(activar_));

  struct Case {
    const wchar_t* switches;
    const wchar_t* caption;
  } cases[] = {
      {L"/DESACTIVAR", L"Tizmo inactivo"},
      {L"-hasta:23:59", L"Tizmo activo hasta las 23:59"},
      {L"/activar", L"Tizmo activo"},
      {L"-Desactivar", L"Tizmo inactivo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.switches));
    ASSERT_EQ(RunWith(c.switches), 0u);
    Settle();
    EXPECT_EQ(TextOf(status_), c.caption);
  }

  // Another program's data, of another shape, changes nothing; the order's own shape does, at the
  // instance's window for orders and nowhere else.
  const std::vector<HWND> inbox = OrderWindows(program_->pid());
  ASSERT_EQ(inbox.size(), 1u) << "one window for orders";
  const auto sendTo = [](HWND window, std::uintptr_t mark, const void* data, DWORD size) {
    COPYDATASTRUCT copy{.dwData = mark, .cbData = size, .lpData = const_cast<void*>(data)};
    DWORD_PTR taken = 0;
    ::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG,
                          5000, &taken);
    return taken;
  };
  const auto send = [&](std::uintptr_t mark, const void* data, DWORD size) {
    return sendTo(inbox[0], mark, data, size);
  };
  const std::uint32_t activar[3] = {1, 0, 0};  // the order "activar", and one number too many
  const std::uintptr_t mark = 0x545A4F31;
  EXPECT_EQ(sendTo(main_, mark, activar, 8), 0u) << "the main window takes no orders";
  EXPECT_EQ(send(mark + 1, activar, 8), 0u);
  EXPECT_EQ(send(mark, activar, 12), 0u);
  EXPECT_EQ(send(mark, activar, 4), 0u);
  EXPECT_EQ(send(mark, nullptr, 0), 0u);
  Settle();
  EXPECT_TRUE(IsInactive());
  EXPECT_EQ(send(mark, activar, 8), 1u);
  Settle();
  EXPECT_TRUE(IsActive());

  ASSERT_EQ(RunWith(L"/salir"), 0u);
  const std::optional<DWORD> code = program_->WaitForExit(kCloseLimit);
  ASSERT_TRUE(code.has_value()) << "still running after /salir";
  EXPECT_EQ(*code, 0u);
}

TEST_F(CommandLine, TwoInstancesBothTakeEachOrder) {
  Program second(TheOptions().program);
  ASSERT_TRUE(second.error().empty()) << second.error();
  HWND second_status = FindDescendant(second.main_window(), L"", L"Tizmo inactivo");
  ASSERT_TRUE(second_status);

  ASSERT_EQ(RunWith(L"/activar"), 0u);
  Settle();
  EXPECT_TRUE(IsActive());
  EXPECT_TRUE(StatusBecomes(second_status, L"Tizmo activo"));

  ASSERT_EQ(RunWith(L"/salir"), 0u);
  for (const Program* p : {program_.get(), &second}) {
    const std::optional<DWORD> code = p->WaitForExit(kCloseLimit);
    ASSERT_TRUE(code.has_value()) << "an instance still runs after /salir";
    EXPECT_EQ(*code, 0u);
  }
}

TEST_F(CommandLine, WithNoneRunningSwitchingOnStartsOneAndTheRestDoNothing) {
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  for (const wchar_t* nothing : {L"/desactivar", L"/salir"}) {
    SCOPED_TRACE(Narrow(nothing));
    ASSERT_EQ(RunWith(nothing), 0u);
  }

  const std::wstring exe = L"\"" + TheOptions().program + L"\"";
  {
    SYSTEMTIME before{};
    ::GetLocalTime(&before);
    Program started(exe + L" /activar:90", true);
    ASSERT_TRUE(started.error().empty()) << started.error();
    SYSTEMTIME after{};
    ::GetLocalTime(&after);
    HWND status = FindDescendant(started.main_window(), L"", UntilCaption(before, 90));
    if (!status) status = FindDescendant(started.main_window(), L"", UntilCaption(after, 90));
    EXPECT_TRUE(status) << "not active for 90 minutes: " << Narrow(AllText(started.main_window()));
    ASSERT_EQ(RunWith(L"/salir"), 0u);
    ASSERT_TRUE(started.WaitForExit(kCloseLimit).has_value());
  }
  {
    // With /bandeja: out of sight in the notification area, active.
    Program started(exe + L" /bandeja /activar", false);
    ASSERT_TRUE(started.error().empty()) << started.error();
    EXPECT_TRUE(FindDescendant(started.main_window(), L"", L"Tizmo activo"));
    ASSERT_EQ(RunWith(L"/salir"), 0u);
    ASSERT_TRUE(started.WaitForExit(kCloseLimit).has_value());
  }
  // Launch() again for TearDown's sake is not needed: nothing runs now.
  program_.reset();
}

TEST_F(CommandLine, ALineNotUnderstoodSaysHowItIsWrittenExitsWithTwoAndChangesNothing) {
  // A process that has ended, whose number is taken while its handle is held: no process runs
  // with it.
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  Started ended = Start(self, L"--gtest_list_tests", CREATE_SUSPENDED);
  ASSERT_TRUE(ended.process);
  ASSERT_TRUE(::TerminateProcess(ended.process.get(), 0));
  ASSERT_TRUE(ExitCode(ended, kOrderLimit).has_value());

  struct Case {
    std::wstring switches;
    std::wstring says;
    DWORD code;
  } cases[] = {
      {L"/activar:0", L"de 1 a 1440", 2},
      {L"/hasta:25:00", L"HH:MM", 2},
      {L"/bandeja /foo", L"Opción desconocida: «/foo»", 2},
      {L"/bandeja /estado", L"/estado va sola", 2},
      {L"/activar /salir", L"Una sola orden", 2},
      {L"/mientras:" + std::to_wstring(ended.pid), L"No hay ningún proceso", 2},
      {L"/mientras:ningunprogramaconestenombre", L"No hay ningún proceso en marcha del programa",
       2},
      {L"/mientras:C:\\obs64.exe", L"sin carpeta ni comodines", 2},
      {L"/?", L"/mientras:PID", 0},
  };
  bool shot = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.switches));
    Started started = Start(TheOptions().program, c.switches);
    ASSERT_TRUE(started.process);
    ASSERT_EQ(::WaitForInputIdle(started.process.get(), 15000), 0u) << "no box came up";
    const std::vector<HWND> boxes = TopLevelWindows(started.pid, L"Tizmo Vorneo");
    ASSERT_EQ(boxes.size(), 1u) << "no box";
    EXPECT_TRUE(IsClass(boxes[0], L"#32770")) << "a message box";
    const std::wstring text = AllText(boxes[0]);
    EXPECT_NE(text.find(c.says), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"Uso: TizmoVorneo.exe [/bandeja] [orden]"), std::wstring::npos)
        << "how it is written";
    if (!shot && c.code == 2) shot = !SaveShot(boxes[0], "command-line-error").empty();
    if (c.code == 0) SaveShot(boxes[0], "command-line-usage");
    ::SendMessageTimeoutW(boxes[0], WM_COMMAND, IDOK, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    EXPECT_EQ(ExitCode(started, kOrderLimit), c.code);
  }
  Settle();
  EXPECT_TRUE(IsInactive()) << "a line not understood changed the state";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(CommandLine, AnEndThatIsNotTodaySaysTomorrow) {
  // The minute that has begun already comes next tomorrow.
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  wchar_t hhmm[8];
  std::swprintf(hhmm, 8, L"%02u:%02u", now.wHour, now.wMinute);
  ASSERT_EQ(RunWith(std::wstring(L"/hasta:") + hhmm), 0u);
  Settle();
  SYSTEMTIME after{};
  ::GetLocalTime(&after);
  // Past midnight meanwhile, the end is today's after all.
  const bool sameDay = after.wDay == now.wDay;
  EXPECT_EQ(TextOf(status_),
            (sameDay ? L"Tizmo activo hasta mañana a las " : L"Tizmo activo hasta las ") +
                std::wstring(hhmm));
  SaveShot(main_, "main-until-tomorrow");
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(CommandLine, OrdersStartedTogetherWithNoneRunningMakeOneInstance) {
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  std::vector<Started> starts;
  for (int i = 0; i < 6; ++i) starts.push_back(Start(TheOptions().program, L"/activar"));
  // All but one hand their order on and end with 0; one is the instance, and runs on.
  std::vector<Started*> running;
  for (Started& started : starts) {
    ASSERT_TRUE(started.process);
    const std::optional<DWORD> code = ExitCode(started, kOrderLimit);
    if (code) {
      EXPECT_EQ(*code, 0u);
    } else {
      running.push_back(&started);
    }
  }
  ASSERT_EQ(running.size(), 1u) << "instances made by six orders at once";
  EXPECT_EQ(OrderWindows().size(), 1u);
  EXPECT_EQ(TopLevelWindows(running[0]->pid, L"Tizmo Vorneo").size(), 1u);
  ASSERT_EQ(RunWith(L"/salir"), 0u);
  for (Started* started : running) EXPECT_EQ(ExitCode(*started, kCloseLimit), 0u);
  program_.reset();
}

// A window for orders that takes none, as an instance that is closing or out of reach answers.
LRESULT CALLBACK TakeNothing(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COPYDATA) return FALSE;
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(CommandLine, AnOrderThatNoInstanceTakesExitsWithThreeAndStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  {
    const StandInInstance refusing(&TakeNothing);
    ASSERT_TRUE(refusing.Made()) << "no window for orders";
    for (const wchar_t* order : {L"/activar", L"/desactivar", L"/activar:30", L"/salir"}) {
      SCOPED_TRACE(Narrow(order));
      Started started = Start(TheOptions().program, order);
      EXPECT_EQ(ExitCode(started, kOrderLimit), 3u);
      EXPECT_TRUE(TopLevelWindows(started.pid, L"Tizmo Vorneo", false).empty())
          << "no box, no window";
    }
  }
  program_.reset();
}

// The icon's notification as Wine's notification area shows it: a balloon of the desktop's
// process near the icon.
HWND Balloon() {
  for (HWND w = ::FindWindowW(L"tooltips_class32", nullptr); w;
       w = ::FindWindowExW(nullptr, w, L"tooltips_class32", nullptr)) {
    if (::IsWindowVisible(w) && (::GetWindowLongPtrW(w, GWL_STYLE) & TTS_BALLOON)) return w;
  }
  return nullptr;
}

TEST_F(CommandLine, MientrasEndsWithItsProcessAndTheIconSaysSo) {
  // A process that runs until the test ends it: this one's own program, held suspended.
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  Started build = Start(self, L"--gtest_list_tests", CREATE_SUSPENDED);
  ASSERT_TRUE(build.process);

  ASSERT_EQ(RunWith(L"/mientras:" + std::to_wstring(build.pid)), 0u);
  Settle();
  std::wstring name = self;
  name = name.substr(name.find_last_of(L"\\/") + 1);
  EXPECT_EQ(TextOf(status_), L"Tizmo activo mientras se ejecute " + name);
  SaveShot(main_, "main-while");

  ASSERT_TRUE(::TerminateProcess(build.process.get(), 0));
  EXPECT_TRUE(StatusBecomes(status_, L"Tizmo inactivo")) << "the process's end was not seen";
  // The caption changes first, then the icon is told, in the same message: once the program has
  // handled it, the notification has been handed to the notification area.
  Settle();
  EXPECT_TRUE(::IsWindowEnabled(activar_));
  // Wine's notification area shows the notification as a balloon.
  const auto deadline = Clock::now() + 2s;
  HWND balloon = nullptr;
  while (!(balloon = Balloon()) && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(balloon) << "no notification from the icon";
  if (balloon) SaveShot(balloon, "tray-notification");
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// A program of a name of its own, made for a test: a copy of this test's program in the temporary
// folder, whose processes are started suspended (they run none of its code) and ended by the test.
class NamedProgram {
 public:
  explicit NamedProgram(const std::wstring& name) {
    wchar_t self[MAX_PATH], temp[MAX_PATH];
    if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0 || ::GetTempPathW(MAX_PATH, temp) == 0) {
      ADD_FAILURE() << "no path for the copy";
      return;
    }
    path_ = std::wstring(temp) + name;
    if (!::CopyFileW(self, path_.c_str(), FALSE)) {
      ADD_FAILURE() << "the copy failed with error " << ::GetLastError();
      path_.clear();
    }
  }
  ~NamedProgram() {
    for (Started& p : started_) {
      if (p.process) ::TerminateProcess(p.process.get(), 0);
      if (p.process) ::WaitForSingleObject(p.process.get(), 5000);
    }
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }
  NamedProgram(const NamedProgram&) = delete;
  NamedProgram& operator=(const NamedProgram&) = delete;

  // Starts one more of its processes; its index.
  std::size_t Run() {
    started_.push_back(Start(path_, L"--gtest_list_tests", CREATE_SUSPENDED));
    return started_.size() - 1;
  }
  bool End(std::size_t which) {
    Started& p = started_.at(which);
    const bool ended = ::TerminateProcess(p.process.get(), 0) &&
                       ::WaitForSingleObject(p.process.get(), 5000) == WAIT_OBJECT_0;
    p.process.reset();
    return ended;
  }

 private:
  std::wstring path_;
  std::vector<Started> started_;
};

// How long the end of a watched program's last process may take to show: the system tells of the
// end at once, then a user-visible reaction.
constexpr auto kEndSeen = 3s;

TEST_F(CommandLine, MientrasAProgramsNameLastsWhileAnyOfItsProcessesRuns) {
  NamedProgram grabador(L"TizmoGrabador.exe");
  const std::size_t first = grabador.Run();
  const std::size_t second = grabador.Run();

  // Any case, ".exe" implied; the views name it as its file is named.
  ASSERT_EQ(RunWith(L"/MIENTRAS:tizmograbador"), 0u);
  Settle();
  EXPECT_EQ(TextOf(status_), L"Tizmo activo mientras se ejecute TizmoGrabador.exe");
  SaveShot(main_, "main-while-program");

  ASSERT_TRUE(grabador.End(first));
  std::this_thread::sleep_for(kEndSeen);
  Settle();
  EXPECT_EQ(TextOf(status_), L"Tizmo activo mientras se ejecute TizmoGrabador.exe")
      << "one of its processes still runs";

  ASSERT_TRUE(grabador.End(second));
  EXPECT_TRUE(StatusBecomes(status_, L"Tizmo inactivo")) << "the last one's end was not seen";
  // The caption changes first, then the icon is told, in the same message: once the program has
  // handled it, the notification has been handed to the notification area.
  Settle();
  const auto deadline = Clock::now() + 2s;
  HWND balloon = nullptr;
  while (!(balloon = Balloon()) && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
  // Its words are the window tests' to check: Wine's balloon keeps them out of reach.
  EXPECT_TRUE(balloon) << "no notification from the icon";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(CommandLine, AListedProgramStartedLaterKeepsTheProgramActiveUntilItEnds) {
  const wchar_t kList[] = L"TizmoCopia.exe\0otro.exe\0";
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo", L"Programas",
                              REG_MULTI_SZ, kList, sizeof kList),
            ERROR_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_TRUE(IsInactive()) << "none of them runs";

  NamedProgram copia(L"TizmoCopia.exe");
  const std::size_t process = copia.Run();
  // Looked for every 5 s while none runs.
  const auto deadline = Clock::now() + 5s + kEndSeen;
  while (TextOf(status_) == L"Tizmo inactivo" && Clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(TextOf(status_), L"Tizmo activo mientras se ejecute TizmoCopia.exe");

  ASSERT_TRUE(copia.End(process));
  EXPECT_TRUE(StatusBecomes(status_, L"Tizmo inactivo")) << "its end was not seen";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

}  // namespace
}  // namespace e2e
