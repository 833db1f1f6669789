// Runs the command of one of Sorvane's Explorer entries as Explorer would, and says which folder
// the window then shows selected in its tree:
//
//   explorer_entry_probe.exe Directory|Drive|Directory\Background FOLDER
//
// The entry's command is read from the user's or the machine's classes, as Explorer reads them,
// its "%V" replaced by the folder, and started. Once the window's tree
// holds a selection, the probe prints the selected item's texts from the root down, one a line,
// closes the window and prints "closed" once the program has ended.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  return bytes;
}

int Fail(const char* what) {
  std::fprintf(stderr, "explorer_entry_probe: %s (%lu)\n", what, ::GetLastError());
  return 1;
}

// The user's classes first, then the machine's, as HKEY_CLASSES_ROOT merges them on Windows
// (Wine's shows the machine's alone).
std::wstring Entry_command(const std::wstring& key) {
  const std::wstring path = L"Software\\Classes\\" + key + L"\\shell\\Sorvane\\command";
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    wchar_t value[2048];
    DWORD size = sizeof value;
    if (::RegGetValueW(root, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) ==
        ERROR_SUCCESS) {
      return value;
    }
  }
  return {};
}

struct Window_search {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK Take_tree_of_process(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<Window_search*>(search_address);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != search->process_id || !::IsWindowVisible(window)) return TRUE;
  const HWND tree = ::FindWindowExW(window, nullptr, WC_TREEVIEWW, nullptr);
  if (tree == nullptr) return TRUE;
  search->found = tree;
  return FALSE;
}

// An item's text, read through memory of the window's own process: the tree's messages carry
// pointers that another process cannot follow.
std::wstring Item_text(HWND tree, HANDLE process, HTREEITEM item) {
  struct Shared {
    TVITEMW item;
    wchar_t text[MAX_PATH * 2];
  };
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof(Shared), MEM_COMMIT, PAGE_READWRITE);
  if (remote == nullptr) return {};
  Shared local{};
  local.item.mask = TVIF_TEXT | TVIF_HANDLE;
  local.item.hItem = item;
  local.item.pszText = reinterpret_cast<Shared*>(remote)->text;
  local.item.cchTextMax = MAX_PATH * 2;
  std::wstring text;
  SIZE_T moved = 0;
  if (::WriteProcessMemory(process, remote, &local, sizeof local, &moved) &&
      ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) &&
      ::ReadProcessMemory(process, remote, &local, sizeof local, &moved)) {
    local.text[MAX_PATH * 2 - 1] = L'\0';
    text = local.text;
  }
  ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return Fail("usage: explorer_entry_probe KEY FOLDER");
  std::wstring command = Entry_command(argv[1]);
  const std::size_t place = command.find(L"%V");
  if (place == std::wstring::npos) return Fail("no entry, or no %V in its command");
  command.replace(place, 2, argv[2]);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    return Fail("the entry's command did not start");
  }
  ::CloseHandle(started.hThread);
  ::WaitForInputIdle(started.hProcess, 30'000);

  Window_search search{started.dwProcessId, nullptr};
  HTREEITEM selected = nullptr;
  for (int tries = 0; tries < 300 && selected == nullptr; ++tries) {
    if (::WaitForSingleObject(started.hProcess, 100) == WAIT_OBJECT_0) {
      return Fail("the program ended before its window showed a selection");
    }
    search.found = nullptr;
    ::EnumWindows(&Take_tree_of_process, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      selected =
          reinterpret_cast<HTREEITEM>(::SendMessageW(search.found, TVM_GETNEXTITEM, TVGN_CARET, 0));
    }
  }
  if (selected == nullptr) {
    ::TerminateProcess(started.hProcess, 1);
    return Fail("no window with a selected folder");
  }
  std::vector<std::wstring> chain;
  for (HTREEITEM item = selected; item != nullptr;
       item = reinterpret_cast<HTREEITEM>(::SendMessageW(search.found, TVM_GETNEXTITEM, TVGN_PARENT,
                                                         reinterpret_cast<LPARAM>(item)))) {
    chain.insert(chain.begin(), Item_text(search.found, started.hProcess, item));
  }
  for (const auto& text : chain) std::printf("%s\n", Utf8(text).c_str());

  ::PostMessageW(::GetAncestor(search.found, GA_ROOT), WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(started.hProcess, 20'000) != WAIT_OBJECT_0) {
    ::TerminateProcess(started.hProcess, 1);
    return Fail("the window did not close");
  }
  std::printf("closed\n");
  ::CloseHandle(started.hProcess);
  return 0;
}
