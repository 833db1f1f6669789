// The GIO tests have a program of their own: GIO reads the XDG variables once, at its first
// use, so the fixture desktop has to be in place before anything else runs. QProcess starts
// detached programs without an application object, so none is made.
#include <gtest/gtest.h>

#include "fixture_desktop.h"

int main(int argc, char** argv) {
  sorvane::testing::Fixture_desktop desktop;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
