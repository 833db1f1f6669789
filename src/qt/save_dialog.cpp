#include "qt/save_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace sorvane {

std::optional<QString> Save_dialog::Execute(QWidget* parent, const QString& default_ext,
                                            const QString& filter) {
  QFileDialog dialog(parent);
  // Before the dialog's first turn of the event loop, where it gives its folder's files their
  // icons.
  dialog.setIconProvider(&icon_provider_);
  dialog.setObjectName(QStringLiteral("save_dialog_"));
  // Qt's own dialog behaves the same on every desktop; a portal's would not honour these options.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(default_ext);
  dialog.setNameFilter(filter);
  if (!file_name_.isEmpty()) dialog.selectFile(file_name_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  file_name_ = chosen.first();
  return file_name_;
}

}  // namespace sorvane
