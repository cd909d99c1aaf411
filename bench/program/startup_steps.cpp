// The program's own start-up, in app/main.cpp's order, with a reading after each step
// (step_recorder.h): where the time and memory from the creation of the process to the first
// complete paint of the main window go. The main window decodes its pictures as it is created and
// resamples them as it first paints; here both are steps of their own before it, so that the
// window finds them done. The eye lights are hidden at start: their picture is decoded but not
// resampled. Then the window is closed as a user closes it, and the rows are written.
// Linked with the program's libraries and resources; run by bench_program_timeline.

#include <windows.h>

#include <atomic>
#include <cwchar>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/win32_platform.h"
#include "engine/worker.h"
#include "forms/Unit1.h"
#include "forms/Unit1.layout.h"
#include "painted.h"
#include "step_recorder.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/picture.h"

namespace {

using bench::StepRecorder;

std::string Ascii(const wchar_t* text) {
  return std::string(text, text + wcslen(text));  // resource and control names are ASCII
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "×" + std::to_string(height);
}

bool HasPicture(const ui::ControlLayout& entry) {
  return entry.picture.format != ui::PictureFormat::None && entry.picture.resource != nullptr;
}

// Shown when the window first paints: visible, and so is every parent up to the window.
bool ShownAtStart(const ui::ControlLayout& entry) {
  if (!entry.visible) return false;
  if (entry.parent == nullptr) return true;
  for (const ui::ControlLayout& other : unit1_layout::kControles) {
    if (other.name != nullptr && wcscmp(other.name, entry.parent) == 0) return ShownAtStart(other);
  }
  return true;
}

// A picture at the size the window draws it in a control.
struct Resampled {
  const wchar_t* control;
  int width;
  int height;
};

void DecodePictures(StepRecorder& steps) {
  std::set<std::wstring> done;
  for (const ui::ControlLayout& entry : unit1_layout::kControles) {
    if (!HasPicture(entry) || !done.insert(entry.picture.resource).second) continue;
    const auto picture = ui::Picture::Load(entry.picture);
    steps.Mark("decode " + Ascii(entry.picture.resource) +
               (entry.picture.format == ui::PictureFormat::Png ? " (PNG, " : " (BMP, ") +
               SizeText(picture->Width(), picture->Height()) + ")");
  }
}

// Sizes as the controls work them out (image.h): the control's box scaled to `dpi`, the picture
// fitted into it; a transparent bitmap keyed on its corner colour.
std::vector<Resampled> ResamplePictures(StepRecorder& steps, UINT dpi) {
  std::vector<Resampled> made;
  std::set<std::tuple<std::wstring, int, int, bool>> done;
  for (const ui::ControlLayout& entry : unit1_layout::kControles) {
    if (!HasPicture(entry) || !ShownAtStart(entry)) continue;
    const auto picture = ui::Picture::Load(entry.picture);
    const ui::ControlLayout sized = ui::SizedToPicture(entry, picture.get());
    const RECT box{0, 0, ui::Scale(sized.width, dpi), ui::Scale(sized.height, dpi)};
    const RECT drawn = ui::PictureView(sized).Rect(box, dpi);
    const int width = drawn.right - drawn.left;
    const int height = drawn.bottom - drawn.top;
    const bool colorKey = entry.transparent && entry.picture.format == ui::PictureFormat::Bmp;
    made.push_back({entry.name, width, height});
    if (!done.emplace(entry.picture.resource, width, height, colorKey).second) continue;
    picture->Scaled(width, height, colorKey);
    steps.Mark("resample " + Ascii(entry.picture.resource) + " to " + SizeText(width, height));
  }
  return made;
}

// The window's own sizes against those resampled beforehand: a difference means that its first
// paint resampled a picture after all, and the steps do not show what they claim.
void CheckSizes(StepRecorder& steps, const std::vector<Resampled>& made, UINT dpi) {
  if (FDaruzar->Dpi() != dpi) {
    steps.Note("the main window has " + std::to_string(FDaruzar->Dpi()) + " DPI, the pictures " +
               "were resampled for " + std::to_string(dpi));
  }
  for (const Resampled& picture : made) {
    ui::Component* control = FDaruzar->FindOwned(picture.control);
    RECT r{};
    if (auto* image = dynamic_cast<ui::Image*>(control)) {
      r = image->PictureRect();
    } else if (auto* button = dynamic_cast<ui::ImageButton*>(control)) {
      r = button->PictureRect();
    } else {
      throw std::runtime_error("no picture control " + Ascii(picture.control));
    }
    if (r.right - r.left != picture.width || r.bottom - r.top != picture.height) {
      steps.Note(Ascii(picture.control) + " draws its picture at " +
                 SizeText(r.right - r.left, r.bottom - r.top) + ", not at the size resampled " +
                 "beforehand: the first paint resampled it");
    }
  }
}

void StartUp(StepRecorder& steps) {
  ui::LoadSystemDllsFromSystem32Only();
  steps.Mark("LoadSystemDllsFromSystem32Only");
  ui::App().Initialize();
  steps.Mark("App().Initialize");

  DecodePictures(steps);
  // The window is created for the system's DPI (CheckSizes sees whether it kept it).
  const UINT dpi = ui::SystemDpi();
  const std::vector<Resampled> made = ResamplePictures(steps, dpi);

  ui::App().SetMainFormOnTaskBar(true);
  ui::App().SetTitle(L"Tizmo Vorneo");
  // The main window makes its worker through this factory, the program's own, marking the steps
  // on either side of the worker's creation.
  ui::App().CreateForm(FDaruzar, [&steps](std::atomic<bool>& running, HWND notify) {
    steps.Mark("CreateForm: main window and its controls, schedule panel object");
    auto worker = unit1::RealWorker(running, notify);
    steps.Mark("CreateForm: worker (its thread, frozen)");
    return worker;
  });
  steps.Mark("CreateForm: schedule panel made a child (its windows made)");

  // What Run does before its loop, then the loop until nothing is queued: the point at which the
  // harness, from outside, sees the program idle.
  const HWND hwnd = FDaruzar->Handle();
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
  FDaruzar->Show();
  UpdateWindow(hwnd);
  while (ui::PumpMessage(false)) {
  }
  if (const char* unpainted = bench::WhatStillNeedsPaint(hwnd)) {
    throw std::runtime_error(std::string("nothing queued, but ") + unpainted + " is not painted");
  }
  steps.Mark("Show, first complete paint");
  CheckSizes(steps, made, dpi);

  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  ui::App().Run();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return bench::RecordStartUp(StartUp);
}
