// A frame: a panel-like child window with its own layout and class, created without a parent and
// later made a child of a form or panel (SetParent). Aligned to the parent's client area (with
// margins) or placed at its designed position; anchored controls keep their distance to the
// edges of the designed size.
#pragma once

#include <vector>

#include "ui/container.h"

namespace ui {

namespace detail {
struct FrameSpec {
  int width = 0, height = 0, left = 0, top = 0;
  Align align = Align::None;
  bool alignWithMargins = false;
  Margins margins{};
  bool visible = true;
  int tabOrder = -1;
  Color color = Color::Inherit;
  const FontSpec* font = nullptr;
};
}  // namespace detail

class Frame : public Container {
 public:
  template <class F>
  Frame(Component* owner, const FrameLayout<F>& layout, F& self)
      : Frame(owner,
              detail::FrameSpec{layout.width, layout.height, layout.left, layout.top, layout.align,
                                layout.alignWithMargins, layout.margins, layout.visible,
                                layout.tabOrder, layout.color, layout.font},
              detail::Bind(layout.controls, self)) {}

  // Makes the frame a child of `parent`, above the parent's other children. The frame's controls
  // exist from construction; their windows are created here (before, setters just record values).
  void SetParent(Container& parent);

 protected:
  Frame(Component* owner, detail::FrameSpec desc, const std::vector<detail::ControlSpec>& controls);
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  RECT Arrange(const RECT& client, SIZE designed, UINT dpi) const override;
  SIZE DesignedClientSize() const noexcept override;

 private:
  detail::FrameSpec spec_;
};

}  // namespace ui
