// The watch that keeps every window test from waiting for a person.
#include <gtest/gtest.h>
#include <windows.h>

#include "win32_main/modal_watch.h"

namespace sorvane::testing {
namespace {

TEST(Modal_watch, ClosesAnUnexpectedMessageBoxAtOnceAndRecordsItsText) {
  Modal_watch* watch = Modal_watch::Installed();
  ASSERT_NE(watch, nullptr);
  // Would wait for a person without the watch.
  ::MessageBoxW(nullptr, L"Accès au fichier refusé.", L"Sorvane", MB_OK | MB_ICONSTOP);
  const std::vector<std::string> closed = watch->Take_closed_texts();
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_NE(closed[0].find("Sorvane"), std::string::npos) << closed[0];
  EXPECT_NE(closed[0].find("Accès au fichier refusé."), std::string::npos) << closed[0];
}

}  // namespace
}  // namespace sorvane::testing
