// An activation for a while, from the icon's menu: the end shown on the caption and the tip, the
// end told by a notification, "Hasta las…" asking for the time.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <string>

#include "forms/Unit1.h"
#include "tests/win/support.h"
#include "tests/win/tray_fixture.h"
#include "ui/clock.h"
#include "ui/local_time.h"

namespace {

using namespace std::chrono_literals;
using tizmo_test::Pump;
using tizmo_test::PumpUntil;
using tizmo_test::TrayTest;
using tizmo_test::WindowText;
using ui::WallClock;

TEST_F(TrayTest, AWhileFromTheMenuShowsItsEndEverywhereAndItsEndIsNotified) {
  TFDaruzar& f = OpenWithTray();
  engine::KeepAwake& estado = Estado();
  estado.Habilitar(0.0, 0.5);  // a schedule in force, which the choice takes out of force

  const auto before = WallClock::now();
  Bandeja().Carry(shell::kDurante60);
  const auto after = WallClock::now();
  ASSERT_TRUE(estado.Activo());
  const engine::Limite limite = estado.LimiteActual();
  ASSERT_EQ(limite.tipo, engine::Limite::Tipo::Hora);
  EXPECT_GE(limite.fin, before + 1h);
  EXPECT_LE(limite.fin, after + 1h);
  // An hour from now may be tomorrow.
  const std::wstring caption =
      std::wstring(ui::OnALaterDay(limite.fin, after) ? L"Tizmo activo hasta mañana a las "
                                                      : L"Tizmo activo hasta las ") +
      ui::LocalHourMinute(limite.fin);
  EXPECT_EQ(WindowText(f.Panel1.Handle()), caption);
  EXPECT_EQ(log_->LastTip(), L"Tizmo Vorneo\n" + caption);
  EXPECT_FALSE(estado.HorarioVigente().habilitado);

  estado.ComprobarFin(limite.fin - 1ms);
  EXPECT_TRUE(estado.Activo());
  estado.ComprobarFin(limite.fin);
  EXPECT_FALSE(estado.Activo());
  EXPECT_EQ(WindowText(f.Panel1.Handle()), L"Tizmo inactivo");
  EXPECT_EQ(log_->LastTip(), L"Tizmo Vorneo\nTizmo inactivo");
  EXPECT_EQ(log_->Notifications(),
            std::vector<std::wstring>{L"Tizmo inactivo: Terminó el tiempo."});

  // The window's once-a-second look at the clock ends one whose end has passed.
  estado.ActivarHasta(WallClock::now() - 1ms);
  ASSERT_TRUE(estado.Activo());
  EXPECT_TRUE(PumpUntil([&] { return !estado.Activo(); }, 3s)) << "the timer never ended it";
  EXPECT_EQ(log_->Notifications().size(), 2u);

  // A program's activation, and its end.
  estado.ActivarMientras(L"build.exe");
  EXPECT_EQ(WindowText(f.Panel1.Handle()), L"Tizmo activo mientras se ejecute build.exe");
  estado.TerminoProceso();
  EXPECT_FALSE(estado.Activo());
  EXPECT_EQ(log_->Notifications().back(), L"Tizmo inactivo: build.exe terminó.");

  // Ended by the user: no word.
  Bandeja().Carry(shell::kDurante15);
  ASSERT_TRUE(estado.Activo());
  Bandeja().Carry(shell::kDesactivar);
  EXPECT_FALSE(estado.Activo());
  Bandeja().Carry(shell::kDurante240);
  Click(f.Button2);
  EXPECT_FALSE(estado.Activo());
  EXPECT_EQ(log_->Notifications().size(), 3u) << "told of an end the user chose";
}

// What the "Hasta las…" window looked like while it was up, and what the test did in it.
struct UntilWindow {
  enum class Answer { Enter, Escape } answer = Answer::Enter;
  SYSTEMTIME set{};  // what the test put in the picker
  HWND window = nullptr;
  HWND owner = nullptr;
  bool mainEnabled = true;
  SYSTEMTIME initial{};
  std::vector<HWND> tabOrder;  // from the picker on
  std::vector<std::wstring> tabTexts;
};
UntilWindow* g_until = nullptr;

void CALLBACK AnswerUntilWindow(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  UntilWindow& u = *g_until;
  u.window = tizmo_test::FindShownWindow(L"Activar hasta las");
  if (!u.window) return;
  u.owner = ::GetWindow(u.window, GW_OWNER);
  u.mainEnabled = ::IsWindowEnabled(FDaruzar->Handle()) != FALSE;
  HWND picker = ::GetFocus();
  ::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&u.initial));
  for (HWND at = picker; u.tabOrder.size() < 4; at = ::GetNextDlgTabItem(u.window, at, FALSE)) {
    u.tabOrder.push_back(at);
    u.tabTexts.push_back(WindowText(at));
  }
  u.set = u.initial;
  u.set.wHour = 23;
  u.set.wMinute = 59;
  ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&u.set));
  // As from the keyboard, to the control with the focus: the modal loop's keyboard handling runs.
  const WPARAM key = u.answer == UntilWindow::Answer::Enter ? VK_RETURN : VK_ESCAPE;
  ::PostMessageW(picker, WM_KEYDOWN, key, 1);
  ::PostMessageW(picker, WM_KEYUP, key, 0xC0000001);
}

TEST_F(TrayTest, HastaLasAsksForATimeAndKeepsTheProgramActiveUntilItNextComes) {
  TFDaruzar& f = OpenWithTray();
  FDaruzar = &f;
  engine::KeepAwake& estado = Estado();
  // The picker starts at the next whole hour after what the clock says: 14:20 here.
  tizmo_test::SetTimeSource(
      [] { return ui::LocalTime{.weekday = 2, .time = (14 * 60 + 20) / 1440.0}; });
  for (const auto answer : {UntilWindow::Answer::Escape, UntilWindow::Answer::Enter}) {
    const bool enter = answer == UntilWindow::Answer::Enter;
    SCOPED_TRACE(enter ? "Enter" : "Esc");
    UntilWindow seen;
    seen.answer = answer;
    g_until = &seen;
    ASSERT_NE(::SetTimer(nullptr, 0, 50, &AnswerUntilWindow), 0u);
    const auto asked = WallClock::now();
    Bandeja().Carry(shell::kHastaLas);  // returns when the window has been closed
    g_until = nullptr;

    ASSERT_NE(seen.window, nullptr) << "no window while the menu's choice ran";
    EXPECT_FALSE(::IsWindow(seen.window)) << "freed on close";
    EXPECT_EQ(seen.owner, f.Handle());
    EXPECT_FALSE(seen.mainEnabled) << "shown modally";
    EXPECT_EQ(seen.initial.wHour, 15) << "starts at the next whole hour";
    EXPECT_EQ(seen.initial.wMinute, 0);
    ASSERT_EQ(seen.tabOrder.size(), 4u);
    EXPECT_EQ(seen.tabOrder[3], seen.tabOrder[0]) << "Tab goes round the picker and the buttons";
    EXPECT_EQ(seen.tabTexts[1], L"Aceptar");
    EXPECT_EQ(seen.tabTexts[2], L"Cancelar");

    if (!enter) {
      EXPECT_FALSE(estado.Activo()) << "Esc changed the state";
      continue;
    }
    ASSERT_TRUE(estado.Activo());
    const engine::Limite limite = estado.LimiteActual();
    EXPECT_EQ(limite.fin, ui::NextLocalTime(asked, 23, 59));
    EXPECT_EQ(WindowText(f.Panel1.Handle()), L"Tizmo activo hasta las 23:59");
  }
  tizmo_test::SetTimeSource({});
  FDaruzar = nullptr;
}

// A listed program that runs is the reason, named as its file is, from the moment it joins the list
// until it leaves it. Wine's desktop is a process of explorer.exe in the session.
TEST_F(TrayTest, AListedProgramThatRunsIsTheReasonOnTheCaptionAndTheTip) {
  TFDaruzar& f = OpenWithTray();
  Order({.accion = command::Accion::Vigilar, .nombre = L"EXPLORER.EXE"});
  ASSERT_TRUE(Estado().Activo()) << "the list's change is looked at at once";
  EXPECT_EQ(WindowText(f.Panel1.Handle()), L"Tizmo activo mientras se ejecute explorer.exe");
  EXPECT_EQ(log_->LastTip(), L"Tizmo Vorneo\nTizmo activo mientras se ejecute explorer.exe");

  // By hand it holds while the same ones run.
  Click(f.Button2);
  Pump(200ms);
  EXPECT_FALSE(Estado().Activo());

  Order({.accion = command::Accion::Olvidar, .nombre = L"explorer.exe"});
  Click(f.Button1);
  EXPECT_EQ(WindowText(f.Panel1.Handle()), L"Tizmo activo") << "no reason left";
  EXPECT_TRUE(log_->Notifications().empty()) << "the list's programs end without a word";
}

// A listed program that runs when the program starts makes it active from the start, with the
// worker it makes running (not one made after it, frozen).
TEST_F(TrayTest, AListedProgramRunningAtStartMakesTheProgramActiveAtOnce) {
  const std::wstring list = std::wstring(L"explorer.exe") + L'\0' + L'\0';
  const settings::RegistryPlace place = tizmo_test::TestPlace();
  ASSERT_EQ(::RegSetKeyValueW(place.root, place.path.c_str(), L"Programas", REG_MULTI_SZ,
                              list.data(), static_cast<DWORD>(list.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
  TFDaruzar& f = OpenWithTray();
  ASSERT_TRUE(Estado().Activo());
  EXPECT_EQ(WindowText(f.Panel1.Handle()), L"Tizmo activo mientras se ejecute explorer.exe");
  EXPECT_EQ(created_, 1) << "one worker";
  EXPECT_TRUE(Running());
  Settle();
  EXPECT_EQ(seen_->KeyCount(), 2u) << "the worker runs: its first press at once";
}

}  // namespace
