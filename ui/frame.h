// A frame: a panel-like child window with its own layout and class, created without a parent and
// later made a child of a form or panel (SetParent). Aligned to the parent's client area (with
// margins) or placed at its designed position; anchored controls keep their distance to the
// edges of the designed size.
#pragma once

#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

class Frame : public Container {
 public:
  // Builds the frame's controls from `layout`, whose handlers are members of the derived class.
  // The layout is copied; what it points to must outlive the frame, as the layout tables do.
  Frame(Component* owner, const FrameLayout& layout);

  // Makes the frame a child of `parent`, above the parent's other children. The frame's controls
  // exist from construction; their windows are created here (before, setters just record values).
  void SetParent(Container& parent);

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  RECT Arrange(const RECT& client, SIZE designed, UINT dpi) const override;
  SIZE DesignedClientSize() const noexcept override;

 private:
  FrameLayout layout_;
};

}  // namespace ui
