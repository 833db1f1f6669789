#include "qt/error_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "listing/listing_error.h"

namespace sorvane {

QString Application_title_of(const QString& executable_path) {
  QString name = QFileInfo(executable_path).fileName();
  const auto dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // The rule gives the product's name, which it took from an executable named as the product is
  // written; here executables are named in lower case, so the first letter is a capital.
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString Application_title() {
  return Application_title_of(QCoreApplication::applicationFilePath());
}

void Show_default_error_report(QWidget* parent, const Listing_error& error) {
  Show_error_report(parent, Application_title(), QString::fromUtf8(error.what()));
}

void Show_error_report(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace sorvane
