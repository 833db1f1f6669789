#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QString>
#include <functional>

#include "qt/mime_types_by_name.h"

namespace sorvane {

// Icons and type names for the save dialog, told by the names of files alone. Qt's own provider
// reads the start of a file whose name does not tell its type, and some files never answer: as
// root in /proc, reading /proc/kmsg waits for the next kernel message, and the dialog froze for
// good. Folders keep the style's folder picture.
//
// The dialog asks for every file of its folder on the windows' thread, so each type's icon is
// looked up in the icon theme once: a name the theme lacks costs thousands of failed file
// look-ups, and Qt keeps no note of the miss, which froze the dialog for minutes over a folder of
// many files.
class Name_only_icon_provider final : public QFileIconProvider {
 public:
  // Looks an icon up in the icon theme by its name; a null icon when the theme has none.
  using Theme_lookup = std::function<QIcon(const QString& name)>;

  explicit Name_only_icon_provider(Theme_lookup theme_lookup = Theme_icon);

  // The icon theme's icon of that name (QIcon::fromTheme).
  static QIcon Theme_icon(const QString& name);

  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;

 private:
  QIcon Icon_of_type(const QMimeType& type) const;
  QString Text_of_type(const QMimeType& type) const;

  Theme_lookup theme_lookup_;
  Mime_types_by_name mime_types_;
  // The dialog's file model may ask from a thread of its own.
  mutable QMutex mutex_;
  mutable QHash<QString, QIcon> icons_by_type_;
  mutable QHash<QString, QString> texts_by_type_;
};

}  // namespace sorvane
