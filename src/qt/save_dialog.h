#pragma once

#include <QString>
#include <optional>

#include "qt/name_only_icon_provider.h"

class QWidget;

namespace sorvane {

// The main window's save dialog for the listing file. Each showing proposes the full path chosen
// last time, extension included, whatever kind is chosen now; it sets no title and no folder of
// its own, and replaces an existing file without asking. It never reads the files it lists.
class Save_dialog {
 public:
  // Runs the dialog modally with the kind's default extension (its leading dot kept, as the
  // dialog drops it itself) and its filter as the one entry of the type list. Nothing when
  // the user cancels.
  std::optional<QString> Execute(QWidget* parent, const QString& default_ext,
                                 const QString& filter);

  const QString& File_name() const { return file_name_; }

 private:
  QString file_name_;
  Name_only_icon_provider icon_provider_;
};

}  // namespace sorvane
