#include "qt/startup.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLocale>

#include "listing/listing_services.h"
#include "platform/interruption.h"
#include "platform/libraries/gio_desktop.h"
#include "platform/libraries/qt_program_launcher.h"
#include "platform/libraries/qt_regional_settings.h"
#include "platform/posix/exact_track_length.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "qt/embedded_pictures.h"
#include "qt/help_window.h"
#include "qt/listing_window.h"
#include "qt/main_window.h"
#include "qt/qt_translations.h"
#include "ui/window_arguments.h"

namespace sorvane {

void Prepare_signals() {
  std::signal(SIGPIPE, SIG_IGN);
  Clean_up_when_interrupted();
}

namespace {

Window_request Request_of(int argc, const char* const* argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return Parse_window_arguments(arguments, Path_style::Posix);
}

int Run_window(QApplication& application, const std::optional<std::string>& folder) {
  // Qt's own dialogs and buttons speak the user's language; Sorvane's texts are French anyway.
  Install_qt_translations(application, QLocale::system());
  // The desktop ties the windows to the menu entry of that name, and the window manager and
  // the task bar show the icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorvane.Sorvane"));
  QApplication::setWindowIcon(Application_icon());

  // The services outlive the windows that use them.
  Posix_directory_search search;
  Posix_listing_file_creator files;
  // Opening folders from the ones the search holds during a run.
  Exact_track_length_probe tracks{Real_system_calls(), search.Folders()};
  Gio_association_registry associations;
  Qt_program_launcher launcher;
  const Listing_services services{search,       files,    tracks,
                                  associations, launcher, System_regional_date_settings()};

  Main_window main_window(services);
  // sorvane [DOSSIER]: the window starts on the folder named, when there is one.
  if (folder) main_window.Start_on_folder(*folder);
  // Parented to the main window, so that they live as long as it and stay above it.
  auto* help_window = new Help_window(&main_window);
  auto* listing_window = new Listing_window(&main_window);
  main_window.Set_help_window(help_window);
  main_window.Set_listing_window(listing_window);

  main_window.show();
  // A program started from the desktop gets the keyboard focus, which selects the text kind.
  main_window.activateWindow();
  return application.exec();
}

}  // namespace

int Run_sorvane(int argc, char** argv) {
  // The whole command line is Sorvane's, read before the application starts: --help,
  // --version and a mistake are answered on a machine without a screen too. Qt's own options
  // are still given through its environment (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE,
  // QT_SCALE_FACTOR), never as words that could be taken for a folder.
  const Window_request request = Request_of(argc, argv);
  if (const auto status = Answer_without_window(request, std::cout, std::cerr)) return *status;
  Prepare_signals();
  int application_argc = 1;
  char* application_argv[] = {argv[0], nullptr};
  QApplication application(application_argc, application_argv);
  return Run_window(application, std::get<Window_start>(request).folder);
}

}  // namespace sorvane
