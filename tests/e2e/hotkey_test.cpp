// The hotkey with real keys: chosen in its window (opened by "Atajo de teclado…" from the icon's
// menu, by its access key), a combination another program holds refused there, and the one chosen
// pressed anywhere switching the real program on and off, also after a restart, and with a second
// instance running the first's alone; a stored key without Ctrl or Alt held by nobody. Screenshots:
// the window with a combination, and with the refusal.
#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "input.h"
#include "options.h"
#include "program.h"
#include "tests/support/handle.h"
#include "window_query.h"

namespace e2e {
namespace {

constexpr wchar_t kCaption[] = L"Atajo de teclado";
constexpr WORD kCtrlAltF9 = ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F9;
constexpr WORD kCtrlAltF10 = ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F10;

// Named as its group: the test entries pick tests by the fixture's name.
class Hotkey : public ProgramTest {
 protected:
  // Wine draws every icon in one strip along the desktop's bottom, filled from the right; the
  // program's is the only one. A right click on it, then the item's access key.
  void OpenHotkeyWindow() {
    const RECT strip = WindowRect(::FindWindowW(L"Shell_TrayWnd", nullptr));
    const LONG side = strip.bottom - strip.top;
    ASSERT_TRUE(::SetCursorPos(strip.right - side / 2, strip.top + side / 2));
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    ASSERT_EQ(::SendInput(2, in, sizeof(INPUT)), 2u);
    ASSERT_TRUE(::SetCursorPos(0, 0));  // off the icon, or its tip would come up over the menu
    std::this_thread::sleep_for(kReaction);
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    ASSERT_TRUE(menu && ::IsWindowVisible(menu)) << "no menu after a right click on the icon";
    ASSERT_NO_FATAL_FAILURE(Key('J'));
    const std::vector<HWND> windows = TopLevelWindows(program_->pid(), kCaption);
    ASSERT_EQ(windows.size(), 1u) << "\"Atajo de teclado…\" showed no window";
    window_ = windows.front();
    control_ = FindDescendant(window_, HOTKEY_CLASSW, kCaption);
    ASSERT_NE(control_, nullptr) << "no hotkey control named \"Atajo de teclado\"";
    EXPECT_EQ(Focus(), control_) << "the focus starts in the hotkey control";
  }

  // Ctrl+Alt and the key, pressed as a user presses them.
  void Combination(WORD vk) {
    ASSERT_TRUE(PressKeys({VK_CONTROL, VK_MENU, vk}));
    std::this_thread::sleep_for(kReaction);
    Settle();
  }
  WORD Shown() const { return static_cast<WORD>(::SendMessageW(control_, HKM_GETHOTKEY, 0, 0)); }
  std::optional<DWORD> Stored() const {
    DWORD value = 0, size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo", L"Atajo", RRF_RT_REG_DWORD,
                       nullptr, &value, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    return value;
  }

  HWND window_ = nullptr;
  HWND control_ = nullptr;
};

TEST_F(Hotkey, ChosenWithRealKeysItSwitchesTheProgramAndIsRemembered) {
  // Ctrl+Alt+F10 held by this process, as by another program: refused, and said.
  HWND other = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(::RegisterHotKey(other, 1, MOD_CONTROL | MOD_ALT, VK_F10));
  ASSERT_NO_FATAL_FAILURE(OpenHotkeyWindow());
  EXPECT_EQ(Shown(), 0) << "none at first";
  // Keys pressed for a combination someone holds go to the holder, never to the control: it is put
  // there by message instead.
  ::SendMessageW(control_, HKM_SETHOTKEY, kCtrlAltF10, 0);
  ASSERT_NO_FATAL_FAILURE(Key(VK_RETURN));
  HWND taken = FindDescendant(window_, L"Static",
                              L"Otro programa ya usa esa combinación; se mantiene la "
                              L"anterior.");
  ASSERT_TRUE(::IsWindow(window_)) << "the window stays";
  EXPECT_TRUE(taken && ::IsWindowVisible(taken)) << "the window says the combination is taken";
  SaveShot(window_, "hotkey-taken");
  ::UnregisterHotKey(other, 1);
  ::DestroyWindow(other);

  // Ctrl+Alt+F9 instead, pressed in the control; Enter is "Aceptar".
  ASSERT_NO_FATAL_FAILURE(Combination(VK_F9));
  EXPECT_EQ(Shown(), kCtrlAltF9) << "the control shows the keys pressed";
  EXPECT_FALSE(::IsWindowVisible(taken)) << "the refusal spoke of the combination before";
  SaveShot(window_, "hotkey");
  ASSERT_NO_FATAL_FAILURE(Key(VK_RETURN));
  EXPECT_FALSE(::IsWindow(window_)) << "accepted: the window is gone";
  EXPECT_EQ(Stored(), kCtrlAltF9);
  EXPECT_TRUE(IsInactive());

  // Pressed, wherever the focus is: "Activar" by hand; again, "Desactivar".
  const auto pressed = Clock::now();
  ASSERT_TRUE(PressKeys({VK_CONTROL, VK_MENU, VK_F9}));
  EXPECT_GE(keys_->WaitForEvents(2, pressed + 2 * kReaction).size(), 2u)
      << "no F15 pair after the hotkey";
  Settle();
  EXPECT_TRUE(IsActive());
  ASSERT_NO_FATAL_FAILURE(Combination(VK_F9));
  EXPECT_TRUE(IsInactive()) << "one press, one switch";

  // Held again after a restart. (A combination held down switches once on Windows, which
  // honours MOD_NOREPEAT; Wine 8 sends every repeat, so that is not looked at here.)
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Combination(VK_F9));
  EXPECT_TRUE(IsActive()) << "the hotkey remembered";

  // A second instance finds it held by the first: it says nothing, and the presses stay the
  // first's.
  // Its window takes the X focus a moment after it appears, which would let go of keys held across
  // it: the combination waits for that.
  const XFocusWatch focus;
  ASSERT_TRUE(focus.started()) << "the pointer could not be parked or the key not pressed";
  Program second(TheOptions().program);
  ASSERT_TRUE(second.error().empty()) << second.error();
  ASSERT_TRUE(focus.WaitForFocus(5s)) << "the second window did not take the X focus";
  HWND secondStatus = FindDescendant(second.main_window(), L"", L"Tizmo inactivo");
  ASSERT_NE(secondStatus, nullptr);
  EXPECT_TRUE(TopLevelWindows(second.pid(), L"Error").empty())
      << "the second instance said something";
  ASSERT_NO_FATAL_FAILURE(Combination(VK_F9));
  EXPECT_TRUE(IsInactive()) << "the first instance's";
  EXPECT_EQ(TextOf(secondStatus), L"Tizmo inactivo") << "not the second's";
  ASSERT_TRUE(::PostMessageW(second.main_window(), WM_CLOSE, 0, 0));
  EXPECT_EQ(second.WaitForExit(kCloseLimit), std::optional<DWORD>(0));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// A stored key without Ctrl or Alt (a hand edit, another program's value) would be taken from
// whatever the user types anywhere: such a value is held by nobody, and its key pressed does not
// switch the program. A function key alone is held.
TEST_F(Hotkey, AStoredKeyWithoutCtrlOrAltIsNotHeldButAFunctionKeyAloneIs) {
  struct Case {
    const char* name;
    bool shift;
    WORD key;
    bool held;
  };
  const Case cases[] = {
      {"A", false, 'A', false},
      {"Shift+A", true, 'A', false},
      {"F9", false, VK_F9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD stored = (c.shift ? HOTKEYF_SHIFT << 8 : 0) | c.key;
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo", L"Atajo", REG_DWORD,
                                &stored, sizeof stored),
              ERROR_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(Restart());

    // Free for any other program to take, as a key for typing must be.
    const tizmo_test::UniqueWindow probe(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0,
                                                           HWND_MESSAGE, nullptr,
                                                           ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(probe);
    const bool free = ::RegisterHotKey(probe.get(), 1, c.shift ? MOD_SHIFT : 0, c.key) != FALSE;
    if (free) ::UnregisterHotKey(probe.get(), 1);
    EXPECT_EQ(free, !c.held) << (c.held ? "not held" : "held by the program");

    ASSERT_TRUE(c.shift ? PressKeys({VK_SHIFT, c.key}) : PressKeys({c.key}));
    std::this_thread::sleep_for(kReaction);
    Settle();
    if (c.held) {
      EXPECT_TRUE(IsActive()) << "the function key alone switches the program";
    } else {
      EXPECT_TRUE(IsInactive()) << "the key switched the program";
    }
  }
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// A remembered hotkey that another program holds at start is not held, and the window shows none;
// "Quitar" there still means none from now on: with the other program gone, the next start holds
// nothing, and the combination switches nothing.
TEST_F(Hotkey, QuitarForgetsARememberedHotkeyThatWasRefusedAtStart) {
  const DWORD stored = kCtrlAltF9;
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo", L"Atajo", REG_DWORD,
                              &stored, sizeof stored),
            ERROR_SUCCESS);
  const tizmo_test::UniqueWindow other(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0,
                                                         HWND_MESSAGE, nullptr,
                                                         ::GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(other);
  ASSERT_TRUE(::RegisterHotKey(other.get(), 1, MOD_CONTROL | MOD_ALT, VK_F9));
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(OpenHotkeyWindow());
  EXPECT_EQ(Shown(), 0) << "none is held";
  HWND quitar = FindDescendant(window_, L"Button", L"Quitar");
  ASSERT_NE(quitar, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(quitar));
  // A click, unlike a key here, returns before the program has handled it.
  const auto clicked = Clock::now();
  while (::IsWindow(window_) && Clock::now() < clicked + kReaction) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_FALSE(::IsWindow(window_)) << "Quitar closes the window";
  EXPECT_EQ(Stored(), std::optional<DWORD>(0)) << "none remembered";
  ::UnregisterHotKey(other.get(), 1);

  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(Combination(VK_F9));
  EXPECT_TRUE(IsInactive()) << "the combination removed still switches the program";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

}  // namespace
}  // namespace e2e
