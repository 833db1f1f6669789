#include "qt/name_only_icon_provider.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <utility>

namespace sorvane {

namespace {

// What QIcon::fromTheme with a fallback counts as found.
bool Found(const QIcon& icon) {
  return !icon.isNull() && !icon.availableSizes().isEmpty();
}

}  // namespace

Name_only_icon_provider::Name_only_icon_provider(Theme_lookup theme_lookup)
    : theme_lookup_(std::move(theme_lookup)) {}

QIcon Name_only_icon_provider::Theme_icon(const QString& name) {
  return QIcon::fromTheme(name);
}

QIcon Name_only_icon_provider::icon(const QFileInfo& info) const {
  if (info.isRoot()) return icon(QAbstractFileIconProvider::Drive);
  if (info.isDir()) return icon(QAbstractFileIconProvider::Folder);
  return Icon_of_type(mime_types_.Of(info.fileName()));
}

QString Name_only_icon_provider::type(const QFileInfo& info) const {
  // Qt's translations hold these two names under the file dialog's context only: from the
  // icon provider's own they stay English in a French dialog.
  if (info.isRoot()) return QCoreApplication::translate("QFileDialog", "Drive");
  if (info.isDir()) return QCoreApplication::translate("QFileDialog", "Folder");
  return Text_of_type(mime_types_.Of(info.fileName()));
}

// The type's own icon, else its generic one, else the style's file picture.
QIcon Name_only_icon_provider::Icon_of_type(const QMimeType& type) const {
  const QMutexLocker lock(&mutex_);
  auto known = icons_by_type_.constFind(type.name());
  if (known == icons_by_type_.cend()) {
    QIcon icon = theme_lookup_(type.iconName());
    if (!Found(icon)) icon = theme_lookup_(type.genericIconName());
    if (!Found(icon)) icon = QFileIconProvider::icon(QAbstractFileIconProvider::File);
    known = icons_by_type_.insert(type.name(), icon);
  }
  return *known;
}

QString Name_only_icon_provider::Text_of_type(const QMimeType& type) const {
  const QMutexLocker lock(&mutex_);
  auto known = texts_by_type_.constFind(type.name());
  if (known == texts_by_type_.cend()) {
    known =
        texts_by_type_.insert(type.name(), type.comment().isEmpty() ? type.name() : type.comment());
  }
  return *known;
}

}  // namespace sorvane
