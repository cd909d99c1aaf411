// One icon in the notification area, owned: added with a window handle and an id (a GUID would tie
// it to the .exe's path, and a copy moved elsewhere could not add it), deleted by its owner.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Shell_NotifyIconW, or a stand-in that a test puts in its place.
using Notifier = std::function<BOOL(DWORD message, NOTIFYICONDATAW& data)>;
Notifier SystemNotifier();

class NotifyIcon {
 public:
  // `callback` is the message the icon's events come to `owner` as, in the version-4 form.
  NotifyIcon(HWND owner, UINT id, UINT callback, Notifier notify);
  ~NotifyIcon();
  NotifyIcon(const NotifyIcon&) = delete;
  NotifyIcon& operator=(const NotifyIcon&) = delete;

  // Adds the icon (after the taskbar was re-created: again) and returns whether it is there.
  bool Add(HICON icon, std::wstring_view tip);
  // Changes the picture and the tip of an icon that is there; one the shell has lost is
  // added again when the taskbar comes back.
  void Update(HICON icon, std::wstring_view tip);
  // Gives the keyboard focus back to the icon (after its menu was dismissed).
  void GiveFocusBack();
  void Remove();
  bool Added() const noexcept { return added_; }

 private:
  NOTIFYICONDATAW Data(UINT flags, HICON icon, std::wstring_view tip) const;

  HWND owner_;
  UINT id_;
  UINT callback_;
  Notifier notify_;
  bool added_ = false;
  bool tried_ = false;  // an add was asked for before
};

}  // namespace shell
