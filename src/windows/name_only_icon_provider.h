#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace sorvane {

// Icons and type names for the save dialog, told by the names of files alone. Qt's own provider
// reads the start of a file whose name does not tell its type, and some files never answer: as
// root in /proc, reading /proc/kmsg waits for the next kernel message, and the dialog froze for
// good. Folders keep the style's folder picture.
class Name_only_icon_provider final : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;

 private:
  QMimeType Mime_type_of_name(const QFileInfo& info) const;

  QMimeDatabase mime_types_;
};

}  // namespace sorvane
