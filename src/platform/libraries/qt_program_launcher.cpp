#include "platform/libraries/qt_program_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string_view>

namespace sorvane {
namespace {

bool Is_executable_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

QString Decoded(const std::string& bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

std::optional<std::string> Program_file_path(const std::string& word) {
  if (word.empty()) return std::nullopt;
  if (word.find('/') != std::string::npos) {
    if (Is_executable_file(word)) return word;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view folders(path);
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    const auto folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // An empty entry is skipped, as QProcess skips it when it looks a program up.
    if (folder.empty()) continue;
    std::string candidate(folder);
    candidate += '/';
    candidate += word;
    if (Is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

bool Qt_program_launcher::Is_program_file(const std::string& word) {
  return Program_file_path(word).has_value();
}

bool Qt_program_launcher::Start_detached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  // The program is started by the path found here, so that it is the file that was checked,
  // whatever QProcess's own look-up along PATH would find.
  const auto program = Program_file_path(arguments.front());
  if (!program) return false;
  QStringList rest;
  for (std::size_t i = 1; i < arguments.size(); ++i) rest << Decoded(arguments[i]);
  return QProcess::startDetached(Decoded(*program), rest);
}

}  // namespace sorvane
