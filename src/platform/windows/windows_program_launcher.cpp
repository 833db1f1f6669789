/*
 * Turns a list of words into a running program. Start_detached resolves the first word to a file
 * with Program_file_path, builds one command line from all the words with Command_line_of, and
 * passes both to CreateProcessW. Is_program_file does the same lookup without starting anything.
 * An empty list, a first word that names no program file and a refused start all give false.
 */
#include "platform/windows/windows_program_launcher.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace sorvane {

namespace {

void Append_quoted(const std::wstring& word, std::wstring& line) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += word;
    return;
  }
  line += L'"';
  // Backslashes are held back until the next character shows whether they must be doubled. One
  // backslash before a quote inside the word becomes 1 * 2 + 1 = 3 backslashes, then the quote.
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count double only before a quote.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// The folders searched for a program named without a folder: the system's, then PATH.
std::wstring Program_search_path() {
  std::wstring folders;
  wchar_t folder[MAX_PATH];
  if (const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
      length > 0 && length < MAX_PATH) {
    folders.append(folder, length) += L';';
  }
  if (const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
      length > 0 && length < MAX_PATH) {
    folders.append(folder, length) += L';';
  }
  const DWORD path_length = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (path_length > 0) {
    std::wstring path(path_length, L'\0');
    // path_length counts the terminating null and got does not. If the value grew between the two
    // calls, got is not below path_length and PATH is left out.
    const DWORD got = ::GetEnvironmentVariableW(L"PATH", path.data(), path_length);
    if (got > 0 && got < path_length) folders.append(path.data(), got);
  }
  return folders;
}

bool Is_file(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::wstring Command_line_of(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line += L' ';
    Append_quoted(Wide(argument), line);
  }
  return line;
}

std::optional<std::wstring> Program_file_path(const std::string& word) {
  if (word.find(".exe") == std::string::npos && word.find(".EXE") == std::string::npos) {
    return std::nullopt;
  }
  const std::wstring name = Wide(word);
  // A separator or a colon makes the word a path, checked as it stands and not looked up in the
  // search folders.
  if (name.find_first_of(L"\\/:") != std::wstring::npos) {
    if (!Is_file(name)) return std::nullopt;
    return name;
  }
  const std::wstring folders = Program_search_path();
  std::wstring found(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::SearchPathW(folders.c_str(), name.c_str(), nullptr,
                                       static_cast<DWORD>(found.size()), found.data(), nullptr);
    if (length == 0) return std::nullopt;
    // On success the length excludes the null and is below the buffer's size; otherwise it is the
    // size needed. A 300-character result first gives 301, and the second pass gives 300 < 301.
    if (length < found.size()) {
      found.resize(length);
      break;
    }
    found.resize(length);
  }
  if (!Is_file(found)) return std::nullopt;
  return found;
}

bool Windows_program_launcher::Is_program_file(const std::string& word) {
  return Program_file_path(word).has_value();
}

bool Windows_program_launcher::Start_detached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  const auto program = Program_file_path(arguments.front());
  if (!program) return false;
  // Not const, since CreateProcessW may write into this buffer.
  std::wstring command_line = Command_line_of(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION started{};
  // No handle of Sorvane's is inherited: the program must not hold its output open.
  if (!::CreateProcessW(program->c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &started)) {
    return false;
  }
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
  return true;
}

}  // namespace sorvane
