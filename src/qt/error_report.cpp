/*
 * Shows failures in a modal error box, titled by default from the running executable's path.
 */
#include "qt/error_report.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "listing/listing_error.h"
#include "ui/application_title.h"

namespace sorvane {

QString Application_title_of(const QString& executable_path) {
  // The std::string argument picks the overload from src/ui, not this function again.
  return QString::fromStdString(Application_title_of(executable_path.toStdString()));
}

QString Application_title() {
  return Application_title_of(QCoreApplication::applicationFilePath());
}

void Show_default_error_report(QWidget* parent, const Listing_error& error) {
  Show_error_report(parent, Application_title(), QString::fromUtf8(error.what()));
}

void Show_error_report(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  // Returns once the user has dismissed the box.
  box.exec();
}

}  // namespace sorvane
