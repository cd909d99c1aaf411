// Where a system lacks the newer functions, the classic calls stand in. This program links a
// look-up of its own in place of the program's GetProcAddress, one that finds nothing: it runs as
// on Windows 7.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "base/system_dlls.h"
#include "base/system_function.h"
#include "engine/win32_power.h"
#include "forms/UAyuda.h"
#include "tests/win/support.h"
#include "ui/dpi.h"
#include "ui/ui.h"

namespace {
std::set<std::string> g_asked;  // the functions the program looked for
}  // namespace

// An older Windows: none of the newer functions is there.
FARPROC base::FindSystemFunction(HMODULE, const char* name) noexcept {
  g_asked.insert(name);
  return nullptr;
}

namespace {

class OlderSystem : public ::testing::Test {
 protected:
  void SetUp() override { g_asked.clear(); }
};

UINT ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

TEST_F(OlderSystem, TheClassicCallsStandIn) {
  const UINT dpi = ui::SystemDpi();
  EXPECT_EQ(dpi, ScreenDpi());
  EXPECT_EQ(dpi, ::GetDpiForSystem());  // the same figure the newer call gives

  TFAyuda ayuda(&tizmo_test::App());
  EXPECT_EQ(ui::WindowDpi(ayuda.Handle()), dpi);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT classic{0, 0, 200, 100}, ours = classic;
  ASSERT_TRUE(::AdjustWindowRectEx(&classic, style, FALSE, WS_EX_CONTROLPARENT));
  ui::AdjustWindowRectForDpi(ours, style, WS_EX_CONTROLPARENT, dpi);
  EXPECT_TRUE(::EqualRect(&ours, &classic));
  EXPECT_EQ(ui::SystemMetricForDpi(SM_CXSMICON, dpi), ::GetSystemMetrics(SM_CXSMICON));
  EXPECT_FALSE(ui::RequestPerMonitorAwareness());
  EXPECT_FALSE(base::LoadSystemDllsFromSystem32Only());

  // Every one of them was asked for, and none was there: the fallbacks above really ran.
  EXPECT_EQ(g_asked,
            (std::set<std::string>{"AdjustWindowRectExForDpi", "GetDpiForSystem", "GetDpiForWindow",
                                   "GetSystemMetricsForDpi", "SetDefaultDllDirectories",
                                   "SetProcessDpiAwarenessContext"}));
}

TEST_F(OlderSystem, AFormStillGetsItsDesignedClientSize) {
  TFAyuda ayuda(&tizmo_test::App());
  ayuda.Show();
  RECT client;
  ::GetClientRect(ayuda.Handle(), &client);
  EXPECT_EQ(client.right, ui::Scale(226, ui::SystemDpi()));
  EXPECT_EQ(client.bottom, ui::Scale(212, ui::SystemDpi()));
  EXPECT_TRUE(g_asked.count("GetDpiForWindow"));
}

// Before Windows 7 there are no power requests: the execution state holds the system alone.
TEST_F(OlderSystem, WithoutPowerRequestsTheExecutionStateHolds) {
  const engine::PowerCalls calls = engine::PowerCalls::System();
  EXPECT_EQ(calls.createRequest, nullptr);
  EXPECT_EQ(g_asked,
            (std::set<std::string>{"PowerClearRequest", "PowerCreateRequest", "PowerSetRequest"}));
  constexpr EXECUTION_STATE kHeld = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;
  engine::PowerHold hold(calls);
  hold.Hold(L"Tizmo activo");
  EXPECT_TRUE(hold.Held());
  EXPECT_FALSE(hold.ByRequest());
  // The thread's state, as the next call's answer says it: held, then let go.
  EXPECT_EQ(::SetThreadExecutionState(kHeld), kHeld);
  hold.Release();
  EXPECT_EQ(::SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS);
}

}  // namespace
