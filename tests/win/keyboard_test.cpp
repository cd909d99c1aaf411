// The main window with the keyboard alone: where the focus goes when the state changes.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"
#include "ui/clock.h"

namespace {

using tizmo_test::MainWindowTest;
using tizmo_test::Pump;
using tizmo_test::WindowText;

// A key pressed and released on the window that has the focus, through the program's own loop.
void Press(WPARAM vk) {
  HWND focus = ::GetFocus();
  ASSERT_TRUE(focus);
  const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  ::PostMessageW(focus, WM_KEYDOWN, vk, 1 | (scan << 16));
  ::PostMessageW(focus, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
  Pump();
}

class KeyboardTest : public MainWindowTest {
 public:
  void TearDown() override {
    MainWindowTest::TearDown();
    if (previousClock_) ui::SetTimeSource(std::move(previousClock_));
  }
  // The clock the schedule check reads, from now on.
  void SetNow(double now) {
    ui::TimeSource previous = ui::SetTimeSource([now] { return now; });
    if (!previousClock_) previousClock_ = std::move(previous);
  }
  std::wstring FocusText() { return WindowText(::GetFocus()); }

 private:
  ui::TimeSource previousClock_;
};

TEST_F(KeyboardTest, TheFocusMovesToTheButtonThatIsEnabledNow) {
  // Each way the state changes, from a focused "Activar" and back from a focused "Desactivar".
  struct Case {
    const char* name;
    std::function<void(KeyboardTest&, ui::Button& focused)> change;
  } cases[] = {
      {"click",
       [](KeyboardTest& t, ui::Button& b) {
         ::SendMessageW(b.Handle(), BM_CLICK, 0, 0);
         t.Settle();
       }},
      {"Space",
       [](KeyboardTest& t, ui::Button&) {
         Press(VK_SPACE);
         t.Settle();
       }},
      {"schedule check",
       [](KeyboardTest& t, ui::Button&) {
         // The window 10:00-11:00 is in force; the clock stands inside it, then outside.
         TFOpciones& o = *t.form_->FMarcoOpciones;
         o.FDesde = 10.0 / 24;
         o.FHasta = 11.0 / 24;
         o.FHabilitado = true;
         t.SetNow(t.form_->Button1.Enabled() ? 10.5 / 24 : 12.0 / 24);
         t.form_->Timer1Timer(t.form_->Timer1);
         t.Settle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = Open();
    f.Button1.SetFocus();
    ASSERT_EQ(FocusText(), L"Activar");
    c.change(*this, f.Button1);
    ExpectState(true);
    EXPECT_EQ(FocusText(), L"Desactivar");
    c.change(*this, f.Button2);
    ExpectState(false);
    EXPECT_EQ(FocusText(), L"Activar");
    form_.reset();
  }
}

TEST_F(KeyboardTest, AStateChangeLeavesTheFocusAloneWhereTheButtonsDoNotHaveIt) {
  TFDaruzar& f = Open();
  ::SetFocus(f.Handle());
  f.Activar();
  Settle();
  EXPECT_EQ(::GetFocus(), f.Handle());
  f.Desactivar();
  EXPECT_EQ(::GetFocus(), f.Handle());
}

}  // namespace
