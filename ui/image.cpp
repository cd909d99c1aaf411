#include "ui/image.h"

#include <algorithm>

#include "ui/dpi.h"

namespace ui {
namespace {
ControlLayout SizedToPicture(ControlLayout desc, const Picture* picture) {
  if (desc.autoSize && picture) {
    desc.width = picture->Width();
    desc.height = picture->Height();
  }
  return desc;
}
}  // namespace

Image::Image(Component* owner, Container* parent, const ControlLayout& desc)
    : Image(owner, parent, desc, Picture::Load(desc.picture)) {}

Image::Image(Component* owner, Container* parent, const ControlLayout& desc,
             std::shared_ptr<const Picture> picture)
    : Control(owner, parent, SizedToPicture(desc, picture.get())),
      picture_(std::move(picture)),
      proportional_(desc.proportional),
      colorKeyed_(desc.transparent && desc.picture.format == PictureFormat::Bmp) {}

RECT Image::PictureRect() const noexcept {
  const RECT bounds = BoundsRect();
  if (!picture_) return RECT{bounds.left, bounds.top, bounds.left, bounds.top};
  const int boxW = bounds.right - bounds.left;
  const int boxH = bounds.bottom - bounds.top;
  const UINT dpi = Dpi();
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

void Image::Draw(HDC dc) {
  if (!picture_) return;
  const RECT r = PictureRect();
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // Clip to the control, as a picture larger than its control is cut at the control's edges.
  const RECT bounds = BoundsRect();
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  picture_->Scaled(w, h, colorKeyed_).Draw(dc, r.left, r.top);
  ::RestoreDC(dc, saved);
}

}  // namespace ui
