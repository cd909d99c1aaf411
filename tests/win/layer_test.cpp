// The widget layer on a small form and frame of its own: anchors and margins, clicks through a
// picture over an image button, the time picker's value, modal display, caFree, and exceptions in
// handlers.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "tests/win/support.h"
#include "ui/dpi.h"
#include "ui/ui.h"

namespace {

using tizmo_test::Pump;

inline constexpr ui::FontSpec kSegoe{.name = L"Segoe UI", .height = -13};

class TFMarco : public ui::Frame {
 public:
  explicit TFMarco(ui::Component* AOwner)
      : ui::Frame(AOwner, {.width = 422,
                           .height = 197,
                           .align = ui::Align::Client,
                           .alignWithMargins = true,
                           .visible = false,
                           .tabOrder = 0}) {}
  ui::Label Label1{
      *this,
      {.left = 77, .top = 35, .width = 37, .height = 17, .caption = L"Desde", .font = &kSegoe}};
  ui::TimePicker TimePicker1{
      *this, {.left = 77, .top = 66, .width = 100, .height = 36, .font = &kSegoe, .tabOrder = 0}};
  ui::Button BAbajo{*this,
                    {.left = 227,
                     .top = 159,
                     .width = 80,
                     .height = 25,
                     .anchors = ui::akLeft | ui::akBottom,
                     .caption = L"Abajo",
                     .tabOrder = 1}};
  ui::Button BDerecha{*this,
                      {.left = 330,
                       .top = 10,
                       .width = 80,
                       .height = 25,
                       .anchors = ui::akRight | ui::akTop,
                       .caption = L"Derecha",
                       .tabOrder = 2}};
};

class TFPrueba : public ui::Form {
 public:
  explicit TFPrueba(ui::Component* AOwner)
      : ui::Form(AOwner, {.caption = L"Prueba",
                          .clientWidth = 427,
                          .clientHeight = 180,
                          .position = ui::Position::MainFormCenter,
                          .onClose = ui::Bind<&TFPrueba::FormClose>(this)}) {}
  ~TFPrueba() override {
    if (freed) *freed = true;
  }
  ui::Panel Panel1{*this,
                   {.left = 10, .top = 10, .width = 100, .height = 100, .bevel = ui::Bevel::None}};
  ui::ImageButton Image1{Panel1,
                         {.left = 10,
                          .top = 10,
                          .width = 60,
                          .height = 60,
                          .caption = L"Imagen",
                          .picture = {ui::PictureFormat::Png, L"MASCOTA"},
                          .proportional = true,
                          .onClick = ui::Bind<&TFPrueba::Image1Click>(this),
                          .onDblClick = ui::Bind<&TFPrueba::Image1DblClick>(this)}};
  ui::Image Image2{Image1,
                   {.left = 20,
                    .top = 20,
                    .width = 24,
                    .height = 24,
                    .picture = {ui::PictureFormat::Png, L"LUZ"},
                    .transparent = true}};
  ui::Button Button1{*this,
                     {.left = 150,
                      .top = 20,
                      .width = 75,
                      .height = 25,
                      .caption = L"Falla",
                      .onClick = ui::Bind<&TFPrueba::Button1Click>(this)}};

  void Image1Click(ui::Component&) { clicks.push_back("click"); }
  void Image1DblClick(ui::Component&) { clicks.push_back("dblclick"); }
  void Button1Click(ui::Component&) { throw std::runtime_error("falló el manejador"); }
  void FormClose(ui::Component&, ui::CloseAction& Action) {
    ++closes;
    ownerEnabledAtClose = owner && ::IsWindowEnabled(owner->Handle());
    Action = action;
  }

  std::vector<std::string> clicks;
  int closes = 0;
  ui::CloseAction action = ui::CloseAction::caHide;
  ui::Form* owner = nullptr;
  bool ownerEnabledAtClose = true;
  bool* freed = nullptr;
};

TEST(FrameTest, FillsItsParentWithMarginsAndKeepsAnchoredDistances) {
  TFPrueba form(&tizmo_test::App());
  TFMarco frame(&tizmo_test::App());
  frame.TimePicker1.SetTime(0.25);  // before its window exists
  EXPECT_FALSE(frame.Handle());
  frame.SetParent(form);
  ASSERT_TRUE(frame.Handle());
  const auto visibleStyle = [&] {
    return (::GetWindowLongPtrW(frame.Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  EXPECT_FALSE(visibleStyle());                                     // hidden at start
  EXPECT_EQ(::GetWindow(form.Handle(), GW_CHILD), frame.Handle());  // on top of the others
  // Its controls get their windows with its own, showing what was set before.
  EXPECT_EQ(::GetParent(frame.BAbajo.Handle()), frame.Handle());
  EXPECT_DOUBLE_EQ(frame.TimePicker1.Time(), 0.25);
  SYSTEMTIME shown{};
  ASSERT_EQ(::SendMessageW(frame.TimePicker1.Handle(), DTM_GETSYSTEMTIME, 0,
                           reinterpret_cast<LPARAM>(&shown)),
            GDT_VALID);
  EXPECT_EQ(shown.wHour, 6);
  EXPECT_EQ(shown.wMinute, 0);
  frame.Show();
  EXPECT_TRUE(visibleStyle());

  const UINT dpi = form.Dpi();
  const RECT r = tizmo_test::RectInParent(frame.Handle());
  const int margin = ui::Scale(3, dpi);
  EXPECT_EQ(r.left, margin);
  EXPECT_EQ(r.top, margin);
  EXPECT_EQ(r.right, ui::Scale(427, dpi) - margin);
  EXPECT_EQ(r.bottom, ui::Scale(180, dpi) - margin);

  // Designed 422 x 197, shown smaller: the bottom-anchored button keeps its 13 px to the bottom,
  // the right-anchored one its 12 px to the right.
  const int h = r.bottom - r.top, w = r.right - r.left;
  const RECT down = tizmo_test::RectInParent(frame.BAbajo.Handle());
  EXPECT_EQ(down.left, ui::Scale(227, dpi));
  EXPECT_EQ(down.bottom, h - ui::Scale(197 - 159 - 25, dpi));
  EXPECT_EQ(down.bottom - down.top, ui::Scale(25, dpi));
  const RECT right = tizmo_test::RectInParent(frame.BDerecha.Handle());
  EXPECT_EQ(right.right, w - ui::Scale(422 - 330 - 80, dpi));
  EXPECT_EQ(right.top, ui::Scale(10, dpi));
  EXPECT_DOUBLE_EQ(frame.TimePicker1.Time(), 0.25);
}

TEST(TimePickerTest, TheUserSetsHoursAndMinutesTheRestIsKept) {
  TFPrueba form(&tizmo_test::App());
  TFMarco frame(&tizmo_test::App());
  frame.SetParent(form);
  frame.Show();
  ui::TimePicker& picker = frame.TimePicker1;

  const double start = (10 * 3600 + 23 * 60 + 45.5) / 86400.0;  // 10:23:45.500
  picker.SetTime(start);
  EXPECT_DOUBLE_EQ(picker.Time(), start);                        // untouched: exactly what was set
  EXPECT_EQ(tizmo_test::WindowText(picker.Handle()), L"10:23");  // hours and minutes only

  // The user picks 22:00 in the control.
  SYSTEMTIME st{};
  ASSERT_EQ(::SendMessageW(picker.Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)),
            GDT_VALID);
  EXPECT_EQ(st.wHour, 10);
  EXPECT_EQ(st.wMinute, 23);
  st.wHour = 22;
  st.wMinute = 0;
  ::SendMessageW(picker.Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  EXPECT_NEAR(picker.Time() * 86400.0, 22 * 3600 + 45.5, 1e-6);
}

// A picture over an image button has no window: the mouse over it is over the button, and
// showing or hiding it repaints the button's window there and nothing else.
TEST(ImageTest, APictureOverAnImageButtonTakesNoClicksAndRepaintsOnlyWhereItLies) {
  TFPrueba form(&tizmo_test::App());
  form.Show();
  Pump();
  HWND button = form.Image1.Handle();
  const RECT at = form.Image1.BoundsRect();
  const RECT r = form.Image2.BoundsRect();
  const POINT inPanel{r.left + 2, r.top + 2};
  EXPECT_EQ(::ChildWindowFromPoint(form.Panel1.Handle(), inPanel), button);
  const LPARAM inside = MAKELPARAM(r.left - at.left + 2, r.top - at.top + 2);
  const LPARAM outside = MAKELPARAM(at.right - at.left + 5, at.bottom - at.top + 5);
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  ::SendMessageW(button, WM_LBUTTONUP, 0, inside);
  ::SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
  ::SendMessageW(button, WM_LBUTTONUP, 0, inside);
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);  // pressed here,
  ::SendMessageW(button, WM_LBUTTONUP, 0, outside);            // released elsewhere: no click
  EXPECT_EQ(form.clicks, (std::vector<std::string>{"click", "dblclick"}));

  Pump();
  form.Image2.Hide();
  RECT update{};
  ASSERT_TRUE(::GetUpdateRect(button, &update, FALSE));
  RECT expected = r;
  ::OffsetRect(&expected, -at.left, -at.top);
  EXPECT_TRUE(::EqualRect(&update, &expected));
  EXPECT_FALSE(::GetUpdateRect(form.Panel1.Handle(), nullptr, FALSE));
  EXPECT_FALSE(::GetUpdateRect(form.Handle(), nullptr, FALSE));
  form.Image2.Hide();  // no change, nothing to repaint
  Pump();
  EXPECT_FALSE(::GetUpdateRect(button, nullptr, FALSE));
}

TEST(ModalTest, DisablesTheOwnerUntilClosedAndCentresOnTheMainForm) {
  TFPrueba owner(&tizmo_test::App());
  owner.Show();
  TFPrueba dialog(&owner);
  dialog.owner = &owner;
  ::PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0);  // the user closes it once it is up
  EXPECT_EQ(dialog.ShowModal(), ui::mrCancel);
  EXPECT_EQ(dialog.closes, 1);
  EXPECT_FALSE(dialog.ownerEnabledAtClose);
  EXPECT_TRUE(::IsWindowEnabled(owner.Handle()));
  EXPECT_FALSE(::IsWindowVisible(dialog.Handle()));  // caHide

  // No main form in this process: centred on its owner.
  RECT o, d;
  ::GetWindowRect(owner.Handle(), &o);
  ::GetWindowRect(dialog.Handle(), &d);
  EXPECT_NEAR((o.left + o.right) / 2, (d.left + d.right) / 2, 1);
  EXPECT_NEAR((o.top + o.bottom) / 2, (d.top + d.bottom) / 2, 1);
}

TEST(CloseTest, CaFreeDestroysTheWindowAndFreesAnOwnedFormAfterTheMessage) {
  bool freed = false;
  TFPrueba& form = ui::CreateOwned<TFPrueba>(tizmo_test::App());
  form.freed = &freed;
  form.action = ui::CloseAction::caFree;
  form.Show();
  HWND hwnd = form.Handle();
  ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_TRUE(freed);
}

// An image button whose picture cannot be drawn, as when the memory for its back buffer runs out.
class UndrawableImageButton final : public ui::ImageButton {
 public:
  using ui::ImageButton::ImageButton;
  void Paint(HDC, const RECT&) override {
    throw base::Error("CreateDIBSection failed", ERROR_NOT_ENOUGH_MEMORY);
  }
};

// The image button paints in its own window procedure, which the system calls: an exception there
// must be reported like any other and must not unwind through the system's frames.
TEST(ExceptionTest, AnExceptionWhileAnImageButtonPaintsIsShownAndTheProgramGoesOn) {
  tizmo_test::MessageBoxes boxes;
  TFPrueba form(&tizmo_test::App());
  UndrawableImageButton button{form,
                               {.left = 60,
                                .top = 60,
                                .width = 17,
                                .height = 17,
                                .caption = L"Ayuda",
                                .picture = {ui::PictureFormat::Bmp, L"AYUDA"}}};
  form.Show();
  Pump();  // the first paints fail and are reported
  ASSERT_TRUE(::IsWindow(button.Handle()));
  const size_t before = boxes.Shown().size();

  // Only the button's own window paints now.
  ::RedrawWindow(button.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(boxes.Shown().size(), before + 1);
  EXPECT_EQ(boxes.Shown().back().text, L"CreateDIBSection failed (error 8)");
  EXPECT_EQ(boxes.Shown().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  RECT update{};
  EXPECT_FALSE(::GetUpdateRect(button.Handle(), &update, FALSE)) << "a failed paint repeats";

  // The program goes on: the next click is handled (and its own failure shown).
  ::SendMessageW(form.Button1.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(boxes.Shown().back().text, L"falló el manejador");
}

TEST(ExceptionTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
  tizmo_test::MessageBoxes boxes;
  TFPrueba form(&tizmo_test::App());
  form.Show();
  ::SendMessageW(form.Button1.Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, L"falló el manejador");
  EXPECT_EQ(boxes.Shown()[0].caption, L"Tizmo Vorneo");  // the application's title
  EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  EXPECT_TRUE(::IsWindow(form.Handle()));

  tizmo_test::App().ShowException(nullptr);  // an exception of an unknown kind: an empty message
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[1].text, L"");
}

// Nothing of the layer is global: a second application has a main form of its own, shows its own
// forms' exceptions under its own title, and keeps fonts and pictures of its own. A form belongs
// to one.
TEST(ApplicationTest, TwoApplicationsShareNothing) {
  tizmo_test::MessageBoxes boxes;
  {
    ui::Application other;
    other.SetTitle(L"Otra");
    TFPrueba* main = nullptr;
    other.CreateForm(main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(other.MainForm(), main);
    EXPECT_EQ(tizmo_test::App().MainForm(), nullptr);

    main->Show();
    ::SendMessageW(main->Button1.Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"falló el manejador");
    EXPECT_EQ(boxes.Shown()[0].caption, L"Otra");

    const ui::FontSpec font{};
    EXPECT_EQ(other.Fonts().Get(font, 96), other.Fonts().Get(font, 96));
    EXPECT_NE(other.Fonts().Get(font, 96), tizmo_test::App().Fonts().Get(font, 96));
    const ui::PictureSource luz{ui::PictureFormat::Png, L"LUZ"};
    EXPECT_EQ(other.Pictures().Load(luz), other.Pictures().Load(luz));
    EXPECT_NE(other.Pictures().Load(luz), tizmo_test::App().Pictures().Load(luz));
  }
  EXPECT_THROW(TFPrueba orphan(nullptr), base::Error);
}

}  // namespace
