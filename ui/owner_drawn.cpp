#include "ui/owner_drawn.h"

namespace ui {

void OwnerDrawn::DrawItem(const DRAWITEMSTRUCT& item) {
  if (Container* parent = Parent()) parent->PaintArea(item.hDC, BoundsRect());
  // The focus shows once the keyboard has been used (the system's keyboard cues).
  if ((item.itemState & ODS_FOCUS) &&
      !(::SendMessageW(Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    RECT r = item.rcItem;
    ::DrawFocusRect(item.hDC, &r);
  }
}

}  // namespace ui
