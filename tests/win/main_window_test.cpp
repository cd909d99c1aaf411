// The main window in this process, with the real worker on a virtual clock: its start state,
// Activar/Desactivar and Esc, the close in every state (the error paths: worker_end_test.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/win32_platform.h"
#include "engine/worker.h"
#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/engine/virtual_clock.h"
#include "tests/support/handle.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"
#include "ui/dpi.h"

namespace {

using namespace std::chrono_literals;
using engine::testing::VirtualClock;
using tizmo_test::MainWindowTest;
using tizmo_test::Pump;
using tizmo_test::WindowText;

TEST_F(MainWindowTest, StartsInactiveWithItsWorkerFrozen) {
  TFDaruzar& f = Open();
  ExpectState(false);
  EXPECT_EQ(WindowText(f.Handle()), L"Tizmo Vorneo");
  EXPECT_EQ(WindowText(f.Button1.Handle()), L"Activar");
  EXPECT_EQ(WindowText(f.Button2.Handle()), L"Desactivar");
  RECT client;
  ::GetClientRect(f.Handle(), &client);
  EXPECT_EQ(client.right, ui::Scale(427, f.Dpi()));
  EXPECT_EQ(client.bottom, ui::Scale(180, f.Dpi()));
  const LONG_PTR style = ::GetWindowLongPtrW(f.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(Running());
  ASSERT_TRUE(HasWorker());
  EXPECT_EQ(created_, 1);
  // The state's clock ticks on a window of its own, not on the window that shows the state.
  EXPECT_NE(
      ::FindWindowExW(HWND_MESSAGE, nullptr, ui::kMessageWindowClass, tizmo::kClockWindowName),
      nullptr);

  Advance(70s);  // a whole cycle and more: a frozen worker injects nothing
  EXPECT_EQ(seen_->KeyCount(), 0u);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem) {
  TFDaruzar& f = Open();
  const UINT dpi = f.Dpi();
  struct Case {
    const char* name;
    RECT at;  // in the parent's client area, at 96 DPI
    RECT actual;
  } cases[] = {
      {"Panel1", {182, 14, 421, 87}, tizmo_test::RectInParent(f.Panel1.Handle())},
      {"Panel2", {5, 6, 174, 175}, tizmo_test::RectInParent(f.Panel2.Handle())},
      {"Panel3", {182, 97, 421, 170}, tizmo_test::RectInParent(f.Panel3.Handle())},
      {"Button1", {33, 25, 108, 50}, tizmo_test::RectInParent(f.Button1.Handle())},
      {"Button2", {130, 25, 205, 50}, tizmo_test::RectInParent(f.Button2.Handle())},
      {"Image1", {1, 1, 168, 168}, f.Image1.BoundsRect()},
      {"Image1 picture", {1, 1, 168, 168}, f.Image1.PictureRect()},
      {"Image2", {54, 30, 78, 54}, f.Image2.BoundsRect()},
      {"Image3", {102, 30, 126, 54}, f.Image3.BoundsRect()},
      {"Image4", {216, 3, 233, 20}, f.Image4.BoundsRect()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual.left, ui::Scale(c.at.left, dpi)) << c.name;
    EXPECT_EQ(c.actual.top, ui::Scale(c.at.top, dpi)) << c.name;
    EXPECT_EQ(c.actual.right - c.actual.left, ui::Scale(c.at.right - c.at.left, dpi)) << c.name;
    EXPECT_EQ(c.actual.bottom - c.actual.top, ui::Scale(c.at.bottom - c.at.top, dpi)) << c.name;
  }
}

TEST_F(MainWindowTest, ActivarRunsTheCycleAndDesactivarFreezesIt) {
  TFDaruzar& f = Open();
  Click(f.Button1);
  ExpectState(true);
  // The first cycle starts at once: F15 down, then up, with the extended-key flag.
  {
    std::lock_guard lock(seen_->mutex);
    EXPECT_EQ(seen_->keys, (std::vector<std::uint32_t>{0x1, 0x3}));
  }
  Advance(3900ms);  // the 4000 ms wait: lights dark
  Deliver();
  EXPECT_FALSE(f.Image2.Visible());
  Advance(200ms);  // into the first element, a long flash
  Deliver();
  EXPECT_TRUE(f.Image2.Visible());
  EXPECT_TRUE(f.Image3.Visible());

  Click(f.Button2);  // Desactivar in the middle of the flash
  ExpectState(false);
  Advance(70s);
  Deliver();
  EXPECT_EQ(seen_->KeyCount(), 2u);  // frozen: no new cycle
  EXPECT_FALSE(f.Image2.Visible());

  Click(f.Button1);  // goes on with the same cycle, no extra key events
  ExpectState(true);
  EXPECT_EQ(seen_->KeyCount(), 2u);
  Advance(70s);
  EXPECT_EQ(seen_->KeyCount(), 4u);  // and then the next one
  EXPECT_EQ(created_, 1);
}

TEST_F(MainWindowTest, ALightPostedBeforeTheFreezeStaysDark) {
  TFDaruzar& f = Open();
  Click(f.Button1);
  Advance(4100ms);        // the worker has posted "show" for both lights...
  Estado().Desactivar();  // ...and is frozen before the window handles them
  Pump();
  ExpectState(false);
  EXPECT_FALSE(f.Image2.Visible());
  EXPECT_FALSE(f.Image3.Visible());
}

// What each window of the form still has to repaint, as regions in its own client coordinates.
std::vector<std::pair<HWND, tizmo_test::UniqueRegion>> UpdateRegions(HWND form) {
  std::vector<HWND> windows{form};
  ::EnumChildWindows(
      form,
      [](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  std::vector<std::pair<HWND, tizmo_test::UniqueRegion>> regions;
  for (HWND hwnd : windows) {
    tizmo_test::UniqueRegion rgn(::CreateRectRgn(0, 0, 0, 0));
    if (::GetUpdateRgn(hwnd, rgn.get(), FALSE) != NULLREGION) {
      regions.emplace_back(hwnd, std::move(rgn));
    }
  }
  return regions;
}

TEST_F(MainWindowTest, AnEyeLightChangeRepaintsTheTwoEyesAndATickOutOfScheduleNothing) {
  TFDaruzar& f = Open();
  Click(f.Button1);
  Pump();  // everything painted
  ASSERT_TRUE(UpdateRegions(f.Handle()).empty());

  Advance(4100ms);  // the worker has posted "both lights on": handle that message alone
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, mailbox_.Handle(), ids::kEyeLightsMessage,
                             ids::kEyeLightsMessage, PM_REMOVE));
  ::DispatchMessageW(&msg);
  ASSERT_TRUE(f.Image2.Visible());
  // The two eye squares, in the mascot's own window, which draws them; nothing else, not even the
  // panel under it.
  const RECT left = f.Image2.BoundsRect(), right = f.Image3.BoundsRect();
  tizmo_test::UniqueRegion eyes(::CreateRectRgnIndirect(&left));
  tizmo_test::UniqueRegion other(::CreateRectRgnIndirect(&right));
  ::CombineRgn(eyes.get(), eyes.get(), other.get(), RGN_OR);
  const RECT mascot = f.Image1.BoundsRect();
  ::OffsetRgn(eyes.get(), -mascot.left, -mascot.top);
  const auto regions = UpdateRegions(f.Handle());
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions.front().first, f.Image1.Handle()) << WindowText(regions.front().first);
  EXPECT_TRUE(::EqualRgn(regions.front().second.get(), eyes.get()));

  // The schedule is out of force: the once-a-second check changes nothing and draws nothing.
  Pump();
  ASSERT_FALSE(Estado().HorarioVigente().habilitado);
  Look();
  EXPECT_TRUE(UpdateRegions(f.Handle()).empty());
}

TEST_F(MainWindowTest, ALateShowNeverLightsAClosingWindowOrOneWhoseWorkerEnded) {
  struct Case {
    const char* name;
    void (*then)(MainWindowTest&);  // after the worker has posted "show", before it is handled
  } cases[] = {
      {"closing",
       [](MainWindowTest& t) {
         ui::CloseAction action = ui::CloseAction::caHide;
         t.form_->FormClose(*t.form_, action);
       }},
      {"its worker ended, the end notice not handled yet",
       [](MainWindowTest& t) {
         t.seen_->failNextLights = true;  // the "dark" after the first flash fails
         t.Advance(2300ms);
         EXPECT_EQ(t.seen_->reports, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = Open();
    Click(f.Button1);
    Advance(4100ms);  // "show" for the first flash is queued
    c.then(*this);
    EXPECT_TRUE(f.Button2.Enabled());  // nothing has shown the program inactive yet
    DeliverLightsOnly();
    EXPECT_FALSE(f.Image2.Visible());
    EXPECT_FALSE(f.Image3.Visible());
    form_.reset();
    seen_->reports = 0;
  }
}

TEST_F(MainWindowTest, EscPressesDesactivarWhileItIsEnabled) {
  struct Case {
    const char* name;
    bool active;
    bool toFocusedButton;  // else to the window, as when no control has the focus
  } cases[] = {
      {"no focus, active", true, false},
      {"focus on Desactivar, active", true, true},
      {"inactive: nothing to press", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = Open();
    if (c.active) Click(f.Button1);
    HWND target = f.Handle();
    UINT message = WM_SYSKEYDOWN;
    if (c.toFocusedButton) {
      f.Button2.SetFocus();
      target = f.Button2.Handle();
      message = WM_KEYDOWN;
    } else {
      ::SetFocus(nullptr);
    }
    ::PostMessageW(target, message, VK_ESCAPE, 0x00010001);
    Pump();
    Settle();
    ExpectState(false);
    EXPECT_EQ(seen_->KeyCount(), c.active ? 2u : 0u);
    form_.reset();
    seen_->keys.clear();
  }
}

TEST_F(MainWindowTest, CloseStopsTheWorkerAndFreesTheWindowInEveryState) {
  struct Case {
    const char* name;
    void (*setUp)(MainWindowTest&);
    size_t keysBefore;
  } cases[] = {
      {"inactive", [](MainWindowTest&) {}, 0},
      {"active, in the wait", [](MainWindowTest& t) { t.Click(t.form_->Button1); }, 2},
      {"active, in a flash",
       [](MainWindowTest& t) {
         t.Click(t.form_->Button1);
         t.Advance(4100ms);
         t.Deliver();
         EXPECT_TRUE(t.form_->Image2.Visible());
       },
       2},
      {"after a worker error",
       [](MainWindowTest& t) {
         t.seen_->failNextKey = true;
         t.Click(t.form_->Button1);
         t.Deliver();
         EXPECT_FALSE(t.Running());
         EXPECT_FALSE(t.HasWorker());
       },
       0},
      {"with no worker", [](MainWindowTest& t) { EXPECT_FALSE(t.HasWorker()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failCreation_ = std::string(c.name) == "with no worker";
    TFDaruzar& f = Open();
    c.setUp(*this);
    HWND hwnd = f.Handle();

    const ULONGLONG start = ::GetTickCount64();
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    const ULONGLONG took = ::GetTickCount64() - start;

    EXPECT_FALSE(::IsWindow(hwnd));  // caFree: the window is gone
    EXPECT_FALSE(Running());
    EXPECT_FALSE(HasWorker());
    EXPECT_FALSE(f.Image2.Visible());
    EXPECT_FALSE(f.Image3.Visible());
    EXPECT_LT(took, 1000u);  // never held up by the worker's cycle
    Advance(140s);           // two more cycles' worth: no key event after the close
    EXPECT_EQ(seen_->KeyCount(), c.keysBefore);
    form_.reset();
    seen_->keys.clear();
  }
  EXPECT_EQ(boxes_.Texts(), (std::vector<std::wstring>{L"Error al crear el thread"}));
}

TEST_F(MainWindowTest, FollowsAChangeOfDpi) {
  TFDaruzar& f = Open();
  for (UINT dpi : {144u, 96u}) {
    SCOPED_TRACE(dpi);
    // As the system does: it asks for the size at the new DPI, then suggests it.
    SIZE size{};
    ASSERT_TRUE(
        ::SendMessageW(f.Handle(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)));
    RECT suggested;
    ::GetWindowRect(f.Handle(), &suggested);
    suggested.right = suggested.left + size.cx;
    suggested.bottom = suggested.top + size.cy;
    ::SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(f.Dpi(), dpi);
    RECT client;
    ::GetClientRect(f.Handle(), &client);
    EXPECT_EQ(client.right, ui::Scale(427, dpi));
    EXPECT_EQ(client.bottom, ui::Scale(180, dpi));
    RECT panel1 = tizmo_test::RectInParent(f.Panel1.Handle());
    EXPECT_EQ(panel1.left, ui::Scale(182, dpi));
    EXPECT_EQ(panel1.right - panel1.left, ui::Scale(239, dpi));
    RECT button2 = tizmo_test::RectInParent(f.Button2.Handle());
    EXPECT_EQ(button2.left, ui::Scale(130, dpi));
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(::SendMessageW(f.Button2.Handle(), WM_GETFONT, 0, 0));
    ASSERT_TRUE(::GetObjectW(font, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, ui::Scale(-13, dpi));
    EXPECT_STREQ(lf.lfFaceName, L"Segoe UI");
    EXPECT_EQ(lf.lfQuality, CLEARTYPE_NATURAL_QUALITY);
    RECT mascot = f.Image1.PictureRect();
    EXPECT_EQ(mascot.right - mascot.left, ui::Scale(167, dpi));
    RECT light = f.Image2.BoundsRect();
    EXPECT_EQ(light.right - light.left, ui::Scale(24, dpi));
    EXPECT_EQ(light.left, ui::Scale(54, dpi));
  }
}

TEST_F(MainWindowTest, TheHelpIconShowsItsHintAndTheHelpCursor) {
  TFDaruzar& f = Open();
  HWND tooltip = f.Tooltip();
  ASSERT_TRUE(tooltip);
  ASSERT_EQ(::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
  wchar_t text[64] = {};
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.lpszText = text;
  ASSERT_TRUE(::SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_STREQ(text, L"Ayuda");
  // The hint belongs to the icon's own window.
  EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
  EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(f.Image4.Handle()));
  EXPECT_EQ(ti.hwnd, f.Panel1.Handle());
  RECT icon = f.Image4.BoundsRect();
  const RECT placed = tizmo_test::RectInParent(f.Image4.Handle());
  EXPECT_TRUE(::EqualRect(&icon, &placed));

  // The cursor over the icon is the help cursor; beside it, the arrow. The pointer stays where it
  // is parked and the window moves so that the point lies under it; the window the system finds
  // there is asked for its cursor, as the system does.
  const POINT pointer = tizmo_test::ParkedPointer();
  POINT over{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
  POINT beside{icon.left - 20, icon.bottom + 20};
  struct Case {
    POINT at;
    HWND window;
    LPCWSTR cursor;
  } cases[] = {{over, f.Image4.Handle(), IDC_HELP}, {beside, f.Panel1.Handle(), IDC_ARROW}};
  for (const Case& c : cases) {
    POINT screen = c.at;
    ::ClientToScreen(f.Panel1.Handle(), &screen);
    RECT window;
    ::GetWindowRect(f.Handle(), &window);
    ASSERT_TRUE(::SetWindowPos(f.Handle(), nullptr, window.left + pointer.x - screen.x,
                               window.top + pointer.y - screen.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    POINT now;
    ASSERT_TRUE(::GetCursorPos(&now));
    ASSERT_EQ(now.x, pointer.x);
    ASSERT_EQ(now.y, pointer.y);
    HWND under = ::WindowFromPoint(pointer);
    EXPECT_EQ(under, c.window);
    ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, c.cursor));
  }
}

}  // namespace
