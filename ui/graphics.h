// Colours, fonts and cursors as the layouts name them.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "base/handle.h"

namespace ui {

enum class Color {
  Inherit,  // the parent's colour (and background)
  BtnFace,  // the system's face colour for dialogs and buttons
  White,
};

COLORREF ToColorRef(Color color);
// A brush of that colour. Owned by the layer (system or cached brushes): never delete it.
HBRUSH BrushFor(Color color);

enum class Charset : BYTE {
  Default = DEFAULT_CHARSET,
  Ansi = ANSI_CHARSET,
};

enum class FontQuality : BYTE {
  Default = DEFAULT_QUALITY,
  ClearTypeNatural = CLEARTYPE_NATURAL_QUALITY,
};

// A font by name and height in 96-DPI pixels (negative: character height, as LOGFONT's lfHeight).
struct FontSpec {
  const wchar_t* name = L"Tahoma";
  int height = -11;
  Charset charset = Charset::Default;
  FontQuality quality = FontQuality::Default;
};

// The fonts the windows use, one per description and DPI, each created on first use and kept for
// the cache's life (a window that changes DPI switches to the other). The application keeps one.
class FontCache {
 public:
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The HFONT for `desc` at `dpi`. The cache owns it: never delete it.
  HFONT Get(const FontSpec& desc, UINT dpi);

 private:
  std::map<std::tuple<std::wstring, int, BYTE, BYTE, UINT>, base::UniqueFont> fonts_;
};

enum class Cursor {
  Default,  // the parent's, normally the arrow
  Help,     // IDC_HELP
};

// The shared system cursor; nullptr for Cursor::Default.
HCURSOR CursorFor(Cursor cursor);

}  // namespace ui
