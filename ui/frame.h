// A frame: a panel-like child window with its own controls and class, created without a parent and
// later made a child of a form or panel (SetParent). Aligned to the parent's client area (with
// margins) or placed at its designed position; anchored controls keep their distance to the
// edges of the designed size.
#pragma once

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

enum class Align { None, Client };

struct Margins {
  int left = 3;
  int top = 3;
  int right = 3;
  int bottom = 3;
};

struct FrameDesc {
  int left = 0;  // used when not aligned
  int top = 0;
  int width = 0;  // designed size: anchored controls keep their distances to it
  int height = 0;
  Align align = Align::None;
  bool alignWithMargins = false;
  Margins margins{};
  bool visible = true;
  int tabOrder = -1;
  Color color = Color::Inherit;
  const FontSpec* font = nullptr;  // nullptr: the parent's
};

class Frame : public Container {
 public:
  // The frame as `desc` says; its controls are members of the derived class. The description is
  // copied; the font it points to must outlive the frame.
  Frame(Component* owner, const FrameDesc& desc);

  // Makes the frame a child of `parent`, above the parent's other children. The frame's controls
  // exist from construction; their windows are created with the frame's, once it is the child of
  // a window (until then, setters just record values).
  void SetParent(Container& parent);

  // Aligned to its parent's whole client area: while shown it covers its parent's other
  // controls, and the keyboard stays inside it.
  bool Covers() const noexcept { return desc_.align == Align::Client; }

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  RECT Arrange(const RECT& client, SIZE designed, UINT dpi) const override;
  SIZE DesignedClientSize() const noexcept override;
  // A covering frame takes the focus from what it covers when shown (onto itself; the form can
  // put it on one of its controls) and gives it back when hidden.
  void VisibleChanged() override;

 private:
  FrameDesc desc_;
  HWND returnFocus_ = nullptr;  // where the focus was when the frame was shown
};

}  // namespace ui
