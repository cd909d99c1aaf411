// The newer system functions are looked up at run time and used where they exist (the older
// systems' fallbacks are tested in a program of their own, older_system_test.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include "forms/UAyuda.h"
#include "tests/win/support.h"
#include "ui/dpi.h"
#include "ui/ui.h"

namespace {

TEST(NewerSystem, TheNewerFunctionsAreUsedWhereTheyExist) {
  TFAyuda ayuda(&tizmo_test::App());
  EXPECT_EQ(ui::SystemDpi(), ::GetDpiForSystem());
  EXPECT_EQ(ui::WindowDpi(ayuda.Handle()), ::GetDpiForWindow(ayuda.Handle()));
  const UINT dpi = 2 * ui::kDesignDpi;  // another DPI than the system's: only the newer call knows
  EXPECT_EQ(ui::SystemMetricForDpi(SM_CXSMICON, dpi), ::GetSystemMetricsForDpi(SM_CXSMICON, dpi));
  RECT expected{0, 0, 200, 100}, ours = expected;
  ASSERT_TRUE(::AdjustWindowRectExForDpi(&expected, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi));
  ui::AdjustWindowRectForDpi(ours, WS_OVERLAPPEDWINDOW, 0, dpi);
  EXPECT_TRUE(::EqualRect(&ours, &expected));
}

}  // namespace
