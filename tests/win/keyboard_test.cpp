// The main window with the keyboard alone: where the focus goes when the state changes.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/win/keyboard_fixture.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"
#include "ui/clock.h"

namespace {

using tizmo_test::KeyboardTest;
using tizmo_test::MainWindowTest;
using tizmo_test::Press;
using tizmo_test::Pump;
using tizmo_test::WindowText;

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
         t.Estado().Habilitar(10.0 / 24, 11.0 / 24);
         t.SetNow(t.form_->Button1.Enabled() ? 10.5 / 24 : 12.0 / 24);
         t.Look();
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
  Estado().Activar();
  Settle();
  EXPECT_EQ(::GetFocus(), f.Handle());
  Estado().Desactivar();
  EXPECT_EQ(::GetFocus(), f.Handle());
}

// The help window, looked for and closed with Esc from inside its modal loop, as a user does.
struct HelpSeen {
  HWND help = nullptr;
  bool mainEnabled = true;
};
HelpSeen* g_help = nullptr;

void CALLBACK EscOnHelp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  g_help->help = tizmo_test::FindShownWindow(L"Ayuda del Tizmo vorneo");
  if (!g_help->help) return;
  g_help->mainEnabled = ::IsWindowEnabled(FDaruzar->Handle()) != FALSE;
  // The key goes where the system would send it: the focused window, else the active one.
  HWND focus = ::GetFocus();
  const bool toFocus = focus && ::GetAncestor(focus, GA_ROOT) == g_help->help;
  ::PostMessageW(toFocus ? focus : g_help->help, toFocus ? WM_KEYDOWN : WM_SYSKEYDOWN, VK_ESCAPE,
                 0x00010001);
  ::PostMessageW(toFocus ? focus : g_help->help, toFocus ? WM_KEYUP : WM_SYSKEYUP, VK_ESCAPE,
                 0xC0010001);
}

TEST_F(KeyboardTest, F1OpensTheHelpAndItsEscClosesItLeavingTheStateAlone) {
  // F1 on each control that can have the focus, and on the window itself; in both states.
  struct Case {
    const char* name;
    bool active;
    std::function<HWND(TFDaruzar&)> focus;
  } cases[] = {
      {"Activar", false, [](TFDaruzar& f) { return f.Button1.Handle(); }},
      {"Desactivar", true, [](TFDaruzar& f) { return f.Button2.Handle(); }},
      {"the window", true, [](TFDaruzar& f) { return f.Handle(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = Open();
    FDaruzar = &f;
    if (c.active) Click(f.Button1);
    ::SetFocus(c.focus(f));
    HelpSeen seen;
    g_help = &seen;
    ASSERT_NE(::SetTimer(nullptr, 0, 50, &EscOnHelp), 0u);
    {
      tizmo_test::ModalGuard guard(seen.help, "Esc left the help window up");
      Press(VK_F1);  // returns when the help window has gone
    }
    g_help = nullptr;
    ASSERT_NE(seen.help, nullptr) << "F1 showed no help window";
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_FALSE(::IsWindow(seen.help)) << "Esc closed and freed it";
    Pump();
    Settle();
    ExpectState(c.active);  // the main window's Esc did not run
    EXPECT_EQ(::GetFocus(), c.focus(f)) << "the focus is back where it was";
    FDaruzar = nullptr;
    form_.reset();
  }
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButton) {
  TFDaruzar& f = Open();
  f.Button1.SetFocus();
  Press(VK_RETURN);
  Settle();
  ExpectState(true);
  EXPECT_EQ(FocusText(), L"Desactivar");
  Press(VK_RETURN);
  ExpectState(false);
  EXPECT_EQ(FocusText(), L"Activar");
}

// Where Tab takes the focus, from a start, until it comes round again.
std::vector<std::wstring> TabRound(HWND start) {
  ::SetFocus(start);
  std::vector<std::wstring> seen{WindowText(start)};
  for (int i = 0; i < 8; ++i) {
    Press(VK_TAB);
    if (::GetFocus() == start) return seen;
    seen.push_back(WindowText(::GetFocus()));
  }
  return seen;  // never came round
}

TEST_F(KeyboardTest, TabGoesRoundTheButtonThatIsEnabledTheMascotAndTheHelpIcon) {
  struct Case {
    bool active;
    std::vector<std::wstring> order;
  } cases[] = {
      {false, {L"Activar", L"Horario", L"Ayuda"}},
      {true, {L"Desactivar", L"Horario", L"Ayuda"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    TFDaruzar& f = Open();
    if (c.active) Click(f.Button1);
    EXPECT_EQ(TabRound(c.active ? f.Button2.Handle() : f.Button1.Handle()), c.order);
    form_.reset();
  }
}

TEST_F(KeyboardTest, TheMascotAndTheHelpIconAreButtonsNamedByTheirText) {
  TFDaruzar& f = Open();
  for (auto [button, name] : {std::pair{&f.Image1, L"Horario"}, std::pair{&f.Image4, L"Ayuda"}}) {
    HWND hwnd = button->Handle();
    EXPECT_EQ(WindowText(hwnd), name);
    wchar_t cls[32] = {};
    ::GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"Button");
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW);
  }
}

TEST_F(KeyboardTest, EnterOrSpaceOnTheMascotOpensTheSchedulePanelAMouseClickDoesNot) {
  for (WPARAM key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    TFDaruzar& f = Open();
    f.Image1.SetFocus();
    Press(key);
    EXPECT_TRUE(f.MarcoOpciones().Visible());
    EXPECT_TRUE(::IsWindowVisible(f.MarcoOpciones().Handle()));
    form_.reset();
  }
  // A single click of the mouse leaves the panel hidden and the focus where it was; the
  // double-click opens it.
  TFDaruzar& f = Open();
  f.Button1.SetFocus();
  HWND mascot = f.Image1.Handle();
  ::SendMessageW(mascot, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  ::SendMessageW(mascot, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_FALSE(f.MarcoOpciones().Visible());
  EXPECT_EQ(FocusText(), L"Activar");
  ::SendMessageW(mascot, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
  ::SendMessageW(mascot, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_TRUE(f.MarcoOpciones().Visible());
}

TEST_F(KeyboardTest, EnterOrSpaceOnTheHelpIconOpensTheHelp) {
  for (WPARAM key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    TFDaruzar& f = Open();
    FDaruzar = &f;
    f.Image4.SetFocus();
    HelpSeen seen;
    g_help = &seen;
    ASSERT_NE(::SetTimer(nullptr, 0, 50, &EscOnHelp), 0u);
    {
      tizmo_test::ModalGuard guard(seen.help, "Esc left the help window up");
      Press(key);
    }
    g_help = nullptr;
    EXPECT_NE(seen.help, nullptr) << "no help window";
    EXPECT_FALSE(::IsWindow(seen.help));
    Pump();
    EXPECT_EQ(FocusText(), L"Ayuda") << "the focus is back on the icon";
    ExpectState(false);
    FDaruzar = nullptr;
    form_.reset();
  }
}

TEST_F(KeyboardTest, TheShownPanelKeepsTheKeyboardInsideAndGivesTheFocusBackWhenHidden) {
  // The panel opened by the keyboard, then closed by each of its buttons, by Space and by Enter.
  struct Case {
    const char* name;
    ui::Button& (*button)(TFOpciones&);
    WPARAM key;
  } cases[] = {
      {"Habilitar by Space", [](TFOpciones& o) -> ui::Button& { return o.BHabilitar; }, VK_SPACE},
      {"Deshabilitar by Enter", [](TFOpciones& o) -> ui::Button& { return o.BDeshabilitar; },
       VK_RETURN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = Open();
    TFOpciones& o = f.MarcoOpciones();
    f.Image1.SetFocus();
    Press(VK_SPACE);
    ASSERT_TRUE(o.Visible());
    EXPECT_EQ(::GetFocus(), o.TimePicker1.Handle());
    // Tab goes round the panel's controls only: what the panel covers takes no focus.
    std::vector<HWND> round;
    for (int i = 0; i < 11; ++i) {
      Press(VK_TAB);
      round.push_back(::GetFocus());
    }
    std::vector<HWND> expected{o.TimePicker2.Handle()};
    for (ui::CheckBox* dia : o.Dias()) expected.push_back(dia->Handle());
    expected.insert(expected.end(),
                    {o.BHabilitar.Handle(), o.BDeshabilitar.Handle(), o.TimePicker1.Handle()});
    EXPECT_EQ(round, expected);
    c.button(o).SetFocus();
    Press(c.key);
    EXPECT_FALSE(o.Visible());
    EXPECT_EQ(Estado().HorarioVigente().habilitado, c.key == VK_SPACE);
    EXPECT_EQ(FocusText(), L"Horario") << "back on the mascot that opened it";
    EXPECT_EQ(TabRound(f.Image1.Handle()),
              (std::vector<std::wstring>{L"Horario", L"Ayuda", L"Activar"}));
    form_.reset();
  }
}

TEST_F(KeyboardTest, APanelOpenedByTheMouseTakesTheFocusFromWhatItCoversAndTabEntersIt) {
  TFDaruzar& f = Open();
  TFOpciones& o = f.MarcoOpciones();
  f.Button1.SetFocus();
  f.Image1DblClick(f.Image1);
  ASSERT_TRUE(o.Visible());
  EXPECT_EQ(::GetFocus(), o.Handle()) << "the panel itself: no picker lights up for a mouse user";
  Press(VK_TAB);
  EXPECT_EQ(::GetFocus(), o.TimePicker1.Handle());
  o.BDeshabilitar.SetFocus();
  ::SendMessageW(o.BDeshabilitar.Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(o.Visible());
  EXPECT_EQ(FocusText(), L"Activar");
}

}  // namespace
