// One key press is one action, and a key reaches only the control it is meant for: a held Enter,
// and Esc inside the shown schedule panel.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/win/keyboard_fixture.h"
#include "tests/win/support.h"

namespace {

using tizmo_test::KeyboardTest;
using tizmo_test::Press;
using tizmo_test::Pump;

// Enter held down: its first press, then the auto-repeats (WM_KEYDOWN with bit 30 set, "the key
// was already down"), each to whatever has the focus by then, then the release.
void HoldEnter(int repeats) {
  const UINT scan = ::MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
  for (int i = 0; i <= repeats; ++i) {
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1 | (scan << 16) | (i ? 0x40000000u : 0));
    Pump();
  }
  ::PostMessageW(::GetFocus(), WM_KEYUP, VK_RETURN, 1 | (scan << 16) | 0xC0000000u);
  Pump();
}

TEST_F(KeyboardTest, AHeldEnterPressesTheFocusedButtonOnce) {
  // Nine repeats: ten presses would leave the program where it started.
  struct Case {
    const char* name;
    std::function<void(TFDaruzar&)> focus;
    bool active;
    bool panelShown;
    bool scheduleInForce;
    std::wstring focusAfter;
  } cases[] = {
      {"Activar", [](TFDaruzar& f) { f.Button1.SetFocus(); }, true, false, false, L"Desactivar"},
      {"the mascot", [](TFDaruzar& f) { f.Image1.SetFocus(); }, false, true, false, L""},
      {"Habilitar",
       [](TFDaruzar& f) {
         f.Image1.SetFocus();
         Press(VK_SPACE);
         f.MarcoOpciones().BHabilitar.SetFocus();
       },
       false, false, true, L"Horario"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = Open();
    c.focus(f);
    HoldEnter(9);
    Settle();
    ExpectState(c.active);
    EXPECT_EQ(f.MarcoOpciones().Visible(), c.panelShown);
    EXPECT_EQ(Estado().HorarioVigente().habilitado, c.scheduleInForce);
    if (c.panelShown) {
      EXPECT_EQ(::GetFocus(), f.MarcoOpciones().TimePicker1.Handle());
    } else {
      EXPECT_EQ(FocusText(), c.focusAfter);
    }
    form_.reset();
  }
}

TEST_F(KeyboardTest, EscInsideTheShownPanelChangesNothing) {
  // The program is active and a schedule holds it so; the panel is up, opened by the keyboard or
  // by the mouse, with the focus in each of its places.
  struct Case {
    const char* name;
    bool byKeyboard;
    std::function<HWND(TFOpciones&)> focus;  // nullptr: no control has the focus
  } cases[] = {
      {"the first picker", true, [](TFOpciones& o) { return o.TimePicker1.Handle(); }},
      {"Habilitar", true, [](TFOpciones& o) { return o.BHabilitar.Handle(); }},
      {"the panel itself", false, [](TFOpciones& o) { return o.Handle(); }},
      {"no focus", false, [](TFOpciones&) { return HWND{}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = Open();
    TFOpciones& o = f.MarcoOpciones();
    Estado().Habilitar(10.0 / 24, 11.0 / 24);
    SetNow(10.5 / 24);
    Look();
    Settle();
    ExpectState(true);
    if (c.byKeyboard) {
      f.Image1.SetFocus();
      Press(VK_RETURN);
    } else {
      f.Image1DblClick(f.Image1);
    }
    ASSERT_TRUE(o.Visible());
    HWND focus = c.focus(o);
    ::SetFocus(focus);
    if (focus) {
      Press(VK_ESCAPE);
    } else {
      // With no focus the system sends keys to the active window as system keys.
      ::PostMessageW(f.Handle(), WM_SYSKEYDOWN, VK_ESCAPE, 0x00010001);
      ::PostMessageW(f.Handle(), WM_SYSKEYUP, VK_ESCAPE, 0xC0010001);
      Pump();
    }
    Settle();
    ExpectState(true);
    EXPECT_TRUE(Estado().HorarioVigente().habilitado) << "the schedule stays in force";
    EXPECT_TRUE(o.Visible()) << "the panel closes only through its own buttons";
    EXPECT_EQ(::GetFocus(), focus) << "the focus stays where it was";
    form_.reset();
  }
}

}  // namespace
