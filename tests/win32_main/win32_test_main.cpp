// The Win32 windows' tests create the real windows in the test program, on the display that the
// environment gives Wine. The common controls are ready before the first window, and a watch
// closes every modal window that a test did not answer, so that none waits for a person.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include "win32_main/modal_watch.h"

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS;
  ::InitCommonControlsEx(&controls);
  testing::InitGoogleTest(&argc, argv);
  const sorvane::testing::Modal_watch watch;
  return RUN_ALL_TESTS();
}
