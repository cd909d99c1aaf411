// "Activar mientras se ejecute": the programs listed, named and reached by Tab, the selection moved
// by the arrows and the first letters, and the choice handed on as an order once the window has
// closed (this once, or standing with "Siempre que se ejecute"); Esc and "Cancelar" hand on
// nothing. "Programas": the owner's list, "Quitar" taking the selected one off and showing the
// owner's list again, and the window with none.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "command/orden.h"
#include "forms/UMientras.h"
#include "forms/UProgramas.h"
#include "tests/win/keyboard_fixture.h"
#include "tests/win/support.h"
#include "ui/dpi.h"

namespace command {
// What a failure prints of an order.
void PrintTo(const Orden& o, std::ostream* out) {
  *out << "{accion " << static_cast<int>(o.accion) << ", " << testing::PrintToString(o.nombre)
       << "}";
}
}  // namespace command

namespace {

using command::Accion;
using command::Orden;
using tizmo_test::Press;
using tizmo_test::Pump;
using tizmo_test::WindowText;

// The list's rows as the control holds them, each a text for each of `columns` columns.
std::vector<std::vector<std::wstring>> Rows(HWND list, int columns) {
  std::vector<std::vector<std::wstring>> rows;
  const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::vector<std::wstring> row;
    for (int c = 0; c < columns; ++c) {
      wchar_t text[256] = {};
      LVITEMW item{};
      item.iSubItem = c;
      item.pszText = text;
      item.cchTextMax = 256;
      ::SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
      row.push_back(text);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::wstring> Headers(HWND list) {
  std::vector<std::wstring> headers;
  for (int c = 0;; ++c) {
    wchar_t text[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    if (!::SendMessageW(list, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&column))) break;
    headers.push_back(text);
  }
  return headers;
}

// The row the control has selected, and the one with its focus mark.
int SelectedRow(HWND list) {
  return static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}
int FocusedRow(HWND list) {
  return static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// What the list does at a click beside its rows: no row selected.
void ClearSelection(HWND list) {
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  Pump();
}

// A double click of the left button on row `row`, as the mouse gives it once the row is selected.
void DoubleClickRow(HWND list, int row) {
  RECT r{};
  r.left = LVIR_BOUNDS;
  ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r)));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ::PostMessageW(list, WM_LBUTTONUP, 0, at);
  Pump();
}

// The text of each window Tab reaches, in turn, from the one with the focus.
std::vector<std::wstring> TabRound(int presses) {
  std::vector<std::wstring> round;
  for (int i = 0; i < presses; ++i) {
    Press(VK_TAB);
    round.push_back(WindowText(::GetFocus()));
  }
  return round;
}

const std::vector<TFMientras::Programa> kRunning = {{L"alfa.exe", L"Documento - Editor"},
                                                    {L"beta.exe", L"Copia de seguridad"},
                                                    {L"bravo.exe", L"Grabación"},
                                                    {L"zeta.exe", L"Compilación"}};

// Runs what a test does in a window from inside its modal display (a thread timer of the display's
// loop); the display must end within 3 s.
std::function<void()> g_inside;
void CALLBACK RunInside(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  std::function<void()> act = std::move(g_inside);
  g_inside = nullptr;
  if (act) act();
}

class PickerTest : public testing::Test {
 protected:
  std::unique_ptr<TFMientras> Make(std::vector<TFMientras::Programa> programas) {
    auto w = std::make_unique<TFMientras>(
        &tizmo_test::App(), std::move(programas), [this](const Orden& o) {
          orders_.push_back(o);
          shownAtOrder_ = shownAtOrder_ || (window_ && ::IsWindowVisible(window_));
        });
    window_ = w->Handle();
    return w;
  }
  // Shows `w` as the program does, runs `act` in it, and returns once it has closed.
  void Choose(TFMientras& w, std::function<void()> act) {
    g_inside = std::move(act);
    ASSERT_NE(::SetTimer(nullptr, 0, 10, &RunInside), 0u);
    const HWND window = w.Handle();
    tizmo_test::ModalGuard guard(window, "the window stayed up");
    w.Elegir();
  }

  HWND window_ = nullptr;
  std::vector<Orden> orders_;
  bool shownAtOrder_ = false;
};

TEST_F(PickerTest, TheProgramsAreListedNamedForScreenReadersAndReachedByTab) {
  std::unique_ptr<TFMientras> w = Make(kRunning);
  w->Show();
  Pump();
  HWND list = w->ListView1.Handle();
  EXPECT_EQ(WindowText(w->Handle()), L"Activar mientras se ejecute");
  wchar_t cls[64] = {};
  ::GetClassNameW(list, cls, 64);
  EXPECT_STREQ(cls, WC_LISTVIEWW);
  EXPECT_EQ(WindowText(list), L"Programas en ejecución") << "its name";
  EXPECT_EQ(::GetWindow(list, GW_HWNDPREV), w->Label1.Handle()) << "the label just before it";
  EXPECT_EQ(WindowText(w->Label1.Handle()), L"Programas en ejecución:");
  EXPECT_EQ(Headers(list), (std::vector<std::wstring>{L"Programa", L"Ventana"}));
  EXPECT_EQ(Rows(list, 2),
            (std::vector<std::vector<std::wstring>>{{L"alfa.exe", L"Documento - Editor"},
                                                    {L"beta.exe", L"Copia de seguridad"},
                                                    {L"bravo.exe", L"Grabación"},
                                                    {L"zeta.exe", L"Compilación"}}));
  EXPECT_FALSE(::GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL) << "the columns fit the list";
  // At once: the list has the focus and the first row, and "Aceptar" would take it.
  EXPECT_EQ(::GetFocus(), list);
  EXPECT_EQ(SelectedRow(list), 0);
  EXPECT_EQ(FocusedRow(list), 0);
  EXPECT_TRUE(::IsWindowEnabled(w->BAceptar.Handle()));
  EXPECT_FALSE(w->CheckBox1.Checked());
  EXPECT_EQ(TabRound(4), (std::vector<std::wstring>{L"Siempre que se ejecute", L"Aceptar",
                                                    L"Cancelar", L"Programas en ejecución"}));
}

TEST_F(PickerTest, TheColumnsFollowAChangeOfDpiAndFillTheListWithoutAHorizontalScrollBar) {
  std::unique_ptr<TFMientras> w = Make(kRunning);
  w->Show();
  Pump();
  HWND list = w->ListView1.Handle();
  for (UINT dpi : {144u, 96u}) {
    SCOPED_TRACE(dpi);
    // As the system does: it asks for the size at the new DPI, then suggests it.
    SIZE size{};
    ASSERT_TRUE(
        ::SendMessageW(w->Handle(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)));
    RECT suggested;
    ::GetWindowRect(w->Handle(), &suggested);
    suggested.right = suggested.left + size.cx;
    suggested.bottom = suggested.top + size.cy;
    ::SendMessageW(w->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    const int name = static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const int title = static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    EXPECT_EQ(name, ui::Scale(140, dpi));
    // The title's column takes the rest, leaving room for the scroll bar more rows would bring.
    RECT client{};
    ::GetClientRect(list, &client);
    EXPECT_EQ(name + title, client.right - ui::SystemMetricForDpi(SM_CXVSCROLL, dpi));
    EXPECT_FALSE(::GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL);
  }
}

TEST_F(PickerTest, TheArrowsAndTheFirstLettersMoveTheSelection) {
  const struct {
    const char* name;
    std::vector<WPARAM> keys;
    int row;
  } cases[] = {
      {"z", {'Z'}, 3},
      {"b: the first after the selected one", {'B'}, 1},
      {"Down", {VK_DOWN}, 1},
      {"End", {VK_END}, 3},
      {"End, Home", {VK_END, VK_HOME}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TFMientras> w = Make(kRunning);
    w->Show();
    Pump();
    ASSERT_EQ(::GetFocus(), w->ListView1.Handle());
    for (WPARAM vk : c.keys) Press(vk);
    EXPECT_EQ(SelectedRow(w->ListView1.Handle()), c.row);
    EXPECT_EQ(w->ListView1.Selected(), c.row);
    EXPECT_TRUE(::IsWindowEnabled(w->BAceptar.Handle()));
    EXPECT_TRUE(w->Visible()) << "a key of the list is the list's alone";
  }
  // A click beside the rows leaves none selected: "Aceptar" waits until a row is chosen again.
  std::unique_ptr<TFMientras> w = Make(kRunning);
  w->Show();
  Pump();
  ClearSelection(w->ListView1.Handle());
  EXPECT_EQ(w->ListView1.Selected(), -1);
  EXPECT_FALSE(::IsWindowEnabled(w->BAceptar.Handle()));
  Press('Z');
  EXPECT_EQ(w->ListView1.Selected(), 3);
  EXPECT_TRUE(::IsWindowEnabled(w->BAceptar.Handle()));
}

TEST_F(PickerTest, TheChoiceIsHandedOnOnceTheWindowHasClosedAndCancellingHandsOnNothing) {
  const Orden alfaOnce{.accion = Accion::Mientras, .nombre = L"alfa.exe"};
  const Orden alfaAlways{.accion = Accion::Vigilar, .nombre = L"alfa.exe"};
  const struct Case {
    const char* name;
    std::function<void(TFMientras&)> act;
    std::vector<Orden> orders;
  } cases[] = {
      {"Enter at once: the first, this once", [](TFMientras&) { Press(VK_RETURN); }, {alfaOnce}},
      {"z, Enter",
       [](TFMientras&) {
         Press('Z');
         Press(VK_RETURN);
       },
       {{.accion = Accion::Mientras, .nombre = L"zeta.exe"}}},
      {"Siempre que se ejecute (Tab, Space), Enter: standing",
       [](TFMientras& w) {
         Press(VK_TAB);
         Press(VK_SPACE);
         EXPECT_TRUE(w.CheckBox1.Checked());
         Press(VK_RETURN);
       },
       {alfaAlways}},
      {"Siempre que se ejecute, then Space on Aceptar",
       [](TFMientras&) {
         Press(VK_TAB);
         Press(VK_SPACE);
         Press(VK_TAB);
         Press(VK_SPACE);
       },
       {alfaAlways}},
      {"checked and cleared again: this once",
       [](TFMientras&) {
         Press(VK_TAB);
         Press(VK_SPACE);
         Press(VK_SPACE);
         Press(VK_RETURN);
       },
       {alfaOnce}},
      {"a double click on a row",
       [](TFMientras& w) {
         Press(VK_DOWN);
         DoubleClickRow(w.ListView1.Handle(), 1);
       },
       {{.accion = Accion::Mientras, .nombre = L"beta.exe"}}},
      {"Esc", [](TFMientras&) { Press(VK_ESCAPE); }, {}},
      {"a choice made, then Cancelar",
       [](TFMientras&) {
         Press('Z');
         Press(VK_TAB);
         Press(VK_SPACE);
         Press(VK_TAB);
         Press(VK_TAB);
         ASSERT_EQ(WindowText(::GetFocus()), L"Cancelar");
         Press(VK_SPACE);
       },
       {}},
      {"none selected: Enter takes nothing, then Esc",
       [](TFMientras& w) {
         ClearSelection(w.ListView1.Handle());
         Press(VK_RETURN);
         EXPECT_TRUE(w.Visible()) << "Enter with nothing to take";
         Press(VK_ESCAPE);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orders_.clear();
    shownAtOrder_ = false;
    std::unique_ptr<TFMientras> w = Make(kRunning);
    TFMientras& window = *w;
    Choose(window, [&window, &c] { c.act(window); });
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(orders_, c.orders);
    EXPECT_FALSE(shownAtOrder_) << "handed on while the window was up";
  }
}

TEST_F(PickerTest, WithNothingRunningTheWindowSaysSoAndTakesNothing) {
  std::unique_ptr<TFMientras> w = Make({});
  TFMientras& window = *w;
  Choose(window, [&window] {
    EXPECT_FALSE(::IsWindowVisible(window.ListView1.Handle()));
    EXPECT_TRUE(::IsWindowVisible(window.Label2.Handle()));
    EXPECT_EQ(WindowText(window.Label2.Handle()),
              L"No se está ejecutando ningún programa con ventana propia.");
    EXPECT_FALSE(::IsWindowEnabled(window.BAceptar.Handle()));
    EXPECT_EQ(::GetFocus(), window.CheckBox1.Handle());
    Press(VK_RETURN);
    EXPECT_TRUE(window.Visible());
    Press(VK_ESCAPE);
  });
  EXPECT_FALSE(window.Visible());
  EXPECT_TRUE(orders_.empty());
}

// The owner of the programs' list, as the program's state is: "Quitar"'s order takes the name off,
// unless `keep` (as an owner that no longer had it would leave its list as it is).
struct Owner {
  std::vector<std::wstring> names;
  bool keep = false;
  std::vector<Orden> orders{};

  TFProgramas::Lista Lista() {
    return [this] { return names; };
  }
  command::Ordenar Ordenar() {
    return [this](const Orden& o) {
      orders.push_back(o);
      if (o.accion == Accion::Olvidar && !keep) std::erase(names, o.nombre);
    };
  }
};

std::unique_ptr<TFProgramas> Show(Owner& owner) {
  auto w = std::make_unique<TFProgramas>(&tizmo_test::App(), owner.Lista(), owner.Ordenar());
  w->Show();
  Pump();
  return w;
}

std::vector<std::vector<std::wstring>> Column(std::vector<std::wstring> names) {
  std::vector<std::vector<std::wstring>> rows;
  for (std::wstring& n : names) rows.push_back({std::move(n)});
  return rows;
}

TEST(ProgramsTest, TheOwnersListIsShownAndQuitarTakesTheSelectedOneOff) {
  Owner owner{.names = {L"obs64.exe", L"build.exe", L"backup.exe"}};
  std::unique_ptr<TFProgramas> w = Show(owner);
  HWND list = w->ListView1.Handle();
  EXPECT_EQ(WindowText(w->Handle()), L"Programas");
  EXPECT_EQ(WindowText(list), L"Programas que mantienen activo a Tizmo") << "its name";
  EXPECT_EQ(::GetWindow(list, GW_HWNDPREV), w->Label1.Handle()) << "the label just before it";
  EXPECT_EQ(Headers(list), std::vector<std::wstring>{L"Programa"});
  EXPECT_EQ(Rows(list, 1), Column(owner.names));
  EXPECT_EQ(::GetFocus(), list);
  EXPECT_EQ(SelectedRow(list), 0);
  EXPECT_FALSE(::IsWindowVisible(w->Label2.Handle()));
  EXPECT_EQ(TabRound(3), (std::vector<std::wstring>{L"Quitar", L"Cerrar",
                                                    L"Programas que mantienen activo a Tizmo"}));

  // The second, then "Quitar": the owner's list again, the next one selected where it was.
  Press(VK_DOWN);
  Press(VK_TAB);
  ASSERT_EQ(WindowText(::GetFocus()), L"Quitar");
  Press(VK_SPACE);
  EXPECT_EQ(owner.orders,
            (std::vector<Orden>{{.accion = Accion::Olvidar, .nombre = L"build.exe"}}));
  EXPECT_EQ(Rows(list, 1), Column({L"obs64.exe", L"backup.exe"}));
  EXPECT_EQ(SelectedRow(list), 1);
  EXPECT_EQ(WindowText(::GetFocus()), L"Quitar") << "ready to take the next one off";
  // The last row taken off: the one before it is selected.
  Press(VK_SPACE);
  EXPECT_EQ(Rows(list, 1), Column({L"obs64.exe"}));
  EXPECT_EQ(SelectedRow(list), 0);
  // None left: the window says how one is added, "Quitar" can do nothing, the focus goes on.
  Press(VK_SPACE);
  EXPECT_EQ(owner.orders.size(), 3u);
  EXPECT_EQ(owner.orders.back(), (Orden{.accion = Accion::Olvidar, .nombre = L"obs64.exe"}));
  EXPECT_FALSE(::IsWindowVisible(list));
  EXPECT_TRUE(::IsWindowVisible(w->Label2.Handle()));
  EXPECT_EQ(WindowText(w->Label2.Handle()),
            L"Ninguno: elija uno con «Activar mientras se ejecute…».");
  EXPECT_FALSE(::IsWindowEnabled(w->BQuitar.Handle()));
  EXPECT_EQ(WindowText(::GetFocus()), L"Cerrar");
  Press(VK_RETURN);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(owner.orders.size(), 3u) << "Cerrar hands on nothing";
}

TEST(ProgramsTest, TheListShownIsTheOwnersAfterQuitarAsWell) {
  // An owner that keeps the name (it had it no longer, say): the window shows what the owner has,
  // not what it expected.
  Owner owner{.names = {L"obs64.exe"}, .keep = true};
  std::unique_ptr<TFProgramas> w = Show(owner);
  w->BQuitar.SetFocus();
  Press(VK_SPACE);
  EXPECT_EQ(owner.orders,
            (std::vector<Orden>{{.accion = Accion::Olvidar, .nombre = L"obs64.exe"}}));
  EXPECT_EQ(Rows(w->ListView1.Handle(), 1), Column({L"obs64.exe"}));
  EXPECT_TRUE(::IsWindowVisible(w->ListView1.Handle()));
  EXPECT_TRUE(::IsWindowEnabled(w->BQuitar.Handle()));
  // With no row selected "Quitar" waits for one.
  ClearSelection(w->ListView1.Handle());
  EXPECT_FALSE(::IsWindowEnabled(w->BQuitar.Handle()));
}

TEST(ProgramsTest, WithNoneTheWindowSaysHowOneIsAddedAndEnterOrEscClosesIt) {
  for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Esc");
    Owner owner;
    std::unique_ptr<TFProgramas> w = Show(owner);
    EXPECT_FALSE(::IsWindowVisible(w->ListView1.Handle()));
    EXPECT_TRUE(::IsWindowVisible(w->Label2.Handle()));
    EXPECT_FALSE(::IsWindowEnabled(w->BQuitar.Handle()));
    EXPECT_EQ(::GetFocus(), w->BCerrar.Handle());
    Press(key);
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(owner.orders.empty());
  }
}

}  // namespace
