// /estado, seen from outside: a line for each running instance in its caption's words, to the
// standard output the starter redirected or to the starter's console, and an exit code a script
// can test (0 while one is active, 1 while none is or none runs, 3 when none answers). It changes
// nothing and starts nothing.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// How long /estado may take, start to end, on a busy machine.
constexpr auto kAnswerLimit = 10s;
constexpr wchar_t kFormClass[] = L"TizmoForm";

// What a start of /estado left: its exit code (none when it did not end in time) and its text.
struct Answer {
  std::optional<DWORD> code;
  std::string text;  // UTF-8, as written
};

// The lines of `text`, each with its "\r\n" taken off, sorted: the instances come in no set order.
// A last line without its end shows as "(no line end)".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2) {
    lines.push_back(text.substr(at, next - at));
  }
  if (at < text.size()) lines.push_back(text.substr(at) + "(no line end)");
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The program with `switches` and its standard output sent to a pipe, as a script that reads it.
Answer AskThroughPipe(const std::wstring& switches) {
  SECURITY_ATTRIBUTES inherit{.nLength = sizeof(SECURITY_ATTRIBUTES),
                              .lpSecurityDescriptor = nullptr,
                              .bInheritHandle = TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 0)) {
    ADD_FAILURE() << "CreatePipe failed with error " << ::GetLastError();
    return {};
  }
  const tizmo_test::UniqueHandle reading(read);
  tizmo_test::UniqueHandle writing(write);
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);

  std::wstring line = L"\"" + TheOptions().program + L"\" " + switches;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &info)) {
    ADD_FAILURE() << "CreateProcess failed with error " << ::GetLastError();
    return {};
  }
  const tizmo_test::UniqueHandle process(info.hProcess);
  ::CloseHandle(info.hThread);
  // Only the program's copy is left, so the pipe ends with it.
  writing.reset();

  Answer answer;
  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kAnswerLimit);
  if (::WaitForSingleObject(process.get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0) {
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    answer.code = code;
  } else {
    ::TerminateProcess(process.get(), 99);
  }
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    answer.text.append(buffer, got);
  }
  return answer;
}

// `commandLine` run in a console of its own, as typed at cmd's prompt: its exit code, and what that
// console's screen shows afterwards, a line each ending in "\n" (tizmo_console_probe, beside this
// program, runs it there and reports).
Answer AskInConsole(const std::wstring& commandLine) {
  wchar_t self[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    ADD_FAILURE() << "this program's path is unknown";
    return {};
  }
  std::wstring folder(self, n);
  folder.erase(folder.find_last_of(L'\\') + 1);
  wchar_t temp[MAX_PATH];
  if (::GetTempFileNameW(folder.c_str(), L"con", 0, temp) == 0) {
    ADD_FAILURE() << "GetTempFileName failed with error " << ::GetLastError();
    return {};
  }
  const std::wstring result = temp;
  std::wstring line =
      L"\"" + folder + L"tizmo_console_probe.exe\" \"" + result + L"\" " + commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  Answer answer;
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &info)) {
    ADD_FAILURE() << "CreateProcess of the console probe failed with error " << ::GetLastError();
  } else {
    const tizmo_test::UniqueHandle probe(info.hProcess);
    ::CloseHandle(info.hThread);
    DWORD code = 1;
    // The probe's own limit is 20 s for the command.
    if (::WaitForSingleObject(probe.get(), 30000) != WAIT_OBJECT_0) {
      ::TerminateProcess(probe.get(), 99);
    }
    ::GetExitCodeProcess(probe.get(), &code);
    const tizmo_test::UniqueFile file(
        ::CreateFileW(result.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string report;
    char buffer[4096];
    DWORD got = 0;
    while (file && ::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
      report.append(buffer, got);
    }
    // The probe's report: the command's exit code on the first line, then the screen.
    const std::size_t first = report.find('\n');
    if (code != 0 || first == std::string::npos) {
      ADD_FAILURE() << "the console probe says: " << report;
    } else {
      answer.code = static_cast<DWORD>(std::stoul(report.substr(0, first)));
      answer.text = report.substr(first + 1);
    }
  }
  ::DeleteFileW(result.c_str());
  return answer;
}

class State : public ProgramTest {
 protected:
  // /estado through a pipe, checked: its exit code and its lines (sorted); and that it changed
  // nothing: the status reads as before and the same instances run.
  void ExpectAnswer(DWORD code, std::vector<std::string> lines) {
    const std::wstring before = program_ ? TextOf(status_) : L"";
    const std::size_t instances = OrderWindows().size();
    const Answer answer = AskThroughPipe(L"/estado");
    ASSERT_TRUE(answer.code.has_value()) << "/estado did not end";
    EXPECT_EQ(*answer.code, code) << answer.text;
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(Lines(answer.text), lines);
    if (program_) {
      Settle();
      EXPECT_EQ(TextOf(status_), before) << "/estado changed the state";
    }
    EXPECT_EQ(OrderWindows().size(), instances) << "/estado started or ended an instance";
  }
};

TEST_F(State, WithNoneRunningItSaysSoExitsWithOneAndStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  program_.reset();
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(1, {"Tizmo no se está ejecutando"}));
  // On a console too, typed at cmd's prompt directly or in the form that waits for a window
  // program and passes its exit code on; the console shows the accent as it is.
  const std::wstring exe = L"\"" + TheOptions().program + L"\"";
  for (const std::wstring& typed :
       {exe + L" /estado", L"cmd.exe /c start \"\" /wait " + exe + L" -Estado"}) {
    SCOPED_TRACE(Narrow(typed));
    const Answer answer = AskInConsole(typed);
    ASSERT_TRUE(answer.code.has_value());
    EXPECT_EQ(*answer.code, 1u);
    EXPECT_NE(answer.text.find("Tizmo no se está ejecutando\n"), std::string::npos)
        << "the console shows:\n"
        << answer.text;
  }
  EXPECT_TRUE(OrderWindows().empty()) << "an instance was started";
  EXPECT_FALSE(::FindWindowW(kFormClass, nullptr)) << "a window was made";
}

TEST_F(State, OneInstanceAnswersInItsCaptionsWordsAndWhetherItIsActive) {
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(1, {"Tizmo inactivo"}));

  Click(activar_);
  Settle();
  ASSERT_TRUE(IsActive());
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(0, {"Tizmo activo"}));

  // An activation until a time says its end, as the caption does ("mañana" from 23:59 on).
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  ASSERT_EQ(AskThroughPipe(L"/hasta:23:59").code, 0u);
  Settle();
  const std::wstring caption = TextOf(status_);
  EXPECT_EQ(caption.rfind(L"Tizmo activo hasta ", 0), 0u) << Narrow(caption);
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(0, {Narrow(caption)}));
  // The same line on the console of the one who asked.
  const Answer shown = AskInConsole(L"\"" + TheOptions().program + L"\" /estado");
  EXPECT_EQ(shown.code, 0u);
  EXPECT_NE(shown.text.find(Narrow(caption) + "\n"), std::string::npos) << "the console shows:\n"
                                                                        << shown.text;

  ASSERT_EQ(AskThroughPipe(L"/desactivar").code, 0u);
  Settle();
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(1, {"Tizmo inactivo"}));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(State, TwoInstancesALineEachAndActiveIfEitherIs) {
  Program second(TheOptions().program);
  ASSERT_TRUE(second.error().empty()) << second.error();
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(1, {"Tizmo inactivo", "Tizmo inactivo"}));

  // The second, in front, switched on by its own button; the first stays as it was.
  HWND second_activar = FindDescendant(second.main_window(), L"Button", L"Activar");
  ASSERT_TRUE(second_activar);
  Click(second_activar);
  DWORD_PTR settled = 0;
  ::SendMessageTimeoutW(second.main_window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &settled);
  ASSERT_TRUE(FindDescendant(second.main_window(), L"", L"Tizmo activo"));
  ASSERT_TRUE(IsInactive());
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(0, {"Tizmo activo", "Tizmo inactivo"}));

  // The active one gone, the other answers alone.
  ASSERT_TRUE(::PostMessageW(second.main_window(), WM_CLOSE, 0, 0));
  EXPECT_EQ(second.WaitForExit(kCloseLimit), 0u);
  ASSERT_NO_FATAL_FAILURE(ExpectAnswer(1, {"Tizmo inactivo"}));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// The question /estado asks an instance's window for orders: a number the program's versions share.
constexpr UINT kStateQuestion = WM_APP + 6;
// Whether the window below goes at the question, as an instance that is closing.
std::atomic<bool> g_closing{false};

// A window for orders that knows no question, as an instance out of reach, or of an older version,
// answers; or one that is closing.
LRESULT CALLBACK AnswerNothing(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kStateQuestion && g_closing) {
    ::DestroyWindow(hwnd);
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(State, AnInstanceThatDoesNotAnswerIsSaidSoAndOneThatClosesIsLeftOut) {
  const StandInInstance silent(&AnswerNothing);
  ASSERT_TRUE(silent.Made()) << "no window for orders";
  // The one that answers decides.
  Click(activar_);
  Settle();
  EXPECT_TRUE(IsActive());
  ExpectAnswer(0, {"Tizmo activo", "Tizmo no responde"});
  ASSERT_TRUE(::PostMessageW(main_, WM_CLOSE, 0, 0));
  EXPECT_EQ(program_->WaitForExit(kCloseLimit), 0u);
  program_.reset();
  // With none that answers, as an order none takes.
  ExpectAnswer(3, {"Tizmo no responde"});
  // One that closes when asked runs no more: it is left out.
  g_closing = true;
  const Answer closing = AskThroughPipe(L"/estado");
  g_closing = false;
  EXPECT_EQ(closing.code, 1u);
  EXPECT_EQ(closing.text, "Tizmo no se está ejecutando\r\n");
}

}  // namespace
}  // namespace e2e
