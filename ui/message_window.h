// A window that shows nothing and only receives messages: a part's own mailbox, so that no window
// routes another part's messages. Message-only (HWND_MESSAGE) where only the part's own posts and
// sends reach it; a hidden top-level window, owned by another and destroyed with it, where it must
// also hear what the system tells top-level windows alone (TaskbarCreated, the session's end). An
// exception that escapes its handler is shown by the application, as for every window of the
// layer. UI thread only; neither copied nor moved (the window keeps its address).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace ui {

class AppContext;

// The class of every such window, which other programs and tests may look for.
inline constexpr wchar_t kMessageWindowClass[] = L"TizmoMensajes";

class MessageWindow {
 public:
  // A message the handler leaves (nullopt) goes to DefWindowProc.
  using Handler = std::function<std::optional<LRESULT>(UINT msg, WPARAM wparam, LPARAM lparam)>;

  // A message-only window. `name` is its window text, by which tools and tests tell the program's
  // mailboxes apart; a window that other programs look for has a class of its own, `className`.
  // Throws base::Error.
  MessageWindow(AppContext& app, const wchar_t* name, Handler handler,
                const wchar_t* className = kMessageWindowClass);
  // A hidden top-level window owned by `owner`. Throws base::Error.
  MessageWindow(AppContext& app, HWND owner, const wchar_t* name, Handler handler);
  // Destroys the window, unless its owner took it along already.
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // Null once the window is gone.
  HWND Handle() const noexcept { return hwnd_; }

 private:
  void Create(HWND parent, DWORD style, const wchar_t* name, const wchar_t* className);
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  AppContext& app_;
  Handler handler_;
  HWND hwnd_ = nullptr;
};

}  // namespace ui
