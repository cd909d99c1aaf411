// Closing and modal display, and the message loop's step that they share with the application.
#include <algorithm>
#include <memory>
#include <vector>

#include "ui/app_context.h"
#include "ui/error.h"
#include "ui/form.h"

namespace ui {
namespace {

// The other windows of this thread, disabled while a modal display runs: those shown, and the
// program's forms even while hidden (a main form kept out of sight), so that a form shown
// meanwhile comes up disabled under the modal one.
class DisabledOthers {
 public:
  explicit DisabledOthers(HWND keep) : keep_(keep) {
    ::EnumThreadWindows(::GetCurrentThreadId(), &Disable, reinterpret_cast<LPARAM>(this));
  }
  // Enabled again before the modal form hides, so that the activation goes back to its owner.
  ~DisabledOthers() {
    for (HWND w : disabled_) {
      if (::IsWindow(w)) ::EnableWindow(w, TRUE);
    }
  }
  DisabledOthers(const DisabledOthers&) = delete;
  DisabledOthers& operator=(const DisabledOthers&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND hwnd, LPARAM param) {
    auto* self = reinterpret_cast<DisabledOthers*>(param);
    if (hwnd != self->keep_ && ::IsWindowEnabled(hwnd) &&
        (::IsWindowVisible(hwnd) || Form::FromWindow(hwnd))) {
      ::EnableWindow(hwnd, FALSE);
      self->disabled_.push_back(hwnd);
    }
    return TRUE;
  }

  HWND keep_;
  std::vector<HWND> disabled_;
};

// Once no modal display runs: the forms that were asked to close meanwhile close now.
void CloseWhatWaited(LoopState& loop) {
  if (!loop.modal.empty()) return;
  const std::vector<HWND> waiting = std::move(loop.closeAfterModal);
  loop.closeAfterModal.clear();
  for (HWND hwnd : waiting) {
    if (::IsWindow(hwnd))
      base::Check(::PostMessageW(hwnd, WM_CLOSE, 0, 0), "PostMessageW(WM_CLOSE)");
  }
}

// Frees the forms closed with caFree, unless a modal display runs: the code that showed it may
// belong to one of them.
void FreeReleased(LoopState& loop) {
  // Moved out first: freeing a form can release others.
  while (loop.modal.empty() && !loop.released.empty()) {
    std::vector<std::unique_ptr<Component>> batch = std::move(loop.released);
    loop.released.clear();
  }
}

}  // namespace

bool PumpMessage(AppContext& app, bool wait) {
  LoopState& loop = app.Loop();
  CloseWhatWaited(loop);
  MSG msg;
  if (wait) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) base::ThrowLastError("GetMessageW");
    if (!got) return false;
  } else if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  } else if (msg.message == WM_QUIT) {
    return false;
  }
  try {
    Form* form = Form::FromWindow(msg.hwnd);
    if (!form || !form->PreTranslateMessage(msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  } catch (...) {
    ReportCurrentException(&app);
  }
  FreeReleased(loop);
  return true;
}

void Form::Close() {
  if (!Handle()) return;
  if (modal_) {
    modalResult_ = mrCancel;  // ShowModal's loop runs OnClose
    return;
  }
  LoopState& loop = App()->Loop();
  if (!loop.modal.empty()) {
    // This form is disabled under a modal display, yet the taskbar or another program can ask it
    // to close. The display ends first, and this form closes once the code that showed it has
    // returned: closing now could free what that code still runs on.
    for (Form* shown : loop.modal) shown->modalResult_ = mrCancel;
    if (std::find(loop.closeAfterModal.begin(), loop.closeAfterModal.end(), Handle()) ==
        loop.closeAfterModal.end()) {
      loop.closeAfterModal.push_back(Handle());
    }
    return;
  }
  CloseAction action = CloseAction::caHide;
  if (OnClose) OnClose(*this, action);
  Carry(action);
}

void Form::Carry(CloseAction action) {
  HWND hwnd = Handle();
  if (!hwnd) return;
  switch (action) {
    case CloseAction::caNone:
      return;
    case CloseAction::caHide:
      if (IsMain()) {
        ::DestroyWindow(hwnd);  // hiding the main form ends the application
      } else {
        Hide();
      }
      return;
    case CloseAction::caFree:
      ::DestroyWindow(hwnd);
      if (Owner()) {
        if (std::unique_ptr<Component> owned = Owner()->Disown(*this)) {
          App()->Loop().released.push_back(std::move(owned));
        }
      }
      return;
  }
}

int Form::ShowModal() {
  HWND hwnd = Handle();
  if (!hwnd || modal_ || Visible()) throw base::Error("ShowModal: the form is already shown", 0);
  CloseAction action = CloseAction::caHide;
  {
    DisabledOthers disabled(hwnd);
    modal_ = true;
    modalResult_ = mrNone;
    LoopState& loop = App()->Loop();
    loop.modal.push_back(this);
    struct Unmark {
      Form& form;
      ~Unmark() {
        form.modal_ = false;
        std::erase(form.App()->Loop().modal, &form);
      }
    } unmark{*this};
    Show();
    action = ModalLoop();
  }
  if (Handle()) {
    if (action == CloseAction::caFree) {
      Carry(action);
    } else {
      Hide();
    }
  }
  return modalResult_;
}

CloseAction Form::ModalLoop() {
  for (;;) {
    if (!PumpMessage(*App(), true)) {
      // The application is ending: leave the quit request for the outer loop.
      ::PostQuitMessage(0);
      modalResult_ = mrCancel;
      return CloseAction::caHide;
    }
    if (!Handle()) return CloseAction::caHide;
    if (modalResult_ != mrNone) {
      CloseAction action = CloseAction::caHide;
      if (OnClose) OnClose(*this, action);
      if (action != CloseAction::caNone) return action;
      modalResult_ = mrNone;
    }
  }
}

}  // namespace ui
