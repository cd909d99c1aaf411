// The programs running with a window of their own, looked at among real processes: copies of a
// helper program (window_helper.cpp) under several names, each with windows of every kind, and this
// process with a window of its own too.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "shell/running_programs.h"
#include "tests/support/handle.h"

namespace shell {
// What a failure prints of a program.
void PrintTo(const RunningProgram& p, std::ostream* out) {
  *out << base::Narrow(p.nombre) << " \"" << base::Narrow(p.titulo) << "\"";
}
}  // namespace shell

namespace {

std::wstring Folder(const std::wstring& path) {
  return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring Upper(std::wstring text) {
  ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && Upper(text.substr(text.size() - end.size())) == Upper(end);
}

// Copies of the helper program in folders of their own, started; ended and removed with the test.
class RunningProgramsTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    helper_ = Folder(self) + L"\\tizmo_window_helper.exe";
    ASSERT_NE(::GetFileAttributesW(helper_.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the helper program is built beside the tests";
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    root_ = std::wstring(temp) + L"tizmo-programas-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryW(root_.c_str(), nullptr));
  }

  void TearDown() override {
    for (const tizmo_test::UniqueHandle& p : processes_) {
      ::TerminateProcess(p.get(), 0);
      ::WaitForSingleObject(p.get(), 5000);
    }
    processes_.clear();
    for (auto f = files_.rbegin(); f != files_.rend(); ++f) {
      if (!::DeleteFileW(f->c_str())) ::RemoveDirectoryW(f->c_str());
    }
    ::RemoveDirectoryW(root_.c_str());
  }

  // Starts a copy of the helper named `name` in the folder `folder` with `arguments`, and returns
  // once it waits for input, its windows made.
  void Start(const std::wstring& folder, const std::wstring& name, const std::wstring& arguments) {
    const std::wstring dir = root_ + L"\\" + folder;
    if (::CreateDirectoryW(dir.c_str(), nullptr)) files_.push_back(dir);
    const std::wstring exe = dir + L"\\" + name;
    ASSERT_TRUE(::CopyFileW(helper_.c_str(), exe.c_str(), TRUE)) << ::GetLastError();
    files_.push_back(exe);
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNOACTIVATE;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &info))
        << ::GetLastError();
    ::CloseHandle(info.hThread);
    processes_.emplace_back(info.hProcess);
    ASSERT_EQ(::WaitForInputIdle(info.hProcess, 10000), 0u) << "the helper did not start";
  }

  std::wstring helper_;
  std::wstring root_;
  std::vector<std::wstring> files_;  // made in this order
  std::vector<tizmo_test::UniqueHandle> processes_;
};

TEST_F(RunningProgramsTest, EachProgramWithAWindowOfItsOwnOnceSortedByNameWithoutRegardToCase) {
  // Names in either case; two processes of one image, named in two cases from two folders; one
  // whose only window of its own is owned but marked for the taskbar; one with none.
  ASSERT_NO_FATAL_FAILURE(Start(L"a", L"Zeta-prueba.exe", L"ventana Zeta"));
  ASSERT_NO_FATAL_FAILURE(Start(L"a", L"Beta-prueba.exe", L"ventana \"Beta uno\""));
  ASSERT_NO_FATAL_FAILURE(Start(L"b", L"beta-prueba.exe", L"ventana \"Beta dos\""));
  ASSERT_NO_FATAL_FAILURE(Start(L"a", L"alfa-prueba.exe", L"propia \"Alfa propia\""));
  ASSERT_NO_FATAL_FAILURE(Start(L"a", L"nada-prueba.exe", L"ninguna"));
  // Another instance of this very program, from another folder.
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  const std::wstring selfPath = self;
  ASSERT_NO_FATAL_FAILURE(Start(L"c", selfPath.substr(selfPath.find_last_of(L"\\/") + 1),
                                L"ventana \"Otra instancia\""));
  // This process shows a window of its own as well.
  tizmo_test::UniqueWindow own(::CreateWindowExW(0, L"STATIC", L"Ventana de las pruebas",
                                                 WS_OVERLAPPEDWINDOW, 8, 80, 160, 60, nullptr,
                                                 nullptr, ::GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(own);
  ::ShowWindow(own.get(), SW_SHOWNOACTIVATE);

  const std::vector<shell::RunningProgram> all = shell::RunningPrograms();
  std::vector<shell::RunningProgram> ours;
  for (const shell::RunningProgram& p : all) {
    EXPECT_FALSE(p.titulo.empty()) << "a window without a title";
    EXPECT_NE(p.titulo, L"Ventana de las pruebas") << "this very process is listed";
    EXPECT_NE(Upper(p.nombre), L"TIZMO_WIN_TESTS.EXE") << "this very program is listed";
    for (const wchar_t* none : {L"Herramienta de prueba", L"Oculta de prueba", L"Poseída de prueba",
                                L"Ancla de prueba"}) {
      EXPECT_NE(p.titulo, none) << "not a window of its own";
    }
    if (EndsWith(p.nombre, L"-prueba.exe")) ours.push_back(p);
  }
  ASSERT_EQ(ours.size(), 3u) << testing::PrintToString(ours);
  EXPECT_EQ(ours[0], (shell::RunningProgram{L"alfa-prueba.exe", L"Alfa propia"}));
  // One of the two processes of one image names the program, with its own window's title.
  EXPECT_TRUE(ours[1] == (shell::RunningProgram{L"Beta-prueba.exe", L"Beta uno"}) ||
              ours[1] == (shell::RunningProgram{L"beta-prueba.exe", L"Beta dos"}))
      << testing::PrintToString(ours[1]);
  EXPECT_EQ(ours[2], (shell::RunningProgram{L"Zeta-prueba.exe", L"Zeta"}));
}

}  // namespace
