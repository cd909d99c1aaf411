// A top-level window made from a FormDesc: caption, client size at 96 DPI (kept at every DPI),
// placement, border, colour, font, close event with close actions, and modal display; and the
// message loop's one step, which the application and modal display share. Its controls are
// members of the derived class (see ui/README.md).
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "base/handle.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

class Button;

enum class Position { Designed, MainFormCenter };
enum class BorderStyle { Single, ToolWindow };  // neither is resizable
enum BorderIcons : unsigned { biSystemMenu = 1, biMinimize = 2 };

struct FormDesc {
  const wchar_t* caption = L"";
  int clientWidth = 0;
  int clientHeight = 0;
  Position position = Position::Designed;
  int left = 0;  // screen position for Position::Designed
  int top = 0;
  BorderStyle borderStyle = BorderStyle::Single;
  unsigned borderIcons = biSystemMenu | biMinimize;
  Color color = Color::BtnFace;
  FontSpec font{};
  CloseEvent onClose{};
  NotifyEvent onHelp{};  // F1 anywhere in the form
};

enum ModalResult : int { mrNone = 0, mrCancel = IDCANCEL };

class Form : public Container {
 public:
  // Makes the window (hidden) as `desc` says; the derived class's members, its controls, get their
  // windows as they are constructed. The description is copied. `owner` is the application or a
  // component it owns; throws base::Error without one.
  Form(Component* owner, const FormDesc& desc);
  ~Form() override;

  // Show()/Hide() (from Control) show and hide the window; the first showing places it as the
  // description says and activates it. A form disabled under a modal display is shown behind the
  // modal window, which comes to the front instead.

  // Asks to close, as the close box does: runs OnClose and carries out its action. While a modal
  // display runs (and this form is not it), the display is ended first and this form closes once
  // the code that showed it has returned.
  void Close();
  // Shows the form modally: the other forms of the program are disabled until it closes, then
  // re-enabled. Returns mrCancel.
  int ShowModal();

  // The button that Esc presses, and the one that Enter presses, if the form has them.
  Button* CancelButton() const noexcept;
  Button* DefaultButton() const noexcept;

  // Keyboard handling for a message bound for this form or one of its controls: Esc presses the
  // cancel button (also when no control has the focus and Esc comes as WM_SYSKEYDOWN) and closes a
  // modal form that has none; F1 runs OnHelp; Enter presses the focused button, or the default one
  // from a control that is no button; Tab moves between
  // controls and Space presses the focused button (IsDialogMessage). A form disabled under a modal
  // display takes no keys at all. Returns true when it handled the message.
  bool PreTranslateMessage(MSG& msg);

  // The tooltip control that shows the hints of this form's controls.
  HWND Tooltip() const noexcept override { return tooltip_; }
  // Our form whose window is `hwnd` or contains it; nullptr for other windows.
  static Form* FromWindow(HWND hwnd) noexcept;

  // This is the application's main form (AppContext::MainForm).
  bool IsMain() const noexcept;

  CloseEvent OnClose;
  NotifyEvent OnHelp;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  SIZE DesignedClientSize() const noexcept override;
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void VisibleChanged() override;

 private:
  DWORD Style() const noexcept;
  DWORD ExStyle() const noexcept;
  RECT WindowRect(UINT dpi) const;  // where the window goes, sized for `dpi`
  // Corrects the window's size so that its client area is the designed one at `dpi` (where the
  // frame's real metrics differ from what the DPI would give, as under Wine).
  void FitClient(UINT dpi);
  void SetIcons();
  void FocusFirst();
  // The window whose controls the keyboard moves between: a covering frame while it is shown.
  HWND KeyboardScope() const noexcept;
  bool HandleKey(const MSG& msg);
  CloseAction ModalLoop();
  void Carry(CloseAction action);

  FormDesc desc_;
  int modalResult_ = mrNone;
  bool modal_ = false;
  bool placed_ = false;
  HWND tooltip_ = nullptr;    // owned by the form's window, destroyed with it
  HWND lastFocus_ = nullptr;  // the control that had the focus when the form was deactivated
  base::UniqueIcon bigIcon_;
  base::UniqueIcon smallIcon_;
};

// What the message loop and modal display share (modal.cpp); the application keeps it.
struct LoopState {
  std::vector<Form*> modal;                          // forms in ShowModal, innermost last
  std::vector<HWND> closeAfterModal;                 // forms asked to close meanwhile
  std::vector<std::unique_ptr<Component>> released;  // closed with caFree, freed after the message
};

// Handles one message of `app`'s thread (waiting for it if `wait`): its form's keyboard handling
// first, then the window's; an exception that escapes is shown by `app`. Once no modal display
// runs, forms closed with caFree are freed after the message, and forms asked to close during the
// display close. Returns false when there was no message, or it was WM_QUIT.
bool PumpMessage(AppContext& app, bool wait);

}  // namespace ui
