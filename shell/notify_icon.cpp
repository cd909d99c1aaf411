#include "shell/notify_icon.h"

#include <algorithm>
#include <utility>

namespace shell {

Notifier SystemNotifier() {
  return [](DWORD message, NOTIFYICONDATAW& data) { return ::Shell_NotifyIconW(message, &data); };
}

NotifyIcon::NotifyIcon(HWND owner, UINT id, UINT callback, Notifier notify)
    : owner_(owner), id_(id), callback_(callback), notify_(std::move(notify)) {}

NotifyIcon::~NotifyIcon() {
  Remove();
}

NOTIFYICONDATAW NotifyIcon::Data(UINT flags, HICON icon, std::wstring_view tip) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = id_;
  data.uFlags = flags;
  data.uCallbackMessage = callback_;
  data.hIcon = icon;
  // The tip is ours and short; cut, never overrun, should it ever grow.
  const size_t n = std::min(tip.size(), std::size(data.szTip) - 1);
  std::copy_n(tip.data(), n, data.szTip);
  data.uVersion = NOTIFYICON_VERSION_4;
  return data;
}

bool NotifyIcon::Add(HICON icon, std::wstring_view tip) {
  // A taskbar that was re-created has lost the icon, but one that only says so again (or a test)
  // may still hold it: it goes first, so that the add does not fail as a duplicate. Whether there
  // was one to delete does not matter. The window's first add has nothing to delete.
  if (std::exchange(tried_, true)) {
    NOTIFYICONDATAW gone = Data(0, nullptr, {});
    static_cast<void>(notify_(NIM_DELETE, gone));
    added_ = false;
  }
  // Version 4 shows the standard tip only when asked to (NIF_SHOWTIP).
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP, icon, tip);
  if (!notify_(NIM_ADD, data)) return false;
  added_ = true;
  if (!notify_(NIM_SETVERSION, data)) {
    // Without version 4 the events would come in another form: better no icon than a deaf one.
    Remove();
  }
  return added_;
}

void NotifyIcon::Update(HICON icon, std::wstring_view tip) {
  if (!added_) return;
  NOTIFYICONDATAW data = Data(NIF_ICON | NIF_TIP | NIF_SHOWTIP, icon, tip);
  // A failure means the shell has lost the icon (it ended); TaskbarCreated adds it again.
  if (!notify_(NIM_MODIFY, data)) added_ = false;
}

void NotifyIcon::GiveFocusBack() {
  if (!added_) return;
  NOTIFYICONDATAW data = Data(0, nullptr, {});
  // Only a courtesy to keyboard users: where the shell refuses, the focus stays where it went.
  static_cast<void>(notify_(NIM_SETFOCUS, data));
}

void NotifyIcon::Remove() {
  if (!added_) return;
  added_ = false;
  NOTIFYICONDATAW data = Data(0, nullptr, {});
  // On the way out there is nobody to tell: a shell that has lost the icon has nothing to remove.
  static_cast<void>(notify_(NIM_DELETE, data));
}

}  // namespace shell
