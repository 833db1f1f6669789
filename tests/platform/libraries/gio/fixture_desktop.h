#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace sorvane::testing {

// The desktop that GIO sees in these tests: XDG folders of a temporary folder holding a small
// shared MIME database, .desktop files and a mimeapps.list. GIO reads its environment once, at
// its first use, so the one desktop is made before any test runs and kept for all of them.
class Fixture_desktop {
 public:
  Fixture_desktop();
  Fixture_desktop(const Fixture_desktop&) = delete;
  Fixture_desktop& operator=(const Fixture_desktop&) = delete;

  // The desktop of this test program, made by its main.
  static const Fixture_desktop& Current();

  // The program of the fixture's applications: it records the arguments it is started with.
  std::string Recorder() const;
  // Removes what the recorder wrote last, before it is started again.
  void Forget_recorded_arguments() const;
  // The arguments of the recorder's next start, once it has written them; nothing when it
  // has not done so within half a minute.
  std::optional<std::vector<std::string>> Wait_for_recorded_arguments() const;

 private:
  std::filesystem::path Recorded_file() const;

  Temp_folder folder_;
};

}  // namespace sorvane::testing
