// The window tests run in one process on the UI thread, as the program does. No message box may
// block them: every box goes to a recorder, and one that no test expected fails the run.
#include <gtest/gtest.h>

#include "tests/win/support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tizmo_test::App().Initialize();
  tizmo_test::App().SetTitle(L"Tizmo Vorneo");
  tizmo_test::ParkPointer();
  return RUN_ALL_TESTS();
}
