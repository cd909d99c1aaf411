/*
 * Paints a caption over the background colour and, with auto-sizing on, makes the window large
 * enough for it. Layout and painting measure through the same helper with the same flags, so the
 * room set aside matches what is drawn. Layout picks the font for the DPI it is given, painting
 * for the control's own.
 */
#include "ui/label.h"

#include <algorithm>

#include "base/handle.h"
#include "ui/app_context.h"
#include "ui/error.h"

namespace ui {

Label::Label(Container& parent, const LabelDesc& desc)
    : SelfDrawn(parent, desc),
      wordWrap_(desc.wordWrap),
      autoSize_(desc.autoSize),
      alignment_(desc.alignment) {
  PlaceInParent();
}

HWND Label::CreateHandle(HWND parent, const RECT& pixels) {
  // A static text passes the mouse on to its parent. SS_OWNERDRAW: the class draws no text of its
  // own when the caption changes; this window repaints itself instead.
  return CreateSubclassed(L"STATIC", WS_CHILD | SS_OWNERDRAW, parent, pixels);
}

UINT Label::Format() const noexcept {
  UINT format = DT_NOPREFIX | DT_EXPANDTABS;
  format |= wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  format |= alignment_ == TextAlign::Center ? DT_CENTER : DT_LEFT;
  return format;
}

// With DT_CALCRECT nothing is drawn: a single line moves the right edge to the text's end, while
// wrapped text breaks at the width of `at` and moves the bottom edge.
RECT Label::Measure(HDC dc, const RECT& at) const {
  RECT calc = at;
  ::DrawTextW(dc, Caption().c_str(), static_cast<int>(Caption().size()), &calc,
              Format() | DT_CALCRECT);
  return calc;
}

void Label::Paint(HDC dc, const RECT& client) {
  ::FillRect(dc, &client, BrushFor(Background()));
  RECT r = client;
  base::SelectGuard font(dc, App()->Fonts().Get(Font(), Dpi()));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  if (autoSize_) {
    const RECT calc = Measure(dc, r);
    if (!wordWrap_) r.right = calc.right;
    r.bottom = calc.bottom;
  }
  ::DrawTextW(dc, Caption().c_str(), static_cast<int>(Caption().size()), &r, Format());
}

RECT Label::Arrange(const RECT& client, SIZE designed, UINT dpi) const {
  RECT r = SelfDrawn::Arrange(client, designed, dpi);
  if (!autoSize_) return r;
  base::WindowDc screen(nullptr);
  base::SelectGuard font(screen.get(), App()->Fonts().Get(Font(), dpi));
  const RECT calc = Measure(screen.get(), r);
  // Only grows: a 100 by 13 box around a 140 by 16 text becomes 140 by 16.
  if (!wordWrap_) r.right = std::max(r.right, calc.right);
  r.bottom = std::max(r.bottom, calc.bottom);
  return r;
}

void Label::CaptionChanged() {
  SelfDrawn::CaptionChanged();
  Invalidate();
}

}  // namespace ui
