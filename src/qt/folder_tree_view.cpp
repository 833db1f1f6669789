/*
 * Shows folders as a tree whose levels are read when they are first needed. Each item carries its
 * folder's id, by which the view asks model_ for captions and sub-folders. Expanding an item reads
 * its children, selecting one tells the model, and Show or Set_drive rebuilds the items along a
 * path with signals blocked. Code that runs under that block must do by hand what the signal
 * handlers would have done.
 */
#include "qt/folder_tree_view.h"

#include <unistd.h>

#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <cerrno>

#include "platform/posix/error_codes.h"
#include "qt/outline_pictures.h"

namespace sorvane {

namespace {

constexpr int Folder_role = Qt::UserRole;
// True once the item's children have been asked for, even if there were none.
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

QString Qt_path(const std::string& path) {
  return QFile::decodeName(path.c_str());
}

std::string System_path(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

Folder_tree_model::Folder_id Folder_of(const QTreeWidgetItem* item) {
  return static_cast<Folder_tree_model::Folder_id>(item->data(0, Folder_role).toULongLong());
}

void Enter_folder(const std::string& folder) {
  // Changes the working directory of the whole process, which relative paths everywhere then
  // follow.
  if (::chdir(folder.c_str()) != 0) Throw_errno(errno);
}

}  // namespace

Folder_tree_view::Folder_tree_view(Directory_search& search, QWidget* parent)
    : QTreeWidget(parent),
      model_(search, Enter_folder, '/'),
      closed_folder_picture_(Closed_folder_picture()),
      open_folder_picture_(Open_folder_picture()) {
  setObjectName(QStringLiteral("folder_tree"));
  setHeaderHidden(true);
  setColumnCount(1);
  // The view may measure one row for all because the delegate gives them one height.
  setUniformRowHeights(true);
  setIconSize(QSize(12, 12));
  setItemDelegate(new Row_height_delegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The column follows its contents instead of the view's width, so long or deep names scroll
  // sideways.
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

QString Folder_tree_view::Directory() const {
  return Qt_path(model_.Directory());
}

QString Folder_tree_view::Drive() const {
  return Qt_path(model_.Drive());
}

void Folder_tree_view::Show(const QString& drive_root, const QString& folder) {
  Show_path(model_.Show(System_path(drive_root), System_path(folder)));
}

void Folder_tree_view::Set_drive(const QString& drive_root) {
  if (model_.Set_drive(System_path(drive_root))) Show_path({Folder_tree_model::Root});
}

void Folder_tree_view::Show_path(const std::vector<Folder_tree_model::Folder_id>& path) {
  QTreeWidgetItem* selected = nullptr;
  {
    // Keeps currentItemChanged and itemExpanded from firing on a half-built tree; the reading, the
    // pictures and the selection are done directly here instead.
    const QSignalBlocker blocker(this);
    clear();
    selected = Make_item(nullptr, path.front());
    // Each pass reads one level, finds the next folder in it and expands the parent. With the ids
    // {1, 5, 9}, 1 and 5 are expanded, and 9 ends up selected but still closed.
    for (std::size_t level = 1; level < path.size(); ++level) {
      Read_children(selected);
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < selected->childCount() && next == nullptr; ++i) {
        if (Folder_of(selected->child(i)) == path[level]) next = selected->child(i);
      }
      selected->setExpanded(true);
      Update_picture(selected);
      selected = next;
    }
    setCurrentItem(selected);
  }
  scrollToItem(selected);
  // The blocked setCurrentItem told the model nothing, so the selection is passed on here.
  Folder_selected(selected);
}

QTreeWidgetItem* Folder_tree_view::Make_item(QTreeWidgetItem* parent,
                                             Folder_tree_model::Folder_id folder) {
  const QStringList caption{Qt_path(model_.Caption(folder))};
  auto* item =
      parent != nullptr ? new QTreeWidgetItem(parent, caption) : new QTreeWidgetItem(this, caption);
  item->setData(0, Folder_role, static_cast<qulonglong>(folder));
  item->setData(0, Read_role, false);
  // Until its level is read, a folder offers to be opened.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  Update_picture(item);
  return item;
}

void Folder_tree_view::Folder_selected(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  // A failure comes back as a value, and is handed to current_folder_failed_ when that is set.
  const auto failure = model_.Select(Folder_of(item));
  if (failure && current_folder_failed_) current_folder_failed_(*failure);
}

void Folder_tree_view::Read_children(QTreeWidgetItem* item) {
  if (item->data(0, Read_role).toBool()) return;
  // Marked before the reading, so closing and reopening the folder, or finding it empty, does not
  // read it again.
  item->setData(0, Read_role, true);
  for (const Folder_tree_model::Folder_id folder : model_.Open(Folder_of(item))) {
    Make_item(item, folder);
  }
  // From here on the arrow reflects what was read: a folder without sub-folders loses it.
  item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  Update_picture(item);
}

// A folder that shows no sub-folders (it has none, or they are not read yet) is a closed folder
// too: the tree holds nothing but folders, and a leaf of its own would read as a plant.
void Folder_tree_view::Update_picture(QTreeWidgetItem* item) {
  const bool shows_sub_folders = item->isExpanded() && item->childCount() > 0;
  item->setIcon(0, shows_sub_folders ? open_folder_picture_ : closed_folder_picture_);
}

}  // namespace sorvane
