#include "shell/notify_icon.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/handle.h"
#include "base/system_dlls.h"

namespace shell {
namespace {

// shell32, loaded when the first icon is asked for.
class Shell {
 public:
  BOOL Notify(DWORD message, NOTIFYICONDATAW& data) {
    if (!notify_) Load();
    if (!notify_) return FALSE;  // as a system without a notification area answers
    return notify_(message, &data);
  }

 private:
  void Load() {
    dll_ = base::LoadSystemDll(L"shell32.dll");
    if (!dll_) return;
    // Through void(*)(), the one function type that converts to every other without a warning.
    notify_ = reinterpret_cast<decltype(&::Shell_NotifyIconW)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(dll_.get(), "Shell_NotifyIconW")));
  }

  base::UniqueModule dll_;
  decltype(&::Shell_NotifyIconW) notify_ = nullptr;
};

}  // namespace

Notifier SystemNotifier() {
  // shell32 is large (about 1 MiB of working set, and time to load) and nothing but the icon
  // needs it; the icon comes after the window's first paint, and so does shell32.
  return [shell = std::make_shared<Shell>()](DWORD message, NOTIFYICONDATAW& data) {
    return shell->Notify(message, data);
  };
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
  return AddNew(icon, tip);
}

bool NotifyIcon::AddNew(HICON icon, std::wstring_view tip) {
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

bool NotifyIcon::Update(HICON icon, std::wstring_view tip) {
  if (!added_) return false;
  NOTIFYICONDATAW data = Data(NIF_ICON | NIF_TIP | NIF_SHOWTIP, icon, tip);
  if (notify_(NIM_MODIFY, data)) return true;
  // Refused: either the shell lost the icon (an add then takes) or it is busy (the add is refused
  // too, as a duplicate or for the same reason). The icon stays ours either way.
  return AddNew(icon, tip);
}

bool NotifyIcon::Inform(std::wstring_view title, std::wstring_view text) {
  if (!added_) return false;
  NOTIFYICONDATAW data = Data(NIF_INFO, nullptr, {});
  // Ours and short, like the tip: cut, never overrun.
  std::copy_n(title.data(), std::min(title.size(), std::size(data.szInfoTitle) - 1),
              data.szInfoTitle);
  std::copy_n(text.data(), std::min(text.size(), std::size(data.szInfo) - 1), data.szInfo);
  // None while the user does not want to be disturbed (quiet hours, a presentation).
  data.dwInfoFlags = NIIF_INFO | NIIF_RESPECT_QUIET_TIME;
  return notify_(NIM_MODIFY, data) != FALSE;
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
