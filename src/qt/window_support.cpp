#include "qt/window_support.h"

#include <QFontDatabase>
#include <QScreen>
#include <QString>
#include <QStringList>

#include "ui/screen_placement.h"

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

QPoint Placed_within(const QRect& frame, const QRect& available) {
  const auto rectangle = [](const QRect& r) {
    return Control_rectangle{r.x(), r.y(), r.width(), r.height()};
  };
  const Screen_point place = Placed_within(rectangle(frame), rectangle(available));
  return {place.x, place.y};
}

void Keep_on_screen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  // The frame, title bar included, as far as the window system has told it.
  const QRect frame = window.frameGeometry();
  const QPoint place = Placed_within(frame, screen->availableGeometry());
  // A window's position is its frame's.
  if (place != frame.topLeft()) window.move(place);
}

}  // namespace sorvane
