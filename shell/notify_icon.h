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
  // Changes the picture and the tip of an icon that is there, adding it again where the shell has
  // lost it. Returns whether the shell shows them now; a shell that is busy for a moment refuses,
  // and the icon stays ours: only a new taskbar (TaskbarCreated, then Add) means a new shell.
  bool Update(HICON icon, std::wstring_view tip);
  // Shows a notification from the icon (screen readers read it), which the shell takes away after
  // a while. Returns whether the shell took it.
  bool Inform(std::wstring_view title, std::wstring_view text);
  // Gives the keyboard focus back to the icon (after its menu was dismissed).
  void GiveFocusBack();
  void Remove();
  bool Added() const noexcept { return added_; }

 private:
  NOTIFYICONDATAW Data(UINT flags, HICON icon, std::wstring_view tip) const;
  // NIM_ADD, then version 4; a refused add changes nothing.
  bool AddNew(HICON icon, std::wstring_view tip);

  HWND owner_;
  UINT id_;
  UINT callback_;
  Notifier notify_;
  bool added_ = false;
  bool tried_ = false;  // an add was asked for before
};

}  // namespace shell
