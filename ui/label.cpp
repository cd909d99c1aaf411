#include "ui/label.h"

#include "ui/handle.h"

namespace ui {

Label::Label(Component* owner, Container* parent, const ControlLayout& desc)
    : Control(owner, parent, desc),
      wordWrap_(desc.wordWrap),
      autoSize_(desc.autoSize),
      // A label's text starts at its left edge unless the layout says otherwise.
      alignment_(desc.alignment == TextAlign::Center && !desc.wordWrap ? TextAlign::Left
                                                                       : desc.alignment) {}

void Label::Draw(HDC dc) {
  RECT r = BoundsRect();
  SelectGuard font(dc, FontFor(Font(), Dpi()));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  UINT format = DT_NOPREFIX | DT_EXPANDTABS;
  format |= wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  format |= alignment_ == TextAlign::Center ? DT_CENTER : DT_LEFT;
  if (autoSize_) {
    RECT calc = r;
    ::DrawTextW(dc, Caption().c_str(), static_cast<int>(Caption().size()), &calc,
                format | DT_CALCRECT);
    if (!wordWrap_) r.right = calc.right;
    r.bottom = calc.bottom;
  }
  ::DrawTextW(dc, Caption().c_str(), static_cast<int>(Caption().size()), &r, format);
}

void Label::CaptionChanged() {
  Invalidate();
}

}  // namespace ui
