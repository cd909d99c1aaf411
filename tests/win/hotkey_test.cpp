// The hotkey: its window (the system's hotkey control, "Aceptar", "Quitar", "Cancelar", named and
// reached by Tab, Enter and Esc), and the program holding the combination chosen with the system,
// remembering it, refusing one that another program holds, and switching by hand at each press
// with a notification from the icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ids.h"
#include "forms/UAtajo.h"
#include "forms/Unit1.h"
#include "settings/registry_hotkey.h"
#include "shell/hotkey.h"
#include "tests/win/keyboard_fixture.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"
#include "tests/win/tray_fixture.h"

namespace {

using tizmo_test::MainWindowTest;
using tizmo_test::Press;
using tizmo_test::Pump;
using tizmo_test::TrayTest;
using tizmo_test::WindowText;

constexpr std::uint16_t kCtrlAltF9 = ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F9;
constexpr std::uint16_t kCtrlAltF10 = ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F10;

// Whether another window could register the combination now: not while someone holds it.
bool Free(std::uint16_t combination) {
  HWND probe = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  const bool free =
      ::RegisterHotKey(probe, 0x7000, MOD_CONTROL | MOD_ALT, combination & 0xFF) != FALSE;
  if (free) ::UnregisterHotKey(probe, 0x7000);
  ::DestroyWindow(probe);
  return free;
}

// The hotkey window on its own, shown as a plain window: what it hands on, and how keys move in it.
class HotkeyWindowTest : public MainWindowTest {
 public:
  std::unique_ptr<TFAtajo> Make(std::uint16_t actual) {
    auto w = std::make_unique<TFAtajo>(&tizmo_test::App(), actual, [this](std::uint16_t c) {
      asked_.push_back(c);
      return accept_;
    });
    w->Show();
    Pump();
    return w;
  }
  std::vector<std::uint16_t> asked_;
  bool accept_ = true;
};

TEST_F(HotkeyWindowTest, NamedControlsReachedByTabWithEnterForAceptarAndEscForCancelar) {
  std::unique_ptr<TFAtajo> w = Make(kCtrlAltF9);
  EXPECT_EQ(WindowText(w->Handle()), L"Atajo de teclado");
  wchar_t cls[64] = {};
  ::GetClassNameW(w->HotKey1.Handle(), cls, 64);
  EXPECT_STREQ(cls, HOTKEY_CLASSW);
  EXPECT_EQ(WindowText(w->HotKey1.Handle()), L"Atajo de teclado") << "its name";
  EXPECT_EQ(::SendMessageW(w->HotKey1.Handle(), HKM_GETHOTKEY, 0, 0), kCtrlAltF9)
      << "shows the combination held";
  EXPECT_EQ(::GetFocus(), w->HotKey1.Handle()) << "the focus starts in the hotkey control";
  std::vector<std::wstring> round;
  for (int i = 0; i < 4; ++i) {
    Press(VK_TAB);
    round.push_back(WindowText(::GetFocus()));
  }
  EXPECT_EQ(round,
            (std::vector<std::wstring>{L"Aceptar", L"Quitar", L"Cancelar", L"Atajo de teclado"}));
  EXPECT_FALSE(::IsWindowVisible(w->Label2.Handle()));

  // Enter in the hotkey control is "Aceptar", with what the control shows.
  ::SendMessageW(w->HotKey1.Handle(), HKM_SETHOTKEY, kCtrlAltF10, 0);
  Press(VK_RETURN);
  EXPECT_EQ(asked_, std::vector<std::uint16_t>{kCtrlAltF10});
  EXPECT_FALSE(w->Visible()) << "accepted: closed";

  // Modifiers without a key are none.
  w = Make(kCtrlAltF9);
  ::SendMessageW(w->HotKey1.Handle(), HKM_SETHOTKEY, (HOTKEYF_CONTROL | HOTKEYF_ALT) << 8, 0);
  Press(VK_RETURN);
  EXPECT_EQ(asked_, (std::vector<std::uint16_t>{kCtrlAltF10, 0}));
  asked_.pop_back();

  // Esc is "Cancelar": nothing handed on. "Quitar" hands on none.
  w = Make(kCtrlAltF9);
  Press(VK_ESCAPE);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(asked_.size(), 1u);
  w = Make(kCtrlAltF9);
  w->Button2.SetFocus();
  Press(VK_SPACE);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(asked_, (std::vector<std::uint16_t>{kCtrlAltF10, 0}));
}

TEST_F(HotkeyWindowTest, ARefusedCombinationIsSaidAndTheWindowStaysOpen) {
  accept_ = false;
  std::unique_ptr<TFAtajo> w = Make(kCtrlAltF9);
  ::SendMessageW(w->HotKey1.Handle(), HKM_SETHOTKEY, kCtrlAltF10, 0);
  Press(VK_RETURN);
  EXPECT_EQ(asked_, std::vector<std::uint16_t>{kCtrlAltF10});
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(::IsWindowVisible(w->Label2.Handle()));
  EXPECT_EQ(WindowText(w->Label2.Handle()),
            L"Otro programa ya usa esa combinación; se mantiene la anterior.");
  EXPECT_EQ(::GetFocus(), w->HotKey1.Handle()) << "back to choose another";
}

// The program's hotkey window, opened from the icon's menu, driven from a timer of its modal loop.
class HotkeyTest : public TrayTest {
 public:
  // Opens "Atajo de teclado…" and runs `act` on the window once it is up; the window must close.
  void Choose(std::function<void(TFAtajo&)> act) {
    inside_ = std::move(act);
    window_ = nullptr;
    ASSERT_NE(::SetTimer(nullptr, reinterpret_cast<UINT_PTR>(this), 50, &ActInside), 0u);
    {
      tizmo_test::ModalGuard guard(window_, "the hotkey window stayed up");
      current_ = this;
      Bandeja().Carry(shell::kAtajo);
      current_ = nullptr;
    }
    ASSERT_NE(window_, nullptr) << "no hotkey window";
    EXPECT_FALSE(::IsWindow(window_));
  }
  std::vector<std::wstring> Notifications() const {
    std::vector<std::wstring> texts;
    for (const tizmo_test::NotifyCall& c : log_->Of(NIM_MODIFY)) {
      if (c.flags & NIF_INFO) texts.push_back(c.infoTitle + L": " + c.info);
    }
    return texts;
  }
  // What the system sends the hotkey's window at a press of the combination it holds.
  void PressHotkey() {
    ::PostMessageW(form_.Parts().Atajo().Handle(), WM_HOTKEY, ids::kToggleHotkey,
                   MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_F9));
    Pump();
    Settle();
  }
  std::uint16_t Kept() const { return settings::RegistryHotkey(place_).Load(); }

 private:
  static void CALLBACK ActInside(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HotkeyTest& t = *current_;
    t.window_ = tizmo_test::FindShownWindow(L"Atajo de teclado");
    auto* w = dynamic_cast<TFAtajo*>(ui::Form::FromWindow(t.window_));
    if (w) t.inside_(*w);
  }

  static inline HotkeyTest* current_ = nullptr;
  std::function<void(TFAtajo&)> inside_;
  HWND window_ = nullptr;
};

TEST_F(HotkeyTest, TheCombinationChosenIsHeldRememberedAndEachPressSwitchesAndTells) {
  OpenWithTray();
  EXPECT_EQ(form_.Parts().Atajo().Held(), 0) << "none at first";
  ASSERT_TRUE(Free(kCtrlAltF9));
  Choose([](TFAtajo& w) {
    EXPECT_EQ(w.HotKey1.Value(), 0);
    w.HotKey1.SetValue(kCtrlAltF9);
    w.Button1.Click();
  });
  EXPECT_EQ(form_.Parts().Atajo().Held(), kCtrlAltF9);
  EXPECT_FALSE(Free(kCtrlAltF9)) << "held with the system";
  EXPECT_EQ(Kept(), kCtrlAltF9);

  // Each press is "Activar" or "Desactivar" by hand, told by the icon.
  Estado().Habilitar(0.0, 0.999);
  PressHotkey();
  ExpectState(true);
  EXPECT_FALSE(Estado().HorarioVigente().habilitado) << "taken out of force, as the buttons do";
  PressHotkey();
  ExpectState(false);
  EXPECT_EQ(Notifications(),
            (std::vector<std::wstring>{L"Tizmo activo: Con el atajo de teclado.",
                                       L"Tizmo inactivo: Con el atajo de teclado."}));

  // Held again at the next start; "Quitar" lets it go, and that is remembered too.
  form_.reset();
  EXPECT_TRUE(Free(kCtrlAltF9)) << "let go with the program";
  OpenWithTray();
  EXPECT_EQ(form_.Parts().Atajo().Held(), kCtrlAltF9);
  EXPECT_FALSE(Free(kCtrlAltF9));
  Choose([](TFAtajo& w) {
    EXPECT_EQ(w.HotKey1.Value(), kCtrlAltF9);
    w.Button2.Click();
  });
  EXPECT_EQ(form_.Parts().Atajo().Held(), 0);
  EXPECT_TRUE(Free(kCtrlAltF9));
  EXPECT_EQ(Kept(), 0);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(HotkeyTest, ACombinationAnotherProgramHoldsIsSaidOnTheWindowAndTheOldOneStays) {
  OpenWithTray();
  Choose([](TFAtajo& w) {
    w.HotKey1.SetValue(kCtrlAltF9);
    w.Button1.Click();
  });
  // Another holder of Ctrl+Alt+F10, as another program would be.
  ASSERT_TRUE(Free(kCtrlAltF10));
  HWND other = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(::RegisterHotKey(other, 0x7001, MOD_CONTROL | MOD_ALT, VK_F10));
  bool said = false, stayed = false;
  Choose([&](TFAtajo& w) {
    w.HotKey1.SetValue(kCtrlAltF10);
    w.Button1.Click();
    said = ::IsWindowVisible(w.Label2.Handle()) != FALSE;
    stayed = w.Visible();
    w.Button3.Click();
  });
  ::UnregisterHotKey(other, 0x7001);
  ::DestroyWindow(other);
  EXPECT_TRUE(said) << "the window says the combination is taken";
  EXPECT_TRUE(stayed);
  EXPECT_EQ(form_.Parts().Atajo().Held(), kCtrlAltF9) << "the old one stays";
  EXPECT_FALSE(Free(kCtrlAltF9));
  EXPECT_EQ(Kept(), kCtrlAltF9);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(HotkeyTest, AtStartAStoredHotkeyIsHeldUnlessDamagedOrHeldElsewhereAndNothingIsSaid) {
  struct Case {
    const char* name;
    DWORD type;
    DWORD value;
    bool heldElsewhere;  // as by a first instance of the program
    std::uint16_t held;
  };
  const Case cases[] = {
      {"valid", REG_DWORD, kCtrlAltF9, false, kCtrlAltF9},
      {"held by another instance", REG_DWORD, kCtrlAltF9, true, 0},
      {"a fifth modifier bit", REG_DWORD, 0x1078, false, 0},
      {"no key", REG_DWORD, 0x0600, false, 0},
      {"a letter without Ctrl or Alt", REG_DWORD, 'A', false, 0},
      {"of another type", REG_SZ, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tizmo_test::ForgetTestPlace();
    if (c.type == REG_DWORD) {
      ASSERT_EQ(::RegSetKeyValueW(place_.root, place_.path.c_str(), L"Atajo", REG_DWORD, &c.value,
                                  sizeof c.value),
                ERROR_SUCCESS);
    } else {
      const wchar_t text[] = L"Ctrl+Alt+F9";
      ASSERT_EQ(
          ::RegSetKeyValueW(place_.root, place_.path.c_str(), L"Atajo", REG_SZ, text, sizeof text),
          ERROR_SUCCESS);
    }
    HWND first = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (c.heldElsewhere) {
      ASSERT_TRUE(::RegisterHotKey(first, 0x7002, MOD_CONTROL | MOD_ALT, VK_F9));
    }
    OpenWithTray();
    EXPECT_EQ(form_.Parts().Atajo().Held(), c.held);
    EXPECT_TRUE(boxes_.Shown().empty()) << "nothing said";
    form_.reset();
    if (c.heldElsewhere) ::UnregisterHotKey(first, 0x7002);
    ::DestroyWindow(first);
  }
}

// A hotkey remembered but refused at start (another program, or a first instance, holds it) is
// still the user's choice: "Quitar" forgets it for good, and "Aceptar" of another one replaces it.
TEST_F(HotkeyTest, QuitarForgetsAHotkeyThatWasRefusedAtStart) {
  struct Case {
    const char* what;
    std::uint16_t chosen;  // in the window, after it showed none
    bool quitar;
  };
  const Case cases[] = {
      {"Quitar", 0, true},
      {"Aceptar with the control left empty", 0, false},
      {"Aceptar of another combination", kCtrlAltF10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tizmo_test::ForgetTestPlace();
    const DWORD stored = kCtrlAltF9;
    ASSERT_EQ(::RegSetKeyValueW(place_.root, place_.path.c_str(), L"Atajo", REG_DWORD, &stored,
                                sizeof stored),
              ERROR_SUCCESS);
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(::RegisterHotKey(other, 0x7003, MOD_CONTROL | MOD_ALT, VK_F9));
    OpenWithTray();
    ASSERT_EQ(form_.Parts().Atajo().Held(), 0);
    Choose([&c](TFAtajo& w) {
      EXPECT_EQ(w.HotKey1.Value(), 0) << "shows what is held: none";
      w.HotKey1.SetValue(c.chosen);
      (c.quitar ? w.Button2 : w.Button1).Click();
    });
    EXPECT_EQ(form_.Parts().Atajo().Held(), c.chosen);
    EXPECT_EQ(Kept(), c.chosen) << "what the next start holds";
    form_.reset();
    ::UnregisterHotKey(other, 0x7003);
    ::DestroyWindow(other);
    // The other program gone, the next start holds what was chosen, and no more.
    OpenWithTray();
    EXPECT_EQ(form_.Parts().Atajo().Held(), c.chosen);
    form_.reset();
  }
  EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
