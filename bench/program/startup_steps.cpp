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

#include "app/program.h"
#include "app/worker_mailbox.h"
#include "base/system_dlls.h"
#include "engine/win32_platform.h"
#include "engine/worker.h"
#include "forms/Unit1.h"
#include "painted.h"
#include "settings/registry_schedule.h"
#include "shell/notify_icon.h"
#include "step_recorder.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/image_button.h"
#include "ui/picture.h"
#include "ui/picture_view.h"

namespace {

using bench::StepRecorder;

std::string Ascii(const wchar_t* text) {
  return std::string(text, text + wcslen(text));  // resource names are ASCII
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "×" + std::to_string(height);
}

// The main window's pictures as its table (forms/Unit1.h) describes them. CheckSizes compares the
// sizes worked out from these with those the window draws, so a table that changes shows here.
struct PictureUse {
  const char* control;
  ui::PictureSource source;
  int width;  // the control's box at 96 DPI; an auto-sized image's is its picture's own size
  int height;
  bool autoSize;
  bool proportional;
  bool transparent;
  bool shownAtStart;  // the eye lights are hidden when the window first paints
  RECT (*drawn)(const TFDaruzar&);
};

const PictureUse kPictures[] = {
    {"Image1", TFDaruzar::kMascota, 167, 167, false, true, true, true,
     [](const TFDaruzar& f) { return f.Image1.PictureRect(); }},
    {"Image2", TFDaruzar::kLuz, 24, 24, true, false, true, false,
     [](const TFDaruzar& f) { return f.Image2.PictureRect(); }},
    {"Image3", TFDaruzar::kLuz, 24, 24, true, false, true, false,
     [](const TFDaruzar& f) { return f.Image3.PictureRect(); }},
    {"Image4", TFDaruzar::kAyuda, 17, 17, false, false, false, true,
     [](const TFDaruzar& f) { return f.Image4.PictureRect(); }},
};

// A picture at the size the window draws it in a control.
struct Resampled {
  const PictureUse* use;
  int width;
  int height;
};

void DecodePictures(StepRecorder& steps, ui::PictureCache& pictures) {
  std::set<std::wstring> done;
  for (const PictureUse& use : kPictures) {
    if (!done.insert(use.source.resource).second) continue;
    const auto picture = pictures.Load(use.source);
    steps.Mark("decode " + Ascii(use.source.resource) +
               (use.source.format == ui::PictureFormat::Png ? " (PNG, " : " (BMP, ") +
               SizeText(picture->Width(), picture->Height()) + ")");
  }
}

// Sizes as the controls work them out (image.h): the control's box scaled to `dpi`, the picture
// fitted into it; a transparent bitmap keyed on its corner colour.
std::vector<Resampled> ResamplePictures(StepRecorder& steps, ui::PictureCache& pictures, UINT dpi) {
  std::vector<Resampled> made;
  std::set<std::tuple<std::wstring, int, int, bool>> done;
  for (const PictureUse& use : kPictures) {
    if (!use.shownAtStart) continue;
    const auto picture = pictures.Load(use.source);
    const int w = use.autoSize ? picture->Width() : use.width;
    const int h = use.autoSize ? picture->Height() : use.height;
    const RECT box{0, 0, ui::Scale(w, dpi), ui::Scale(h, dpi)};
    const RECT drawn =
        ui::PictureView(pictures, use.source, use.proportional, use.transparent).Rect(box, dpi);
    const int width = drawn.right - drawn.left;
    const int height = drawn.bottom - drawn.top;
    const bool colorKey = use.transparent && use.source.format == ui::PictureFormat::Bmp;
    made.push_back({&use, width, height});
    if (!done.emplace(use.source.resource, width, height, colorKey).second) continue;
    picture->Scaled(width, height, colorKey);
    steps.Mark("resample " + Ascii(use.source.resource) + " to " + SizeText(width, height));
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
    const RECT r = picture.use->drawn(*FDaruzar);
    if (r.right - r.left != picture.width || r.bottom - r.top != picture.height) {
      steps.Note(std::string(picture.use->control) + " draws its picture at " +
                 SizeText(r.right - r.left, r.bottom - r.top) + ", not at the size resampled " +
                 "beforehand: the first paint resampled it");
    }
  }
}

void StartUp(StepRecorder& steps) {
  base::LoadSystemDllsFromSystem32Only();
  steps.Mark("LoadSystemDllsFromSystem32Only");
  ui::Application app;
  app.Initialize();
  steps.Mark("Application().Initialize");

  // Into the application's pictures, where the main window finds them.
  DecodePictures(steps, app.Pictures());
  // The window is created for the system's DPI (CheckSizes sees whether it kept it).
  const UINT dpi = ui::SystemDpi();
  const std::vector<Resampled> made = ResamplePictures(steps, app.Pictures(), dpi);

  app.SetMainFormOnTaskBar(true);
  app.SetTitle(L"Tizmo Vorneo");
  tizmo::WorkerMailbox mailbox(app);
  steps.Mark("the worker's mailbox");
  // The program's parts as the entry makes them, the worker through the program's own factory,
  // marking the steps on either side of the worker's creation.
  const engine::KeepAwake::WorkerFactory real = tizmo::RealWorkers(mailbox.Handle());
  tizmo::Program program(app, mailbox,
                         {.workers =
                              [&steps, &real](std::atomic<bool>& running) {
                                steps.Mark(
                                    "Program: the stored schedule, the main window and its "
                                    "controls");
                                auto worker = real(running);
                                steps.Mark("Program: worker (its thread, frozen)");
                                return worker;
                              },
                          .schedule = settings::RegistrySchedule(),
                          .notify = shell::SystemNotifier()});
  FDaruzar = &program.Ventana();
  app.SetMainForm(program.Ventana());
  steps.Mark("Program: notification-area icon");

  // What Run does before its loop, then the loop until nothing is queued: the point at which the
  // harness, from outside, sees the program idle.
  const HWND hwnd = FDaruzar->Handle();
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
  FDaruzar->Show();
  UpdateWindow(hwnd);
  while (ui::PumpMessage(app, false)) {
  }
  if (const char* unpainted = bench::WhatStillNeedsPaint(hwnd)) {
    throw std::runtime_error(std::string("nothing queued, but ") + unpainted + " is not painted");
  }
  steps.Mark("Show, first complete paint");
  CheckSizes(steps, made, dpi);

  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  app.Run();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return bench::RecordStartUp(StartUp);
}
