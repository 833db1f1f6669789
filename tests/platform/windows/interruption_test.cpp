#include "platform/interruption.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_program_launcher.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using testing::Names_in;
using testing::Read_file;

struct Handle_closer {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};
using Owned_handle = std::unique_ptr<void, Handle_closer>;

// A child process, ended with the test whatever its checks found.
struct Child_ender {
  void operator()(HANDLE process) const {
    ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, 10'000);
    ::CloseHandle(process);
  }
};
using Owned_child = std::unique_ptr<void, Child_ender>;

// A run that writes a listing over an earlier one, in a child process (SORVANE_INTERRUPTED_WRITER)
// that cleans up when interrupted, stopped part way by a console event.
class Interrupted_run_test : public ::testing::Test {
 protected:
  void SetUp() override { folder_.Write_file("catalogue.txt", "earlier\r\n"); }

  // Starts the child in a process group of its own, so that an event reaches it alone, and
  // returns once its hidden file is there. The child shares the test's console, which the test
  // makes when it has none (under CTest), as console events go to a console's processes.
  Owned_child Start_writing(DWORD& process_id) {
    ::AllocConsole();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!::CreatePipe(&reader, &writer, &inherit, 0)) return nullptr;
    const Owned_handle ready(reader);
    Owned_handle child_end(writer);
    ::SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writer;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command_line =
        Command_line_of({SORVANE_INTERRUPTED_WRITER, folder_.Directory() + "\\catalogue.txt"});
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(Wide(SORVANE_INTERRUPTED_WRITER).c_str(), command_line.data(), nullptr,
                          nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                          &started)) {
      return nullptr;
    }
    ::CloseHandle(started.hThread);
    Owned_child process(started.hProcess);
    child_end.reset();
    char byte = 0;
    DWORD got = 0;
    if (!::ReadFile(ready.get(), &byte, 1, &got, nullptr) || got != 1) return nullptr;
    process_id = started.dwProcessId;
    return process;
  }

  testing::Temp_folder folder_;
};

TEST_F(Interrupted_run_test, CtrlBreakEndsTheRunLeavingTheEarlierListingAndNoHiddenFile) {
  DWORD process_id = 0;
  const Owned_child child = Start_writing(process_id);
  ASSERT_TRUE(child);
  EXPECT_EQ(Names_in(folder_.Path()).size(), 2u) << "the hidden file is there";
  if (!::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process_id)) {
    // Wine sends console events to no other process; ctrl_c_test.sh stops the same child there
    // with SIGINT, which Wine turns into Ctrl+C.
    GTEST_SKIP() << "no console event can be sent here (" << ::GetLastError() << ")";
  }
  ASSERT_EQ(::WaitForSingleObject(child.get(), 20'000), WAIT_OBJECT_0);
  DWORD status = 0;
  ::GetExitCodeProcess(child.get(), &status);
  EXPECT_EQ(status, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
  EXPECT_EQ(Names_in(folder_.Path()), std::vector<std::string>{"catalogue.txt"});
  EXPECT_EQ(Read_file(folder_.Path() / "catalogue.txt"), "earlier\r\n");
}

}  // namespace
}  // namespace sorvane
