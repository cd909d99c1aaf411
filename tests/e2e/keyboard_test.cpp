// The program with the keyboard alone, as a user without a mouse drives it (real key presses into
// the system's input stream), and read as a screen reader reads it (MSAA from this process).
#include <windows.h>

#include <oleacc.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "input.h"
#include "tests/support/com.h"
#include "window_query.h"

namespace e2e {
namespace {

constexpr std::wstring_view kHelpCaption = L"Ayuda del Tizmo vorneo";

// The accessible name of a window's client object, as a screen reader asks for it.
std::wstring AccessibleName(HWND hwnd) {
  tizmo_test::ComPtr<IAccessible> acc;
  // __uuidof: mingw-w64's import library gives IID_IAccessible the wrong bytes.
  if (FAILED(::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible), acc.put_void()))) {
    return L"<no accessible object>";
  }
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (FAILED(acc->get_accName(self, &name)) || !name) return L"<no name>";
  std::wstring text(name, ::SysStringLen(name));
  ::SysFreeString(name);
  return text;
}

// Named as its group: the test entries pick tests by the fixture's name.
class Keyboard : public ProgramTest {
 protected:
  std::wstring FocusText() const { return TextOf(Focus()); }
  HWND Help() const {
    const std::vector<HWND> helps = TopLevelWindows(program_->pid(), kHelpCaption);
    return helps.size() == 1 ? helps.front() : nullptr;
  }
  // The schedule panel: opened by Enter on the mascot, set, and closed by Space on "Habilitar".
  void ScheduleByKeys(HWND mascot) {
    Key(VK_TAB);
    ASSERT_EQ(Focus(), mascot);
    SaveShot(main_, "focus-mascot");
    Key(VK_RETURN);
    HWND picker = Focus();
    ASSERT_TRUE(IsClass(picker, L"SysDateTimePick32")) << "the focus is not on the first picker";
    HWND panel = ::GetParent(picker);
    EXPECT_TRUE(::IsWindowVisible(panel));
    Key(VK_UP);  // an hour later: a window that starts after now
    Key(VK_TAB);
    EXPECT_TRUE(IsClass(Focus(), L"SysDateTimePick32"));
    EXPECT_NE(Focus(), picker);
    // Then the days of the week, each in turn.
    for (const wchar_t* day : {L"lun", L"mar", L"mié", L"jue", L"vie", L"sáb", L"dom"}) {
      Key(VK_TAB);
      EXPECT_EQ(FocusText(), day);
    }
    Key(VK_TAB);
    EXPECT_EQ(FocusText(), L"Habilitar");
    Key(VK_SPACE);
    EXPECT_FALSE(::IsWindowVisible(panel));
    EXPECT_EQ(Focus(), mascot) << "back on the mascot";
    EXPECT_TRUE(IsInactive());
  }

  // Active, then the help by Enter on the icon and by F1, each closed by its Esc: the program
  // stays active.
  void HelpByKeys(HWND icon) {
    Key(VK_TAB);
    ASSERT_EQ(Focus(), icon);
    SaveShot(main_, "focus-help");
    Key(VK_TAB);
    Key(VK_SPACE);
    ASSERT_TRUE(IsActive());
    Key(VK_TAB);
    Key(VK_TAB);
    ASSERT_EQ(Focus(), icon);
    for (WORD opener : {WORD{VK_RETURN}, WORD{VK_F1}}) {
      SCOPED_TRACE(opener);
      Key(opener);
      ASSERT_NE(Help(), nullptr) << "help shown";
      Key(VK_ESCAPE);
      EXPECT_EQ(Help(), nullptr) << "help closed by Esc";
      EXPECT_TRUE(IsActive()) << "the help's Esc is not the main window's";
    }
  }
};

TEST_F(Keyboard, TheWholeTourWithKeysAlone) {
  HWND mascot = FindDescendant(main_, L"Button", L"Horario");
  HWND icon = FindDescendant(main_, L"Button", L"Ayuda");
  ASSERT_NE(mascot, nullptr) << "no button \"Horario\" (the mascot)";
  ASSERT_NE(icon, nullptr) << "no button \"Ayuda\" (the help icon)";
  ASSERT_EQ(::GetForegroundWindow(), main_);
  ASSERT_EQ(Focus(), activar_);

  // Space toggles back and forth, the focus following the enabled button.
  Key(VK_SPACE);
  EXPECT_TRUE(IsActive());
  EXPECT_EQ(Focus(), desactivar_);
  Key(VK_SPACE);
  EXPECT_TRUE(IsInactive());
  EXPECT_EQ(Focus(), activar_);

  // Tab goes round the main window.
  std::vector<std::wstring> round;
  for (int i = 0; i < 3; ++i) {
    Key(VK_TAB);
    round.push_back(FocusText());
  }
  EXPECT_EQ(round, (std::vector<std::wstring>{L"Horario", L"Ayuda", L"Activar"}));

  ASSERT_NO_FATAL_FAILURE(ScheduleByKeys(mascot));
  ASSERT_NO_FATAL_FAILURE(HelpByKeys(icon));
  // The main window's own Esc still deactivates.
  Key(VK_ESCAPE);
  EXPECT_TRUE(IsInactive());
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

// One key press is one action, and what the schedule panel covers is out of the keyboard's reach.
TEST_F(Keyboard, AHeldEnterSwitchesOnceAndEscInsideThePanelChangesNothing) {
  ASSERT_EQ(::GetForegroundWindow(), main_);
  ASSERT_EQ(Focus(), activar_);
  ASSERT_TRUE(HoldKey(VK_RETURN, 25));  // about two seconds of a held key
  std::this_thread::sleep_for(kReaction);
  Settle();
  EXPECT_TRUE(IsActive());
  EXPECT_EQ(Focus(), desactivar_);

  // Active, the panel opened on the mascot by Enter, then Esc inside it.
  Key(VK_TAB);
  ASSERT_EQ(FocusText(), L"Horario");
  Key(VK_RETURN);
  HWND picker = Focus();
  ASSERT_TRUE(IsClass(picker, L"SysDateTimePick32")) << "the schedule panel did not open";
  Key(VK_ESCAPE);
  EXPECT_TRUE(IsActive()) << "Esc pressed the covered Desactivar";
  EXPECT_TRUE(::IsWindowVisible(::GetParent(picker))) << "the panel stays";
  EXPECT_EQ(Focus(), picker) << "the focus stays";
  SaveShot(main_, "panel-after-esc");
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(Keyboard, EveryTextIsReadThroughTheAccessibilityInterface) {
  struct Case {
    std::wstring_view cls;
    std::wstring_view text;
  };
  const auto read = [&](const Case& c) {
    HWND hwnd = FindDescendant(main_, c.cls, c.text);
    ASSERT_NE(hwnd, nullptr) << "no window for " << c.text.size() << "-character text";
    EXPECT_EQ(AccessibleName(hwnd), c.text);
  };
  const Case mainWindow[] = {
      {L"", L"Tizmo inactivo"}, {L"Button", L"Activar"}, {L"Button", L"Desactivar"},
      {L"Button", L"Horario"},  {L"Button", L"Ayuda"},
  };
  for (const Case& c : mainWindow) ASSERT_NO_FATAL_FAILURE(read(c));
  // The schedule panel's texts, once it is open (Enter on the mascot); "Deshabilitar" closes it.
  ASSERT_EQ(::GetForegroundWindow(), main_);
  ASSERT_EQ(Focus(), activar_);
  Key(VK_TAB);
  ASSERT_EQ(FocusText(), L"Horario");
  Key(VK_RETURN);
  ASSERT_TRUE(IsClass(Focus(), L"SysDateTimePick32")) << "the schedule panel did not open";
  const Case panel[] = {
      {L"Static", L"Desde"},        {L"Static", L"Hasta"}, {L"Button", L"Habilitar"},
      {L"Button", L"Deshabilitar"}, {L"Button", L"lun"},   {L"Button", L"mar"},
      {L"Button", L"mié"},          {L"Button", L"jue"},   {L"Button", L"vie"},
      {L"Button", L"sáb"},          {L"Button", L"dom"},
  };
  for (const Case& c : panel) ASSERT_NO_FATAL_FAILURE(read(c));
  // Back from the first picker to the last control, "Deshabilitar".
  ASSERT_TRUE(PressKeys({VK_SHIFT, VK_TAB}));
  std::this_thread::sleep_for(kReaction);
  Settle();
  ASSERT_EQ(FocusText(), L"Deshabilitar");
  Key(VK_SPACE);
  EXPECT_EQ(FocusText(), L"Horario") << "the panel closed, the focus back on the mascot";
  // The help window's whole text, signature included, read from its one text.
  ASSERT_TRUE(::SetForegroundWindow(main_) || ::GetForegroundWindow() == main_);
  ASSERT_TRUE(PressKeys({VK_F1}));
  std::this_thread::sleep_for(kReaction);
  const std::vector<HWND> helps = TopLevelWindows(program_->pid(), kHelpCaption);
  ASSERT_EQ(helps.size(), 1u);
  std::wstring text;
  for (HWND child : Descendants(helps.front())) {
    if (IsClass(child, L"Static")) text = AccessibleName(child);
  }
  EXPECT_TRUE(text.starts_with(L"\r\n  Éste es un tizmo muy simple;")) << text.size();
  EXPECT_TRUE(
      text.ends_with(L"Windows, impidiendo que entre en estado Suspendido o "
                     L"Hibernado.\r\n\r\n  \r\n\r\nTizmo Vorneo\r\ntizmo@example.org"))
      << text.size();
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  std::this_thread::sleep_for(kReaction);
  EXPECT_TRUE(TopLevelWindows(program_->pid(), kHelpCaption).empty());
  EXPECT_TRUE(IsInactive());
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

}  // namespace
}  // namespace e2e
