#pragma once

#include <QString>

class QWidget;

namespace sorvane {

// The application's title as the error box shows it: the executable's file name up to its
// first dot, in lower case after a capital ("sorvane" and "SORVANE.EXE" give "Sorvane").
QString Application_title_of(const QString& executable_path);
QString Application_title();

// The program's default error report for a failing file operation: a modal error box with the
// stop icon and an OK button, titled with the application's title, holding the code's message.
void Show_default_error_report(QWidget* parent, int code);

}  // namespace sorvane
