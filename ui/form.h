// A top-level window built from a FormLayout: caption, client size at 96 DPI (kept at every DPI),
// placement, border, colour, font, close event with close actions, and modal display.
//
//   class TFAyuda : public ui::Form {
//    public:
//     explicit TFAyuda(ui::Component* AOwner);  // : ui::Form(AOwner, kLayout, *this),
//     Label1(Find…)
//   };
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ui/container.h"

namespace ui {

class Button;

enum class CloseAction {
  caNone,  // stay open
  caHide,  // hide (the default; for the main form it also ends the application)
  caFree,  // destroy the window and free the form
};

enum ModalResult : int { mrNone = 0, mrCancel = IDCANCEL };

using CloseEvent = std::function<void(Component& Sender, CloseAction& Action)>;

namespace detail {
struct FormSpec {
  const wchar_t* caption = L"";
  int clientWidth = 0, clientHeight = 0;
  Position position = Position::Designed;
  int left = 0, top = 0;
  BorderStyle borderStyle = BorderStyle::Single;
  unsigned borderIcons = biSystemMenu | biMinimize;
  Color color = Color::BtnFace;
  FontSpec font{};
  CloseEvent onClose;
};
}  // namespace detail

class Form : public Container {
 public:
  // Builds the window (hidden) and its controls from `layout`, binding its handlers to `self`.
  template <class F>
  Form(Component* owner, const FormLayout<F>& layout, F& self)
      : Form(owner,
             detail::FormSpec{
                 layout.caption, layout.clientWidth, layout.clientHeight, layout.position,
                 layout.left, layout.top, layout.borderStyle, layout.borderIcons, layout.color,
                 layout.font,
                 layout.onClose ? CloseEvent([h = layout.onClose, &self](
                                                 Component& s, CloseAction& a) { (self.*h)(s, a); })
                                : CloseEvent()},
             detail::Bind(layout.controls, self)) {}
  ~Form() override;

  // Show()/Hide() (from Control) show and hide the window; the first showing places it as the
  // layout says and activates it.

  // Asks to close, as the close box does: runs OnClose and carries out its action.
  void Close();
  // Shows the form modally: the other forms of the program are disabled until it closes, then
  // re-enabled. Returns the modal result (mrCancel when closed by its close box).
  int ShowModal();
  bool Modal() const noexcept { return modal_; }

  // The button that Esc presses, if the layout has one.
  Button* CancelButton() const noexcept;

  // Keyboard handling for a message bound for this form or one of its controls: Esc presses the
  // cancel button (also when no control has the focus and Esc comes as WM_SYSKEYDOWN), Tab moves
  // between controls and Enter or Space presses the focused button (IsDialogMessage). Returns true
  // when it handled the message.
  bool PreTranslateMessage(MSG& msg);

  // The tooltip control that shows the hints of this form's controls.
  HWND Tooltip() const noexcept { return tooltip_; }
  // Our form whose window is `hwnd` or contains it; nullptr for other windows.
  static Form* FromWindow(HWND hwnd) noexcept;

  CloseEvent OnClose;

 protected:
  Form(Component* owner, detail::FormSpec desc, const std::vector<detail::ControlSpec>& controls);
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
  void Carry(CloseAction action);

  detail::FormSpec spec_;
  int modalResult_ = mrNone;
  bool modal_ = false;
  bool placed_ = false;
  HWND tooltip_ = nullptr;    // owned by the form's window, destroyed with it
  HWND lastFocus_ = nullptr;  // the control that had the focus when the form was deactivated
  UniqueIcon bigIcon_;
  UniqueIcon smallIcon_;
};

}  // namespace ui
