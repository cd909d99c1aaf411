/*
 * Blocks until the user answers, then passes back MessageBoxW's own result.
 */
#include "ui/message_box.h"

namespace ui {

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace ui
