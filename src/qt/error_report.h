#pragma once

#include <QString>

#include "listing/listing_error.h"

class QWidget;

namespace sorvane {

// The application's title as the error box shows it, the product's name as every other window
// gives it: the executable's file name up to its first dot, a capital and then lower case
// ("sorvane" and "SORVANE.EXE" both give "Sorvane").
QString Application_title_of(const QString& executable_path);
QString Application_title();

// The program's default error report for a failing file operation: a modal error box with the
// stop icon and an OK button, titled with the application's title, holding the failure's text.
void Show_default_error_report(QWidget* parent, const Listing_error& error);
// The same box with a title and text of the caller's.
void Show_error_report(QWidget* parent, const QString& title, const QString& text);

}  // namespace sorvane
