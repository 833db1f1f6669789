#include "windows/name_only_icon_provider.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

namespace sorvane {

QMimeType Name_only_icon_provider::Mime_type_of_name(const QFileInfo& info) const {
  return mime_types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

QIcon Name_only_icon_provider::icon(const QFileInfo& info) const {
  if (info.isRoot()) return icon(QAbstractFileIconProvider::Drive);
  if (info.isDir()) return icon(QAbstractFileIconProvider::Folder);
  const QMimeType type = Mime_type_of_name(info);
  const QIcon generic =
      QIcon::fromTheme(type.genericIconName(), icon(QAbstractFileIconProvider::File));
  return QIcon::fromTheme(type.iconName(), generic);
}

QString Name_only_icon_provider::type(const QFileInfo& info) const {
  // Qt's translations hold these two names under the file dialog's context only: from the
  // icon provider's own they stay English in a French dialog.
  if (info.isRoot()) return QCoreApplication::translate("QFileDialog", "Drive");
  if (info.isDir()) return QCoreApplication::translate("QFileDialog", "Folder");
  const QMimeType type = Mime_type_of_name(info);
  return type.comment().isEmpty() ? type.name() : type.comment();
}

}  // namespace sorvane
