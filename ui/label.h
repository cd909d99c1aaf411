// A text in the control's font (with the font's quality), optionally word-wrapped at the control's
// width. Its window is a static text carrying the caption, for screen readers, that paints the
// text itself over its parent's colour, as it would look painted straight onto the parent.
#pragma once

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/self_drawn.h"

namespace ui {

struct LabelDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  TextAlign alignment = TextAlign::Left;
  bool wordWrap = false;  // wrapped at the label's width
  bool autoSize = false;  // the label grows to hold its caption
  bool visible = true;
};

class Label : public SelfDrawn {
 public:
  Label(Container& parent, const LabelDesc& desc);
  bool WordWrap() const noexcept { return wordWrap_; }

  void Paint(HDC dc, const RECT& client) override;
  // An auto-sized label's window grows to hold its text where the text is larger.
  RECT Arrange(const RECT& client, SIZE designed, UINT dpi) const override;

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void CaptionChanged() override;

 private:
  UINT Format() const noexcept;
  // The text's extent when drawn from the top-left corner of `at`.
  RECT Measure(HDC dc, const RECT& at) const;

  bool wordWrap_;
  bool autoSize_;
  TextAlign alignment_;
};

}  // namespace ui
