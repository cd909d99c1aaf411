/*
 * Rethrows the exception in flight to learn its type, then shows it; one not derived from
 * std::exception travels on as null.
 */
#include "ui/error.h"

#include <exception>
#include <string>

#include "ui/app_context.h"
#include "ui/message_box.h"

namespace ui {
namespace {

void Report(AppContext* app, const std::exception* e) {
  if (app) {
    app->ShowException(e);
  } else {
    ShowMessageBox(nullptr, e ? base::Widen(e->what()) : std::wstring(), L"", MB_OK | MB_ICONERROR);
  }
}

}  // namespace

void ReportCurrentException(AppContext* app) {
  try {
    // With no exception in flight this would terminate the program.
    throw;
  } catch (const std::exception& e) {
    Report(app, &e);
  } catch (...) {
    Report(app, nullptr);
  }
}

}  // namespace ui
