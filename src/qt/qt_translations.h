#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

namespace sorvane {

// Loads Qt's own translations for `locale` (the save dialog's buttons and captions, "Oui" and
// "Non" of the question box) into the application, which owns them. Sorvane's own texts are
// French whatever the locale. Returns the translator installed, or nullptr when Qt has no
// translation for that language (English then stays, as Qt's texts are written in it).
QTranslator* Install_qt_translations(QCoreApplication& application, const QLocale& locale);

}  // namespace sorvane
