#include "win32/startup.h"

#include <commctrl.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "listing/listing_services.h"
#include "platform/process.h"
#include "platform/regional_settings.h"
#include "platform/system_services.h"
#include "platform/windows/registry_associations.h"
#include "platform/windows/windows_program_launcher.h"
#include "ui/window_arguments.h"
#include "win32/command_line_answer.h"
#include "win32/help_window.h"
#include "win32/listing_window.h"
#include "win32/main_window.h"
#include "win32/modal_dialogs.h"
#include "win32/system_drives.h"

namespace sorvane {

namespace {

void Initialise_common_controls() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS;
  ::InitCommonControlsEx(&controls);
}

int Run_message_loop(HWND main_window) {
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and the arrows move between the main window's controls.
    if (::IsWindow(main_window) && ::IsDialogMessageW(main_window, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

// The command line's words. Explorer's entry on a drive gives its root quoted, "C:\", where the
// system's rules read the backslash before the closing quote as a quote of the name: the word
// ends in a quote, which no Windows name holds, instead of the backslash.
std::vector<std::string> Command_line_words() {
  std::vector<std::string> words = Program_arguments(0, nullptr);
  for (std::string& word : words) {
    if (word.ends_with('"')) word.back() = '\\';
  }
  return words;
}

int Run_window(HINSTANCE instance, const std::optional<std::string>& folder_argument) {
  Initialise_common_controls();
  // The services outlive the windows that use them.
  const System_services system = Make_system_services();
  Registry_association_registry associations;
  Windows_program_launcher launcher;
  const Listing_services services{
      *system.search,       *system.files, *system.tracks,
      associations,         launcher,      System_regional_date_settings(),
      system.path_separator};
  System_dialogs dialogs;
  System_drive_source drives;

  Main_window main_window(instance, services, dialogs, drives);
  main_window.Quit_when_destroyed();
  // sorvane [DOSSIER]: the window starts on the folder named, when there is one.
  if (folder_argument) main_window.Start_on_folder(*folder_argument);
  Help_window help_window(instance, main_window.Handle());
  Listing_window listing_window(instance, main_window.Handle());
  main_window.Set_help_window(&help_window);
  main_window.Set_listing_window(&listing_window);

  ::ShowWindow(main_window.Handle(), SW_SHOWNORMAL);
  ::UpdateWindow(main_window.Handle());
  ::SetForegroundWindow(main_window.Handle());
  return Run_message_loop(main_window.Handle());
}

}  // namespace

int Run_sorvane(HINSTANCE instance) {
  const Window_request request = Parse_window_arguments(Command_line_words(), Path_style::Windows);
  std::ostringstream out;
  std::ostringstream errors;
  if (const auto status = Answer_without_window(request, out, errors)) {
    if (!out.str().empty()) Show_command_line_answer(STD_OUTPUT_HANDLE, out.str());
    if (!errors.str().empty()) Show_command_line_answer(STD_ERROR_HANDLE, errors.str());
    return *status;
  }
  return Run_window(instance, std::get<Window_start>(request).folder);
}

}  // namespace sorvane
