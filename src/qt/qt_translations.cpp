#include "qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace sorvane {

QTranslator* Install_qt_translations(QCoreApplication& application, const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  // "qtbase" holds the texts of the widgets and dialogs; QTranslator tries the locale's
  // languages from the most precise ("fr_CA") to the language alone ("fr").
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return nullptr;
  }
  translator->setParent(&application);
  return translator.release();
}

}  // namespace sorvane
