// The hotkey's stored form: the hotkey control's own values read back as they are; anything else
// is no hotkey.
#include <gtest/gtest.h>

#include "settings/stored_hotkey.h"

namespace settings {
namespace {

TEST(StoredHotkey, AHotkeyControlsValueIsKeptAndAnythingElseIsNone) {
  struct Case {
    const char* name;
    std::uint32_t stored;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"Ctrl+Alt+F9", 0x0678, 0x0678},
      {"Shift+Ctrl+Alt+extended Home", 0x0F24, 0x0F24},
      {"F9 alone", 0x0078, 0x0078},
      {"none", 0, 0},
      {"modifiers without a key", 0x0600, 0},
      {"key 255", 0x06FF, 0},
      {"a fifth modifier bit", 0x1078, 0},
      {"beyond 16 bits", 0x10678, 0},
      {"all ones (-1 as a DWORD)", 0xFFFFFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HotkeyFrom(c.stored), c.expected);
  }
}

// Such a value comes from a hand edit or another program: held, a key without Ctrl or Alt would be
// taken from whatever the user types anywhere. The function keys type nothing and may stand alone.
TEST(StoredHotkey, AKeyWithoutCtrlOrAltIsNoneUnlessItIsAFunctionKey) {
  struct Case {
    const char* name;
    std::uint32_t stored;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"A", 0x0041, 0},
      {"Shift+A", 0x0141, 0},
      {"extended A", 0x0841, 0},
      {"0", 0x0030, 0},
      {"Shift+9", 0x0139, 0},
      {"Space", 0x0020, 0},
      {"Enter", 0x000D, 0},
      {"numeric keypad's Enter (extended)", 0x080D, 0},
      {"Tab", 0x0009, 0},
      {"Esc", 0x001B, 0},
      {"Backspace", 0x0008, 0},
      {"Delete", 0x002E, 0},
      {"Insert", 0x002D, 0},
      {"Home", 0x0024, 0},
      {"End", 0x0023, 0},
      {"Page Down", 0x0022, 0},
      {"Shift+extended Left", 0x0925, 0},
      {"Down", 0x0028, 0},
      {"numeric keypad 5", 0x0065, 0},
      {"numeric keypad /, just below F1", 0x006F, 0},
      {"comma", 0x00BC, 0},
      {"Shift+period", 0x01BE, 0},
      {"the key beside 1", 0x00C0, 0},
      {"Caps Lock", 0x0014, 0},
      {"the menu key", 0x005D, 0},
      {"the Windows key", 0x005B, 0},
      {"the key just above F24", 0x0088, 0},
      {"F1", 0x0070, 0x0070},
      {"F24", 0x0087, 0x0087},
      {"Shift+F10", 0x0179, 0x0179},
      {"Ctrl+A", 0x0241, 0x0241},
      {"Alt+A", 0x0441, 0x0441},
      {"Ctrl+Shift+Delete", 0x032E, 0x032E},
      {"Ctrl+Alt+Space", 0x0620, 0x0620},
      {"Alt+extended Home", 0x0C24, 0x0C24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HotkeyFrom(c.stored), c.expected);
  }
}

}  // namespace
}  // namespace settings
