/*
 * Runs the built program on Windows with chosen arguments, environment and standard streams, and
 * brings back its exit status and what it wrote. Run_program opens inheritable handles, starts the
 * process on them, waits for its end and then reads the capture files. The other helpers give
 * tests a descriptor on a temporary file or on a full device, made-up paths and the user's locale.
 * A system call that fails while a stream or the process is being set up throws.
 */
#include "cli/cli_test_support.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <stdexcept>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_program_launcher.h"
#include "support/temp_folder.h"

namespace sorvane::testing {

namespace {

// CreateFileW reports failure with INVALID_HANDLE_VALUE and not with null, so both values are left
// alone.
struct Handle_closer {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};
using Owned_handle = std::unique_ptr<void, Handle_closer>;

// Takes the handle over: once the descriptor exists, _close() on it closes the handle too, and on
// failure the handle is closed here. _O_BINARY keeps line ends as they are written.
int Descriptor_of(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a test file");
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    throw std::runtime_error("_open_osfhandle failed");
  }
  return fd;
}

// A handle the started program inherits as one of its standard streams.
HANDLE Inheritable_file(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Sharing lets the file be opened again while this handle is held, as Run_program does when it
  // reads "err".
  const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a standard stream");
  return handle;
}

// The test's environment with each "NAME=value" of `overrides` in place of its own NAME, as
// CreateProcessW takes it: zero-ended strings, ended by one more zero.
std::wstring Environment_block_with(const std::vector<std::string>& overrides) {
  std::wstring block;
  wchar_t* const strings = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
    const std::wstring_view text(entry);
    // The search starts at 1 because Windows keeps entries whose name begins with "=": "=C:=C:\x"
    // gives "=C:=". The closing "=" stays in the name, so that an override of PATH does not remove
    // PATHEXT.
    const auto name = text.substr(0, text.find(L'=', 1) + 1);
    bool overridden = false;
    for (const auto& override : overrides) overridden |= Wide(override).starts_with(name);
    if (!overridden) block.append(text) += L'\0';
  }
  ::FreeEnvironmentStringsW(strings);
  for (const auto& override : overrides) block.append(Wide(override)) += L'\0';
  return block += L'\0';
}

}  // namespace

Captured_output::Captured_output() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  // Given 0 as its number, GetTempFileNameW creates the file itself to reserve the name;
  // CREATE_ALWAYS below then opens that same file.
  if (::GetTempPathW(MAX_PATH + 1, folder) == 0 ||
      ::GetTempFileNameW(folder, L"sor", 0, path) == 0) {
    throw std::runtime_error("no temporary file");
  }
  // Gone with its last handle, like an anonymous file.
  fd_ = Descriptor_of(::CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
}

Captured_output::~Captured_output() {
  _close(fd_);
}

// Reads from explicit offsets, so the position left by earlier writes does not matter. For 5000
// bytes it reads 4096 at 0, 904 at 4096, then finds the end at 5000. Only the low half of the
// offset is set, which limits the file to 4 GiB.
std::string Captured_output::Bytes() const {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  std::string bytes;
  char buffer[4096];
  for (;;) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(bytes.size());
    DWORD got = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &got, &at) || got == 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

Full_device::Full_device()
    : fd_(Descriptor_of(::CreateFileW(Wide(Path()).c_str(), GENERIC_WRITE, FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr))) {}

Full_device::~Full_device() {
  _close(fd_);
}

std::string Full_device::Path() {
  // Wine maps Z: to the Unix root by default, which makes this /dev/full, where each write fails
  // for lack of space.
  return "Z:\\dev\\full";
}

const char* const Made_up_current_folder = "C:\\Users\\anne";
const char* const Made_up_other_folder = "D:\\Partage";

std::string Under_made_up_current_folder(std::string_view name) {
  return std::string(Made_up_current_folder) + "\\" + std::string(name);
}

std::string User_locale_name() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // A failure gives an empty name, which equals no locale a test compares it with.
  if (::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return {};
  return Utf8(name);
}

// A program started by the test takes the user's locale of the test itself: Wine sets it from
// the environment of the first process, and no variable given to a Windows child changes it.
bool Dates_read_as_in_the_golden_files(const std::string& locale) {
  return locale == "fr_FR" && User_locale_name() == "fr-FR";
}

Program_result Run_program(const std::vector<std::string>& arguments, Program_output output,
                           const std::vector<std::string>& environment) {
  // Declared before the handles, so destroyed after them: Windows does not delete a file held open
  // without FILE_SHARE_DELETE.
  Temp_folder capture;
  const std::wstring out_path = (capture.Path() / "out").wstring();
  const std::wstring err_path = (capture.Path() / "err").wstring();

  Owned_handle out;
  Owned_handle pipe_reader;
  switch (output) {
    case Program_output::Captured:
      out.reset(Inheritable_file(out_path, GENERIC_WRITE, CREATE_ALWAYS));
      break;
    case Program_output::Dev_full:
      out.reset(Inheritable_file(Wide(Full_device::Path()), GENERIC_WRITE, OPEN_EXISTING));
      break;
    case Program_output::Pipe_without_reader: {
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      HANDLE reader = nullptr;
      HANDLE writer = nullptr;
      // Both ends are inheritable, so the reader has to be closed before CreateProcessW: a copy in
      // the child would keep the pipe from breaking.
      if (!::CreatePipe(&reader, &writer, &inherit, 0)) throw std::runtime_error("no pipe");
      out.reset(writer);
      // Closed before the program starts, so that its first write meets no reader.
      ::CloseHandle(reader);
      break;
    }
  }
  const Owned_handle err(Inheritable_file(err_path, GENERIC_WRITE, CREATE_ALWAYS));
  // Reading NUL meets the end of file at once, so the program cannot wait for input.
  const Owned_handle in(Inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles below are ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  std::vector<std::string> words{SORVANE_LISTE_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // Kept in a variable that can be written to, since CreateProcessW may change the command line in
  // place.
  std::wstring command_line = Command_line_of(words);
  std::wstring variables = Environment_block_with(environment);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(Wide(SORVANE_LISTE_PROGRAM).c_str(), command_line.data(), nullptr, nullptr,
                        TRUE, CREATE_UNICODE_ENVIRONMENT, variables.data(), nullptr, &startup,
                        &started)) {
    throw std::runtime_error("cannot start sorvane-liste");
  }
  ::CloseHandle(started.hThread);
  const Owned_handle process(started.hProcess);
  // The program's ends of its streams: the test keeps none of them open.
  out.reset();
  ::WaitForSingleObject(process.get(), INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.get(), &status);

  Program_result result;
  result.status = static_cast<int>(status);
  // The other two kinds of output leave no file to read, and result.out stays empty.
  if (output == Program_output::Captured) result.out = Read_file(capture.Path() / "out");
  result.err = Read_file(capture.Path() / "err");
  return result;
}

}  // namespace sorvane::testing
