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

}  // namespace
}  // namespace settings
