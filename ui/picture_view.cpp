#include "ui/picture_view.h"

#include <algorithm>

#include "ui/dpi.h"

namespace ui {

PictureView::PictureView(PictureCache& pictures, const PictureSource& source, bool proportional,
                         bool transparent)
    : picture_(pictures.Load(source)),
      proportional_(proportional),
      colorKeyed_(transparent && source.format == PictureFormat::Bmp) {}

RECT PictureView::Rect(const RECT& bounds, UINT dpi) const noexcept {
  if (!picture_) return RECT{bounds.left, bounds.top, bounds.left, bounds.top};
  const int boxW = bounds.right - bounds.left;
  const int boxH = bounds.bottom - bounds.top;
  // The picture's own size at this DPI; fitted into the control if asked and larger.
  int w = Scale(picture_->Width(), dpi);
  int h = Scale(picture_->Height(), dpi);
  if (proportional_ && (w > boxW || h > boxH)) {
    // Fit inside the box keeping the aspect ratio (64-bit products: no overflow).
    if (static_cast<long long>(boxW) * picture_->Height() <=
        static_cast<long long>(boxH) * picture_->Width()) {
      w = boxW;
      h = static_cast<int>(static_cast<long long>(boxW) * picture_->Height() / picture_->Width());
    } else {
      h = boxH;
      w = static_cast<int>(static_cast<long long>(boxH) * picture_->Width() / picture_->Height());
    }
  }
  return RECT{bounds.left, bounds.top, bounds.left + std::max(w, 0), bounds.top + std::max(h, 0)};
}

void PictureView::Draw(HDC dc, const RECT& bounds, UINT dpi) const {
  if (!picture_) return;
  const RECT r = Rect(bounds, dpi);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // Clip to the control, as a picture larger than its control is cut at the control's edges.
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  picture_->Scaled(w, h, colorKeyed_).Draw(dc, r.left, r.top);
  ::RestoreDC(dc, saved);
}

}  // namespace ui
