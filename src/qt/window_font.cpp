#include "qt/window_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

// The font is compiled into a static library: a program gets it only if something refers to its
// registration, which this does.
static void Register_embedded_fonts() {
  Q_INIT_RESOURCE(embedded_fonts);
}

namespace sorvane {

namespace {

// The built-in font's family, or nothing when it cannot be loaded (the name then falls back to
// the system's nearest font).
QString Load_built_in_font() {
  Register_embedded_fonts();
  const int id =
      QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.first();
}

}  // namespace

QFont Window_font() {
  static const bool substitutes_installed = [] {
    QStringList substitutes{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                            QStringLiteral("Arial")};
    const QString built_in = Load_built_in_font();
    if (!built_in.isEmpty()) substitutes.prepend(built_in);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), substitutes);
    return true;
  }();
  (void)substitutes_installed;
  QFont font(QStringLiteral("MS Sans Serif"), 8);
  // Widths from the font's own design, not from the hinting each system sets up differently.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

}  // namespace sorvane
