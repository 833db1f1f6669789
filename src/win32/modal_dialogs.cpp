/*
 * Opens the system's save dialog and message boxes over an owner window, turning UTF-8 into the
 * wide text they take and the chosen path back into UTF-8.
 */
#include "win32/modal_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "platform/windows/wide_text.h"

namespace sorvane {

std::wstring Save_dialog_filter(std::string_view filter) {
  const std::wstring pattern = Wide(filter);
  std::wstring list = pattern;
  // The zeros are appended as single characters, since a zero inside a literal would end it early:
  // *.txt gives 5 + 1 + 5 + 1 + 1 = 13 characters.
  list += L'\0';
  list += pattern;
  list += L'\0';
  list += L'\0';
  return list;
}

std::optional<std::string> System_dialogs::Ask_file_name(HWND owner, std::string_view default_ext,
                                                         std::string_view filter) {
  // The dialog adds the dot itself.
  const std::wstring extension =
      Wide(default_ext.starts_with('.') ? default_ext.substr(1) : default_ext);
  // Named, like the extension, because the dialog structure holds bare pointers to both texts
  // until the call returns.
  const std::wstring filters = Save_dialog_filter(filter);
  std::vector<wchar_t> file_name(32 * 1024, L'\0');
  // One character fewer than the buffer at most, so that a zero still ends the name.
  last_file_name_.copy(file_name.data(), std::min(last_file_name_.size(), file_name.size() - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file_name.data();
  dialog.nMaxFile = static_cast<DWORD>(file_name.size());
  dialog.lpstrDefExt = extension.c_str();
  // The folder tree owns the process's current folder; the dialog must not move it.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancelling and failing both end here, leaving the last name to be proposed again.
  if (!::GetSaveFileNameW(&dialog)) return std::nullopt;
  last_file_name_ = file_name.data();
  return Utf8(last_file_name_);
}

void System_dialogs::Show_error(HWND owner, std::string_view title, std::string_view text) {
  ::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_OK | MB_ICONSTOP);
}

bool System_dialogs::Ask_yes_no(HWND owner, std::string_view title, std::string_view question) {
  return ::MessageBoxW(owner, Wide(question).c_str(), Wide(title).c_str(),
                       MB_YESNO | MB_DEFBUTTON1) == IDYES;
}

}  // namespace sorvane
