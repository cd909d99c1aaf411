// The notification-area icon of the main window: added with the window, following the state (and
// only the state), gone after every way out; its events and its menu drive the window; minimising
// hides the window into it; a re-created taskbar gets it back; without it nothing changes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "shell/autostart.h"
#include "shell/tray.h"
#include "tests/win/support.h"
#include "tests/win/tray_fixture.h"

namespace {

using namespace std::chrono_literals;
using tizmo_test::Pump;
using tizmo_test::TrayTest;
using tizmo_test::WindowText;

constexpr wchar_t kTipInactive[] = L"Tizmo Vorneo\nTizmo inactivo";
constexpr wchar_t kTipActive[] = L"Tizmo Vorneo\nTizmo activo";
// Active with the schedule [00:00, 23:58) in force, inside its window.
constexpr wchar_t kTipSchedule[] = L"Tizmo Vorneo\nTizmo activo hasta las 23:58";

// An event of the icon, in the version-4 form the shell sends it in.
void Event(TFDaruzar& f, UINT event, POINT at = {100, 100}) {
  ::SendMessageW(TrayTest::IconOwner(f), ids::kTrayMessage, MAKEWPARAM(at.x, at.y),
                 MAKELPARAM(event, 1));
  Pump();
}

std::wstring ItemText(HMENU menu, int position) {
  wchar_t text[64] = {};
  ::GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
  return text;
}

// The menu as a user reads it: each item's text (separators as "-"), "*" after the default one
// and "[x]" after a checked one.
std::vector<std::wstring> Describe(HMENU menu) {
  std::vector<std::wstring> items;
  const UINT def = ::GetMenuDefaultItem(menu, FALSE, 0);
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // For an item that opens a submenu the high byte is the submenu's number of items (8 of them
    // would read as MF_SEPARATOR); its flags are the low byte.
    if (::GetSubMenu(menu, i)) state = LOBYTE(state);
    if (state & MF_SEPARATOR) {
      items.push_back(L"-");
      continue;
    }
    std::wstring item = ItemText(menu, i);
    if (::GetSubMenu(menu, i)) item += L" >";
    if (::GetMenuItemID(menu, i) == def) item += L" *";
    if (state & MF_CHECKED) item += L" [x]";
    if (state & (MF_GRAYED | MF_DISABLED)) item += L" (disabled)";
    items.push_back(item);
  }
  return items;
}

// The Run value in this prefix's registry, removed before and after.
class RunValueScope {
 public:
  RunValueScope() { shell::Autostart().Disable(); }
  ~RunValueScope() { shell::Autostart().Disable(); }
  RunValueScope(const RunValueScope&) = delete;
  RunValueScope& operator=(const RunValueScope&) = delete;
};

TEST_F(TrayTest, TheIconFollowsTheStateAndNothingElse) {
  TFDaruzar& f = OpenWithTray();
  ASSERT_TRUE(Bandeja().Shown());
  EXPECT_TRUE(InShell(IconOwner(f)));
  const auto adds = log_->Of(NIM_ADD);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_TRUE(adds[0].painted) << "the window appears without waiting for the taskbar";
  EXPECT_TRUE(log_->Of(NIM_DELETE).empty()) << "a new window has no icon to take away first";
  EXPECT_EQ(adds[0].tip, kTipInactive);
  EXPECT_TRUE(adds[0].flags & NIF_SHOWTIP) << "version 4 shows the tip only when asked";
  ASSERT_EQ(log_->Of(NIM_SETVERSION).size(), 1u);

  Click(f.Button1);
  auto modifies = log_->Of(NIM_MODIFY);
  ASSERT_EQ(modifies.size(), 1u);
  EXPECT_EQ(modifies[0].tip, kTipActive);
  EXPECT_NE(modifies[0].icon, adds[0].icon);

  // Three cycles of the eye lights blinking, and the clock's looks: the icon is left alone.
  int litSeconds = 0;
  for (int i = 0; i < 3 * 70; ++i) {
    Advance(1s);
    Deliver();
    Look();
    if (f.Image2.Visible()) ++litSeconds;
  }
  ASSERT_GT(litSeconds, 0) << "the eye lights never changed";
  EXPECT_EQ(log_->Of(NIM_MODIFY).size(), 1u);

  // The schedule put in force, inside its window, is the reason; out of force again, none.
  Estado().Habilitar(0.0, 0.999);
  Look();
  Estado().Deshabilitar(0.0, 0.999);
  modifies = log_->Of(NIM_MODIFY);
  ASSERT_EQ(modifies.size(), 3u);
  EXPECT_EQ(modifies[1].tip, kTipSchedule);
  EXPECT_EQ(modifies[2].tip, kTipActive);

  Click(f.Button2);
  modifies = log_->Of(NIM_MODIFY);
  ASSERT_EQ(modifies.size(), 4u);
  EXPECT_EQ(modifies[3].tip, kTipInactive);
}

// Started in the notification area, the program asks for the icon at once, before any paint, to
// know whether it may stay out of sight; the add that would follow the first paint is not repeated.
TEST_F(TrayTest, AnIconAskedForAtOnceIsAddedOnce) {
  form_.Make({.workers = Workers(), .schedule = Stored(), .notify = Recording()});
  ASSERT_TRUE(Bandeja().Add());
  EXPECT_EQ(log_->Of(NIM_ADD).size(), 1u);
  Pump(200ms);  // the timer that would have added it comes after 10 ms
  EXPECT_EQ(log_->Of(NIM_ADD).size(), 1u);
  EXPECT_TRUE(log_->Of(NIM_DELETE).empty());
  EXPECT_TRUE(InShell(IconOwner(*form_)));
}

// One update that does not take is no lost shell: the icon is still ours, shows the state after
// the next change, hides the window when minimised, and goes with the program. Only TaskbarCreated
// tells of a new shell.
TEST_F(TrayTest, AnUpdateThatFailsIsTriedAgainAndTheIconStaysOurs) {
  struct Case {
    const char* name;
    std::function<void(TrayTest&, HWND)> fail;
  } cases[] = {
      {"a shell busy for a moment", [](TrayTest& t, HWND) { t.log_->refuseModify = 1; }},
      {"a shell that lost the icon",
       [](TrayTest&, HWND hwnd) {
         NOTIFYICONDATAW data{};
         data.cbSize = sizeof data;
         data.hWnd = hwnd;
         data.uID = 1;
         ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &data));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tizmo_test::ForgetTestPlace();  // the schedule the case before left
    TFDaruzar& f = OpenWithTray();
    HWND hwnd = f.Handle();
    HWND owner = IconOwner(f);
    c.fail(*this, owner);
    Click(f.Button1);
    // The next change, whatever it is, shows the state the icon missed.
    Estado().Habilitar(0.0, 0.999);
    ASSERT_FALSE(log_->calls.empty());
    const tizmo_test::NotifyCall last = log_->calls.back();
    EXPECT_TRUE(last.accepted);
    EXPECT_EQ(last.tip, kTipSchedule);
    EXPECT_TRUE(InShell(owner));
    EXPECT_TRUE(Bandeja().Shown());

    ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(hwnd)) << "minimising still hides into the icon";
    EXPECT_FALSE(::IsIconic(hwnd));

    const size_t deletes = log_->Of(NIM_DELETE).size();
    form_.reset();
    EXPECT_EQ(log_->Of(NIM_DELETE).size(), deletes + 1) << "the icon goes with the program";
    EXPECT_FALSE(InShell(owner));
  }
}

TEST_F(TrayTest, TheIconIsGoneAfterEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(TFDaruzar&)> leave;
  } cases[] = {
      {"close box", [](TFDaruzar& f) { ::SendMessageW(f.Handle(), WM_CLOSE, 0, 0); }},
      {"Alt+F4", [](TFDaruzar& f) { ::SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Salir",
       [this](TFDaruzar&) {
         Bandeja().Carry(shell::kSalir);
         Pump();
       }},
      // The session's end: the process may end right after, without its destructors.
      {"end of the session", [](TFDaruzar&) { SendToTopLevel(WM_ENDSESSION, TRUE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = OpenWithTray();
    Click(f.Button1);
    HWND hwnd = IconOwner(f);
    ASSERT_TRUE(InShell(hwnd));
    const size_t deletes = log_->Of(NIM_DELETE).size();
    c.leave(f);
    EXPECT_FALSE(InShell(hwnd));
    EXPECT_EQ(log_->Of(NIM_DELETE).size(), deletes + 1);
    form_.reset();
    EXPECT_EQ(log_->Of(NIM_DELETE).size(), deletes + 1) << "deleted once";
  }
}

TEST_F(TrayTest, TheMenuOffersWhatAppliesWithTheDefaultAndTheCheckMarks) {
  RunValueScope run;
  struct Case {
    bool active;
    bool autostart;
    bool allowSleepLocked;
    std::vector<std::wstring> items;
  } cases[] = {
      {false,
       false,
       false,
       {L"&Abrir *", L"-", L"A&ctivar", L"Ac&tivar durante >", L"&Horario…", L"P&rogramas…",
        L"Ata&jo de teclado…", L"Ay&uda", L"-", L"&Iniciar con Windows",
        L"&Permitir suspender con la sesión bloqueada", L"-", L"&Salir"}},
      {true,
       true,
       true,
       {L"&Abrir *", L"-", L"&Desactivar", L"Ac&tivar durante >", L"&Horario…", L"P&rogramas…",
        L"Ata&jo de teclado…", L"Ay&uda", L"-", L"&Iniciar con Windows [x]",
        L"&Permitir suspender con la sesión bloqueada [x]", L"-", L"&Salir"}},
  };
  const std::vector<std::wstring> whiles = {
      L"1&5 minutos", L"&30 minutos", L"&1 hora",
      L"&2 horas",    L"&4 horas",    L"-",
      L"&Hasta las…", L"-",           L"Activar &mientras se ejecute…"};
  // Each item its own access key, one key one item, in each menu.
  const auto expectOneKeyEach = [](const std::vector<std::wstring>& items) {
    std::vector<wchar_t> keys;
    for (const std::wstring& item : items) {
      if (item == L"-") continue;
      const size_t amp = item.find(L'&');
      ASSERT_NE(amp, std::wstring::npos) << "no access key";
      keys.push_back(static_cast<wchar_t>(std::towlower(item[amp + 1])));
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "an access key twice";
  };
  TFDaruzar& f = OpenWithTray();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active ? "active" : "inactive");
    if (c.active) Click(f.Button1);
    if (c.autostart) shell::Autostart().Enable();
    if (c.allowSleepLocked) Bandeja().Carry(shell::kPermitirSuspender);
    const base::UniqueMenu menu = Bandeja().Menu();
    const std::vector<std::wstring> items = Describe(menu.get());
    EXPECT_EQ(items, c.items);
    expectOneKeyEach(items);
    HMENU sub = ::GetSubMenu(menu.get(), 3);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Describe(sub), whiles);
    expectOneKeyEach(Describe(sub));
  }
}

TEST_F(TrayTest, IniciarConWindowsWritesAndRemovesTheRunValueAndTheMarkFollows) {
  RunValueScope run;
  OpenWithTray();
  auto checked = [&] {
    const base::UniqueMenu menu = Bandeja().Menu();
    return (::GetMenuState(menu.get(), shell::kIniciarConWindows, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  EXPECT_FALSE(checked());
  Bandeja().Carry(shell::kIniciarConWindows);
  EXPECT_TRUE(checked());
  wchar_t data[1024] = {};
  DWORD bytes = sizeof data;
  DWORD type = 0;
  ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER, names::kRunKey, names::kRunValue, RRF_RT_ANY, &type,
                           data, &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(data), L"\"" + shell::ModulePath() + L"\" /bandeja");

  // A value that starts another copy of the program is not ours: no mark; choosing the item
  // makes it ours.
  const std::wstring other = L"\"C:\\Otra carpeta\\TizmoVorneo.exe\" /bandeja";
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, names::kRunKey, names::kRunValue, REG_SZ,
                              other.c_str(), static_cast<DWORD>((other.size() + 1) * 2)),
            ERROR_SUCCESS);
  EXPECT_FALSE(checked());
  Bandeja().Carry(shell::kIniciarConWindows);
  EXPECT_TRUE(checked());

  Bandeja().Carry(shell::kIniciarConWindows);
  EXPECT_FALSE(checked());
  bytes = sizeof data;
  EXPECT_EQ(::RegGetValueW(HKEY_CURRENT_USER, names::kRunKey, names::kRunValue, RRF_RT_ANY, nullptr,
                           data, &bytes),
            ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(TrayTest, ARegistryThatRefusesIsReportedInAnErrorBox) {
  TFDaruzar& f = OpenWithTray();
  // A key name longer than the registry allows: every write to it fails.
  const shell::Autostart refused(shell::ModulePath(), std::wstring(300, L'x'));
  shell::Tray tray(
      f, Estado(), {}, {}, [](DWORD, NOTIFYICONDATAW&) { return TRUE; }, refused);
  tray.Carry(shell::kIniciarConWindows);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].caption, L"Error");
  EXPECT_NE(boxes_.Shown()[0].text.find(L"inicio con Windows"), std::wstring::npos);
  EXPECT_EQ(boxes_.Shown()[0].owner, f.Handle()) << "modal over the window";
  // With the window in the notification area too: modal over it all the same, so that the menu
  // brings the box to the front instead of opening anything beside it.
  ::SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  ASSERT_FALSE(::IsWindowVisible(f.Handle()));
  tray.Carry(shell::kIniciarConWindows);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[1].owner, f.Handle()) << "modal over the hidden window";
}

TEST_F(TrayTest, TheIconsEventsAndMenuItemsDriveTheWindow) {
  struct Case {
    const char* name;
    std::function<void(TFDaruzar&)> act;
    std::function<void(TrayTest&, TFDaruzar&)> expect;
  } cases[] = {
      {"click", [](TFDaruzar& f) { Event(f, NIN_SELECT); },
       [](TrayTest&, TFDaruzar& f) { EXPECT_TRUE(::IsWindowVisible(f.Handle())); }},
      {"Enter on the icon", [](TFDaruzar& f) { Event(f, NIN_KEYSELECT); },
       [](TrayTest&, TFDaruzar& f) { EXPECT_TRUE(::IsWindowVisible(f.Handle())); }},
      {"Abrir", [this](TFDaruzar&) { Bandeja().Carry(shell::kAbrir); },
       [](TrayTest&, TFDaruzar& f) {
         EXPECT_TRUE(::IsWindowVisible(f.Handle()));
         EXPECT_EQ(::GetForegroundWindow(), f.Handle());
       }},
      {"Activar, with the schedule in force",
       [this](TFDaruzar&) {
         Estado().Habilitar(10.0 / 24, 11.0 / 24);
         Bandeja().Carry(shell::kActivar);
       },
       [](TrayTest& t, TFDaruzar& f) {
         t.ExpectState(true);
         EXPECT_FALSE(t.Estado().HorarioVigente().habilitado)
             << "taken out of force, as the button";
         EXPECT_FALSE(::IsWindowVisible(f.Handle())) << "the window stays where it is";
       }},
      {"Horario…", [this](TFDaruzar&) { Bandeja().Carry(shell::kHorario); },
       [](TrayTest&, TFDaruzar& f) {
         EXPECT_TRUE(::IsWindowVisible(f.Handle()));
         EXPECT_TRUE(f.MarcoOpciones().Visible());
         EXPECT_EQ(::GetFocus(), f.MarcoOpciones().TimePicker1.Handle());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFDaruzar& f = OpenWithTray();
    ::SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    ASSERT_FALSE(::IsWindowVisible(f.Handle()));
    c.act(f);
    Pump();
    c.expect(*this, f);
    form_.reset();
  }
}

TEST_F(TrayTest, DesactivarFromTheMenuIsTheButtons) {
  TFDaruzar& f = OpenWithTray();
  Click(f.Button1);
  Estado().Habilitar(0.0, 0.999);
  Bandeja().Carry(shell::kDesactivar);
  ExpectState(false);
  EXPECT_FALSE(Estado().HorarioVigente().habilitado);
}

}  // namespace
