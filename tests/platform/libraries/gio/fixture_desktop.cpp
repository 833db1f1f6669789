/*
 * Builds a small desktop in a temporary folder and points this process at it through the XDG
 * variables. Its applications share one shell script, which writes the arguments it was given to a
 * single file. A test forgets that file, has an application started, then waits for the file and
 * splits it back into arguments.
 */
#include "fixture_desktop.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace sorvane::testing {
namespace {

// Not owned: the desktop has to outlive the uses of Current.
const Fixture_desktop* current = nullptr;

void Set_environment(const char* name, const std::filesystem::path& value) {
  ::setenv(name, value.c_str(), 1);
}

}  // namespace

Fixture_desktop::Fixture_desktop() {
  const auto root = folder_.Path();
  // The script's path stands between double quotes in Exec, where quotes, backslashes, dollars and
  // backquotes are special, and a percent sign would start a field code.
  if (root.string().find_first_of("\"\\$`%") != std::string::npos) {
    throw std::runtime_error("the temporary folder's path cannot stand in an Exec line");
  }

  // Arguments one after the other, each ended by a NUL byte; the rename makes them appear
  // all at once.
  const auto recorded = Recorded_file().string();
  // The shell's printf repeats its format for each argument, so --first and a.txt are written as
  // "--first", NUL, "a.txt", NUL.
  folder_.Write_file("recorder bin/record.sh", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + recorded +
                                                   ".part' && mv '" + recorded + ".part' '" +
                                                   recorded + "'\n");
  ::chmod(Recorder().c_str(), 0755);
  folder_.Make_folder("out");

  folder_.Write_file("data/mime/globs2",
                     "50:text/plain:*.txt\n"
                     "50:text/html:*.htm\n"
                     "50:text/html:*.html\n"
                     "50:text/x-sorvane-codes:*.sorvane-codes\n"
                     "50:application/x-sorvane-nothing:*.sorvane-nothing\n"
                     "50:application/x-sorvane-gone:*.sorvane-gone\n");

  // The program is quoted because its folder, "recorder bin", has a space in its name; unquoted,
  // it would be split in two.
  const auto application = [&](const std::string& id, const std::string& exec,
                               const std::string& mime_type) {
    folder_.Write_file("home/applications/" + id,
                       "[Desktop Entry]\nType=Application\nName=Recorder\n"
                       "Name[fr]=Enregistreur\nIcon=recorder\nExec=\"" +
                           Recorder() + "\" " + exec + "\nMimeType=" + mime_type + ";\n");
  };
  application("sorvane-recorder.desktop", "%f", "text/plain");
  application("sorvane-switches.desktop", "--first %U --lost", "text/html");
  application("sorvane-codes.desktop", "%i --name=%c %k 100%% --all %F %u", "text/x-sorvane-codes");
  // The gone type names a default application that has no .desktop file here, while the nothing
  // type has a glob but no application at all. The two are separate ways of finding no command.
  folder_.Write_file("config/mimeapps.list",
                     "[Default Applications]\n"
                     "text/plain=sorvane-recorder.desktop\n"
                     "text/html=sorvane-switches.desktop\n"
                     "text/x-sorvane-codes=sorvane-codes.desktop\n"
                     "application/x-sorvane-gone=sorvane-gone.desktop\n");
  folder_.Make_folder("config-dirs");

  // These replace the user's own values, so applications and defaults installed on the machine do
  // not change the results. A current desktop's name would also make GIO look for that desktop's
  // own mimeapps.list.
  Set_environment("XDG_DATA_HOME", root / "home");
  Set_environment("XDG_DATA_DIRS", root / "data");
  Set_environment("XDG_CONFIG_HOME", root / "config");
  Set_environment("XDG_CONFIG_DIRS", root / "config-dirs");
  ::unsetenv("XDG_CURRENT_DESKTOP");
  // Set last, so a constructor that throws does not publish a half-made desktop.
  current = this;
}

const Fixture_desktop& Fixture_desktop::Current() {
  if (current == nullptr) throw std::logic_error("no GIO desktop made");
  return *current;
}

std::string Fixture_desktop::Recorder() const {
  return (folder_.Path() / "recorder bin" / "record.sh").string();
}

std::filesystem::path Fixture_desktop::Recorded_file() const {
  return folder_.Path() / "out" / "arguments";
}

void Fixture_desktop::Forget_recorded_arguments() const {
  std::filesystem::remove(Recorded_file());
}

std::optional<std::vector<std::string>> Fixture_desktop::Wait_for_recorded_arguments() const {
  using namespace std::chrono_literals;
  // At most 1500 waits of 20 ms, which is 30 seconds. The file's presence is enough to go on,
  // since it is renamed into place only after being written.
  for (int attempt = 0; attempt < 1500 && !std::filesystem::exists(Recorded_file()); ++attempt) {
    std::this_thread::sleep_for(20ms);
  }
  if (!std::filesystem::exists(Recorded_file())) return std::nullopt;
  const auto bytes = Read_file(Recorded_file());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // Each NUL ends an argument, so empty ones are kept: "a", NUL, NUL gives "a" and "".
  for (auto end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace sorvane::testing
