// The move-only owners: every handle is freed exactly once, whatever path it takes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/handle.h"
#include "tests/support/com.h"
#include "tests/support/handle.h"

namespace {

// Runs the owner template over a fake integer handle whose Close only records the value in this
// shared list, so a test can compare exactly what was freed and in which order. The later tests
// use real objects instead: they keep a raw copy of the handle past its owner's scope, then ask
// the system whether it still works. The last one reads a reference count.
std::vector<int> closed;

struct FakeTraits {
  using pointer = int;
  // Zero is the empty value, so the tests number their handles from 1; a 0 in `closed` would mean
  // an empty owner had been closed.
  static constexpr pointer Invalid() noexcept { return 0; }
  static void Close(pointer h) noexcept { closed.push_back(h); }
};
using Fake = base::Unique<FakeTraits>;

class UniqueTest : public ::testing::Test {
 protected:
  // The list outlives each test, so entries left by an earlier one would break the exact
  // comparisons.
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueTest, FreesOnceAcrossMovesResetsAndRelease) {
  {
    Fake a(1);
    Fake b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), 1);
    Fake c(2);
    c = std::move(b);  // 2 is freed, 1 moves on
    EXPECT_EQ(closed, (std::vector<int>{2}));
    c = std::move(c);  // self-move keeps it
    EXPECT_EQ(c.get(), 1);
    c.reset(3);  // frees 1
    EXPECT_EQ(closed, (std::vector<int>{2, 1}));
    Fake d(4);
    EXPECT_EQ(d.release(), 4);  // given up, never freed
    *c.put() = 5;               // put frees 3 first
    EXPECT_EQ(closed, (std::vector<int>{2, 1, 3}));
  }
  // Only `c` still owns something here, the 5 written through put; `a`, `b` and `d` are empty and
  // add nothing.
  EXPECT_EQ(closed, (std::vector<int>{2, 1, 3, 5}));
}

TEST(UniqueHandleTest, ClosesARealKernelHandle) {
  HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(raw, nullptr);
  HANDLE copy = nullptr;
  // The duplicate is a separate handle to the same event, so it must stay valid when the owner
  // closes `raw`.
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), raw, ::GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
  { tizmo_test::UniqueHandle owner(raw); }
  DWORD flags = 0;
  // Asked straight after the scope ends, because Windows may give the same value to the next
  // handle opened.
  EXPECT_FALSE(::GetHandleInformation(raw, &flags));  // closed by the owner
  EXPECT_TRUE(::GetHandleInformation(copy, &flags));
  ::CloseHandle(copy);
}

TEST(UniqueHandleTest, EachOwnerIsEmptyWhereItsCallFails) {
  // CreateFileW and FindFirstFileW fail with INVALID_HANDLE_VALUE, not null.
  EXPECT_EQ(tizmo_test::UniqueFile().get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(tizmo_test::UniqueFind().get(), INVALID_HANDLE_VALUE);
  tizmo_test::UniqueFile file(::CreateFileW(L"C:\\tizmo\\no such file", GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(file);
  WIN32_FIND_DATAW entry;
  tizmo_test::UniqueFind find(::FindFirstFileW(L"C:\\tizmo\\no such folder\\*", &entry));
  EXPECT_FALSE(find);
  EXPECT_FALSE(tizmo_test::UniqueHook());
}

LRESULT CALLBACK PassOn(int code, WPARAM wparam, LPARAM lparam) {
  return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(UniqueHandleTest, FreesAFileHandleAndAHook) {
  wchar_t path[MAX_PATH];
  // The running executable is a file sure to exist.
  ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  HANDLE rawFile = nullptr;
  {
    tizmo_test::UniqueFile file(
        ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    rawFile = file.get();
  }
  DWORD flags = 0;
  EXPECT_FALSE(::GetHandleInformation(rawFile, &flags));

  HHOOK rawHook = nullptr;
  {
    // The hook covers this thread only and its procedure is in this process, so no module handle
    // is needed.
    tizmo_test::UniqueHook hook(
        ::SetWindowsHookExW(WH_GETMESSAGE, PassOn, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(hook);
    rawHook = hook.get();
  }
  EXPECT_FALSE(::UnhookWindowsHookEx(rawHook));  // already unhooked by its owner
}

// Lives on the stack, so Release only counts and must not delete.
struct CountingUnknown : IUnknown {
  int refs = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
};

TEST(ComPtrTest, ReleasesTheReferenceItHoldsOnce) {
  CountingUnknown object;
  {
    tizmo_test::ComPtr<IUnknown> a;
    *a.put() = &object;  // as a factory hands out its reference
    tizmo_test::ComPtr<IUnknown> b(std::move(a));
    EXPECT_FALSE(a);
    // A reference added by the move and not given back would show 2 here.
    EXPECT_EQ(object.refs, 1);
  }
  // A second Release, from the emptied `a`, would make this -1.
  EXPECT_EQ(object.refs, 0);
}

}  // namespace
