#pragma once

#include <QString>

#include "listing/listing_error.h"

class QWidget;

namespace sorvane {

// The application's title (Application_title_of in src/ui) of an executable, and of this one.
QString Application_title_of(const QString& executable_path);
QString Application_title();

// The program's default error report for a failing file operation: a modal error box with the
// stop icon and an OK button, titled with the application's title, holding the failure's text.
void Show_default_error_report(QWidget* parent, const Listing_error& error);
// The same box with a title and text of the caller's.
void Show_error_report(QWidget* parent, const QString& title, const QString& text);

}  // namespace sorvane
