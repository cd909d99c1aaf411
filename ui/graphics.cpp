/*
 * Maps the layouts' colours, fonts and cursors to GDI and user objects. Inherit resolves to the
 * face colour here, so finding the parent's colour is left to the caller. Fonts are created on a
 * cache miss and stay owned by the map.
 */
#include "ui/graphics.h"

#include "base/error.h"
#include "base/handle.h"
#include "ui/dpi.h"

namespace ui {

COLORREF ToColorRef(Color color) {
  switch (color) {
    case Color::White:
      return RGB(255, 255, 255);
    case Color::BtnFace:
    case Color::Inherit:
      break;
  }
  return ::GetSysColor(COLOR_BTNFACE);
}

HBRUSH BrushFor(Color color) {
  if (color == Color::White) return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  return ::GetSysColorBrush(COLOR_BTNFACE);
}

HFONT FontCache::Get(const FontSpec& desc, UINT dpi) {
  // The name is stored as a string, so equal names match whatever pointer they came from.
  decltype(fonts_)::key_type key{desc.name, desc.height, static_cast<BYTE>(desc.charset),
                                 static_cast<BYTE>(desc.quality), dpi};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();

  LOGFONTW lf{};
  // A height of -11 at 120 DPI becomes -14; the sign survives scaling.
  lf.lfHeight = Scale(desc.height, dpi);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = static_cast<BYTE>(desc.charset);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = static_cast<BYTE>(desc.quality);
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  ::lstrcpynW(lf.lfFaceName, desc.name, LF_FACESIZE);
  base::UniqueFont font(base::Check(::CreateFontIndirectW(&lf), "CreateFontIndirectW"));
  // Taken before the move below, which leaves font empty.
  HFONT result = font.get();
  fonts_.emplace(std::move(key), std::move(font));
  return result;
}

HCURSOR CursorFor(Cursor cursor) {
  return cursor == Cursor::Help ? ::LoadCursorW(nullptr, IDC_HELP) : nullptr;
}

}  // namespace ui
