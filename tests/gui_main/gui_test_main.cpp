// The windows' tests need an application object; they run on Qt's offscreen platform unless
// the environment asks for another one (a real X display, to watch them). A guard watches every
// test for modal windows, so that none waits for a person.
#include <QApplication>

#include <gtest/gtest.h>

#include "gui_main/modal_guard.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const sorvane::testing::Modal_guard guard;
  return RUN_ALL_TESTS();
}
