// What a screen reader reads: every text the user sees is the text of a window of its own, in the
// window it is seen in, exactly.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "forms/UAyuda.h"
#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/win/main_window_fixture.h"

namespace {

using tizmo_test::MainWindowTest;

std::wstring FullText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

TEST_F(MainWindowTest, EveryTextIsTheTextOfAWindowInsideTheWindowShowingIt) {
  TFDaruzar& f = Open();
  TFOpciones& o = f.MarcoOpciones();
  o.Show();  // its controls' windows are made when it is first shown
  TFAyuda ayuda(&f);
  struct Case {
    HWND window;
    HWND top;  // the top-level window it is seen in
    std::wstring text;
  } cases[] = {
      {f.Panel1.Handle(), f.Handle(), L"Tizmo inactivo"},
      {f.Button1.Handle(), f.Handle(), L"Activar"},
      {f.Button2.Handle(), f.Handle(), L"Desactivar"},
      {o.Label1.Handle(), f.Handle(), L"Desde"},
      {o.Label2.Handle(), f.Handle(), L"Hasta"},
      {o.BHabilitar.Handle(), f.Handle(), L"Habilitar"},
      {o.BDeshabilitar.Handle(), f.Handle(), L"Deshabilitar"},
      {o.CheckBox1.Handle(), f.Handle(), L"lun"},
      {o.CheckBox2.Handle(), f.Handle(), L"mar"},
      {o.CheckBox3.Handle(), f.Handle(), L"mié"},
      {o.CheckBox4.Handle(), f.Handle(), L"jue"},
      {o.CheckBox5.Handle(), f.Handle(), L"vie"},
      {o.CheckBox6.Handle(), f.Handle(), L"sáb"},
      {o.CheckBox7.Handle(), f.Handle(), L"dom"},
      {o.Label3.Handle(), f.Handle(), L"Sin días marcados, Tizmo quedará inactivo."},
      {ayuda.Label1.Handle(), ayuda.Handle(), std::wstring(uayuda::kTextoAyuda)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    ASSERT_TRUE(::IsWindow(c.window));
    EXPECT_EQ(::GetAncestor(c.window, GA_ROOT), c.top);
    EXPECT_EQ(FullText(c.window), c.text);
  }
  // Labels are static texts (their role for a screen reader), which pass the mouse on.
  for (HWND label : {o.Label1.Handle(), o.Label2.Handle(), ayuda.Label1.Handle()}) {
    EXPECT_EQ(ClassOf(label), L"Static");
    EXPECT_EQ(::GetWindowLongPtrW(label, GWL_STYLE) & WS_TABSTOP, 0);
  }
  Estado().Activar();
  Settle();
  EXPECT_EQ(FullText(f.Panel1.Handle()), L"Tizmo activo");
}

}  // namespace
