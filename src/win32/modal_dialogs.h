#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// The system's modal dialogs that the main window opens, behind one seam so that the tests
// answer them without a person: the save dialog, the error box and the question. Texts are
// UTF-8.
class Modal_dialogs {
 public:
  virtual ~Modal_dialogs() = default;
  // The save dialog with the kind's default extension (its leading dot kept, as the engine gives
  // it) and its filter as the one entry of the type list: the chosen full path, or nothing.
  virtual std::optional<std::string> Ask_file_name(HWND owner, std::string_view default_ext,
                                                   std::string_view filter) = 0;
  // The error box: the stop icon and an OK button.
  virtual void Show_error(HWND owner, std::string_view title, std::string_view text) = 0;
  // The question: Yes (the default) and No, no icon. True on Yes.
  virtual bool Ask_yes_no(HWND owner, std::string_view title, std::string_view question) = 0;
};

// The system's own: the common save dialog and message boxes, in the system's language. The
// save dialog proposes the full path chosen last time, whatever the kind, and replaces a file
// without asking.
class System_dialogs final : public Modal_dialogs {
 public:
  std::optional<std::string> Ask_file_name(HWND owner, std::string_view default_ext,
                                           std::string_view filter) override;
  void Show_error(HWND owner, std::string_view title, std::string_view text) override;
  bool Ask_yes_no(HWND owner, std::string_view title, std::string_view question) override;

 private:
  std::wstring last_file_name_;
};

// The save dialog's filter list for one filter text: the text is both the entry's description
// and its pattern, each ended by a zero, the list by another.
std::wstring Save_dialog_filter(std::string_view filter);

}  // namespace sorvane
