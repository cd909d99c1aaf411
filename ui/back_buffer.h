// DIB sections, and the one way a window of ours paints: into a back buffer (a DIB section) as
// large as what is invalid, drawn through one kept memory DC, then copied to the screen in one
// BitBlt.
#pragma once

#include <windows.h>

#include "base/error.h"
#include "base/handle.h"

namespace ui {

// A 32-bit top-down DIB section of width × height; `bits` receives its pixels. Unlike a bitmap
// compatible with a window's DC, making one needs nothing from the display driver, which on some
// systems is a round trip to the display server. Throws base::Error.
base::UniqueBitmap CreateDib(int width, int height, void** bits);

// The memory DC that back buffers are drawn through, made on first use and kept: making a DC asks
// some display drivers for the screen's layout, a round trip to the display server, and the eye
// lights repaint 41 times a cycle. The application keeps one for all its windows.
class KeptDc {
 public:
  KeptDc() = default;
  KeptDc(const KeptDc&) = delete;
  KeptDc& operator=(const KeptDc&) = delete;

 private:
  friend class BufferDc;
  base::UniqueMemoryDc dc_;
  bool inUse_ = false;
};

// A memory DC for a back buffer: the kept one, its state saved and restored around each use. A
// paint inside a paint, should one ever happen, gets a DC of its own.
class BufferDc {
 public:
  BufferDc(KeptDc& kept, HDC target) {
    if (!kept.inUse_) {
      if (!kept.dc_)
        kept.dc_.reset(base::Check(::CreateCompatibleDC(target), "CreateCompatibleDC"));
      dc_ = kept.dc_.get();
      kept.inUse_ = true;
      kept_ = &kept;
    } else {
      own_.reset(base::Check(::CreateCompatibleDC(target), "CreateCompatibleDC"));
      dc_ = own_.get();
    }
    saved_ = ::SaveDC(dc_);
  }
  ~BufferDc() {
    ::RestoreDC(dc_, saved_);
    if (kept_) kept_->inUse_ = false;
  }
  BufferDc(const BufferDc&) = delete;
  BufferDc& operator=(const BufferDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  KeptDc* kept_ = nullptr;  // the kept DC while this one uses it
  base::UniqueMemoryDc own_;
  HDC dc_ = nullptr;
  int saved_ = 0;
};

// The WM_PAINT of `hwnd`: `paint(dc, client)` draws the window in its client coordinates into a
// back buffer of just the invalid part, drawn through `kept`, which is then copied to the screen.
// A blink repaints two small squares, not the whole window.
template <class PaintFn>
void PaintInvalid(HWND hwnd, KeptDc& kept, PaintFn&& paint) {
  base::PaintDc target(hwnd);
  RECT client;
  ::GetClientRect(hwnd, &client);
  RECT area;
  if (!::IntersectRect(&area, &target.dirty(), &client)) return;
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  BufferDc mem(kept, target.get());
  void* bits = nullptr;
  base::UniqueBitmap buffer = CreateDib(w, h, &bits);
  base::SelectGuard select(mem.get(), buffer.get());
  // The window's own coordinates, shifted so that the area starts at the buffer's 0,0.
  ::SetViewportOrgEx(mem.get(), -area.left, -area.top, nullptr);
  paint(mem.get(), client);
  ::SetViewportOrgEx(mem.get(), 0, 0, nullptr);
  ::BitBlt(target.get(), area.left, area.top, w, h, mem.get(), 0, 0, SRCCOPY);
}

// The one paint path of a window: WM_PAINT through a back buffer (drawn through `kept`),
// WM_PRINTCLIENT straight into the given DC, both drawn by `paint(dc, client)`. False for any
// other message.
template <class PaintFn>
bool HandlePaintMessage(HWND hwnd, UINT msg, WPARAM wparam, KeptDc& kept, PaintFn&& paint) {
  if (msg == WM_PAINT) {
    PaintInvalid(hwnd, kept, paint);
    return true;
  }
  if (msg == WM_PRINTCLIENT) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    paint(reinterpret_cast<HDC>(wparam), client);
    return true;
  }
  return false;
}

}  // namespace ui
