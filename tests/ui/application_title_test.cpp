// The error boxes' title, without a screen.
#include "ui/application_title.h"

#include <gtest/gtest.h>

namespace sorvane::testing {
namespace {

TEST(Application_title, IsTheFileNameUpToItsFirstDotCapitalised) {
  const struct {
    const char* executable;
    const char* title;
  } cases[] = {
      {"/usr/bin/sorvane", "Sorvane"},
      {"C:/Programmes/SORVANE.EXE", "Sorvane"},
      {"C:\\Programmes\\SORVANE.EXE", "Sorvane"},
      {"/opt/My.App.bin", "My"},
      {"/build/sorvane_Windows_Tests", "Sorvane_windows_tests"},
      {"/x/éCOLE", "École"},
      {"/x/ßAR", "ẞar"},  // the capital of one character, where Qt wrote "SS"
      {"/x/.hidden", ""},
      {"sorvane", "Sorvane"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Application_title_of(c.executable), c.title) << c.executable;
  }
}

}  // namespace
}  // namespace sorvane::testing
