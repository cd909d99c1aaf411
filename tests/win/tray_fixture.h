// The main window with its notification-area icon: every call to the shell recorded on its way
// through (and refused where a test says so), and the icon looked for in the shell itself.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "shell/notify_icon.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"
#include "ui/message_window.h"

namespace tizmo_test {

struct NotifyCall {
  DWORD message;
  UINT flags;
  HICON icon;
  std::wstring tip;
  bool painted;            // the window on screen, and neither it nor a child waiting to be painted
  bool accepted;           // what the shell answered
  std::wstring infoTitle;  // a notification's (NIF_INFO)
  std::wstring info;
};

// Whether `window` or one of its children waits to be painted.
inline bool WaitsForPaint(HWND window) {
  bool waits = ::GetUpdateRect(window, nullptr, FALSE) != FALSE;
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM found) {
        if (::GetUpdateRect(child, nullptr, FALSE)) *reinterpret_cast<bool*>(found) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&waits));
  return waits;
}

struct NotifyLog {
  std::vector<NotifyCall> calls;
  bool refuseAdd = false;
  int refuseModify = 0;  // how many of the next updates fail, as with a shell busy for a moment

  std::vector<NotifyCall> Of(DWORD message) const {
    std::vector<NotifyCall> out;
    for (const NotifyCall& c : calls) {
      if (c.message == message) out.push_back(c);
    }
    return out;
  }
  // The notifications shown, as "title: text".
  std::vector<std::wstring> Notifications() const {
    std::vector<std::wstring> out;
    for (const NotifyCall& c : calls) {
      if (c.message == NIM_MODIFY && (c.flags & NIF_INFO))
        out.push_back(c.infoTitle + L": " + c.info);
    }
    return out;
  }
  // The tip the icon was last given.
  std::wstring LastTip() const {
    for (auto c = calls.rbegin(); c != calls.rend(); ++c) {
      if (c->flags & NIF_TIP) return c->tip;
    }
    return {};
  }
};

class TrayTest : public MainWindowTest {
 public:
  shell::Notifier Recording() {
    return [log = log_](DWORD message, NOTIFYICONDATAW& data) -> BOOL {
      // The icon's window is hidden; the window that shows is its owner.
      HWND shown = ::GetWindow(data.hWnd, GW_OWNER);
      log->calls.push_back({message, data.uFlags, data.hIcon, data.szTip,
                            ::IsWindowVisible(shown) && !WaitsForPaint(shown), false,
                            data.szInfoTitle, data.szInfo});
      if (message == NIM_ADD && log->refuseAdd) return FALSE;
      if (message == NIM_MODIFY && log->refuseModify > 0) {
        --log->refuseModify;
        return FALSE;
      }
      const BOOL accepted = ::Shell_NotifyIconW(message, &data);
      log->calls.back().accepted = accepted != FALSE;
      return accepted;
    };
  }

  TFDaruzar& OpenWithTray() {
    const size_t adds = log_->Of(NIM_ADD).size();
    form_.Make({.workers = Workers(), .schedule = Stored(), .notify = Recording()});
    form_->Show();
    // The icon is asked for once the window has been painted.
    EXPECT_TRUE(PumpUntil([this, adds] { return log_->Of(NIM_ADD).size() > adds; },
                          std::chrono::seconds(5)));
    return *form_;
  }

  // The window the icon belongs to, where its events come: hidden, top-level, owned by the main
  // window.
  static HWND IconOwner(TFDaruzar& f) {
    HWND found = nullptr;
    while ((found =
                ::FindWindowExW(nullptr, found, ui::kMessageWindowClass, shell::kIconWindowName))) {
      if (::GetWindow(found, GW_OWNER) == f.Handle()) return found;
    }
    return nullptr;
  }
  // What the system sends every top-level window, to the windows of this thread.
  static void SendToTopLevel(UINT msg, WPARAM wparam, LPARAM lparam) {
    struct Message {
      UINT msg;
      WPARAM wparam;
      LPARAM lparam;
    } m{msg, wparam, lparam};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) {
          const auto* m = reinterpret_cast<const Message*>(param);
          ::SendMessageW(hwnd, m->msg, m->wparam, m->lparam);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&m));
  }

  // Whether the shell holds an icon of `owner` with the program's id: changing nothing in it
  // succeeds only then.
  static bool InShell(HWND owner) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 1;
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
  }

  std::shared_ptr<NotifyLog> log_ = std::make_shared<NotifyLog>();
};

}  // namespace tizmo_test
