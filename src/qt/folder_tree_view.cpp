#include "qt/folder_tree_view.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "listing/listing_error.h"
#include "platform/posix/error_codes.h"
#include "qt/outline_pictures.h"

namespace sorvane {

namespace {

constexpr int Path_role = Qt::UserRole;
constexpr int Read_role = Qt::UserRole + 1;
constexpr int Item_height = 13;

// Keeps every row of the tree 13 pixels high, whatever the style would give.
class Row_height_delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(Item_height);
    return size;
  }
};

// The sort key of a level: the byte order of the lower-cased names, then of the names.
struct Named_folder {
  QByteArray lower_key;
  QByteArray key;
  QString name;
};

std::vector<Named_folder> Listed_sub_folders(const QString& folder) {
  // Without QDir::Hidden the names beginning with a dot stay out, as they are this platform's
  // hidden folders; links to folders are folders here as in the directory search.
  const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  std::vector<Named_folder> folders;
  folders.reserve(static_cast<std::size_t>(names.size()));
  for (const QString& name : names) {
    if (name.startsWith(QLatin1Char('.'))) continue;
    folders.push_back({name.toLower().toUtf8(), name.toUtf8(), name});
  }
  std::sort(folders.begin(), folders.end(), [](const Named_folder& a, const Named_folder& b) {
    if (a.lower_key != b.lower_key) return a.lower_key < b.lower_key;
    return a.key < b.key;
  });
  return folders;
}

// The names leading from `root` down to `folder`; empty when `folder` is the root or lies
// outside it.
QStringList Names_below(const QString& root, const QString& folder) {
  const QString clean_root = QDir::cleanPath(root);
  const QString clean_folder = QDir::cleanPath(folder);
  if (clean_folder == clean_root) return {};
  const QString prefix =
      clean_root.endsWith(QLatin1Char('/')) ? clean_root : clean_root + QLatin1Char('/');
  if (!clean_folder.startsWith(prefix)) return {};
  return clean_folder.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

Folder_tree_view::Folder_tree_view(QWidget* parent)
    : QTreeWidget(parent),
      closed_folder_picture_(Closed_folder_picture()),
      open_folder_picture_(Open_folder_picture()) {
  setObjectName(QStringLiteral("folder_tree"));
  setHeaderHidden(true);
  setColumnCount(1);
  setUniformRowHeights(true);
  setIconSize(QSize(12, 12));
  setItemDelegate(new Row_height_delegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);

  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { Folder_selected(current); });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    Read_children(item);
    Update_picture(item);
  });
  connect(this, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* item) { Update_picture(item); });
}

QString Folder_tree_view::Child_path(const QString& folder, const QString& name) {
  if (folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

void Folder_tree_view::Show(const QString& drive_root, const QString& folder) {
  QTreeWidgetItem* selected = nullptr;
  {
    const QSignalBlocker blocker(this);
    clear();
    drive_ = drive_root;
    selected = new QTreeWidgetItem(this, QStringList{drive_root});
    Prepare_item(selected, drive_root);
    for (const QString& name : Names_below(drive_root, folder)) {
      Read_children(selected);
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < selected->childCount(); ++i) {
        if (selected->child(i)->text(0) == name) {
          next = selected->child(i);
          break;
        }
      }
      if (next == nullptr) break;
      selected->setExpanded(true);
      Update_picture(selected);
      selected = next;
    }
    setCurrentItem(selected);
  }
  scrollToItem(selected);
  Folder_selected(selected);
}

void Folder_tree_view::Set_drive(const QString& drive_root) {
  if (drive_root == drive_) return;
  if (::chdir(QFile::encodeName(drive_root).constData()) != 0) {
    Throw_errno(errno);
  }
  Show(drive_root, drive_root);
}

void Folder_tree_view::Folder_selected(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  // The folder is the selection even when it cannot be entered: the next run lists it.
  directory_ = item->data(0, Path_role).toString();
  if (::chdir(QFile::encodeName(directory_).constData()) != 0) {
    emit Current_folder_failed(errno);
  }
}

void Folder_tree_view::Read_children(QTreeWidgetItem* item) {
  if (item->data(0, Read_role).toBool()) return;
  item->setData(0, Read_role, true);
  const QString path = item->data(0, Path_role).toString();
  for (const Named_folder& folder : Listed_sub_folders(path)) {
    Prepare_item(new QTreeWidgetItem(item, QStringList{folder.name}),
                 Child_path(path, folder.name));
  }
  item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  Update_picture(item);
}

// A folder that shows no sub-folders (it has none, or they are not read yet) is a closed folder
// too: the tree holds nothing but folders, and a leaf of its own would read as a plant.
void Folder_tree_view::Update_picture(QTreeWidgetItem* item) {
  const bool shows_sub_folders = item->isExpanded() && item->childCount() > 0;
  item->setIcon(0, shows_sub_folders ? open_folder_picture_ : closed_folder_picture_);
}

void Folder_tree_view::Prepare_item(QTreeWidgetItem* item, const QString& path) {
  item->setData(0, Path_role, path);
  item->setData(0, Read_role, false);
  // Until its level is read, a folder offers to be opened.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  Update_picture(item);
}

}  // namespace sorvane
