/*
 * Builds the main window's controls from a table and passes between them and the presenter.
 * Clicks, timer ticks, drops and the first activation go to the presenter, the drive chooser or
 * the help window; the presenter reads and sets the controls through the private Main_window_view
 * overrides. The engine reports to run_host_, which passes on to host_ and so to the progress bar
 * and listing window. The constructor makes these parts in an order that matters, as each takes
 * references to earlier ones.
 */
#include "qt/main_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "qt/embedded_pictures.h"
#include "qt/error_report.h"
#include "qt/folder_tree_view.h"
#include "qt/help_window.h"
#include "qt/keep_alive_run.h"
#include "qt/listing_window.h"
#include "qt/window_support.h"
#include "ui/control_place.h"
#include "ui/dpi_scaling.h"
#include "ui/main_window_controls.h"

namespace sorvane {

namespace {

// The path is given as the bytes that file names have on this system; dropEvent encodes a dropped
// path the same way.
std::string Current_folder() {
  return QFile::encodeName(QDir::currentPath()).toStdString();
}

// The one local path that a drag brings, or nothing.
std::optional<QString> Dragged_local_path(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  // Two files dragged together give nothing, and neither does a single web link. Only the URL is
  // looked at, not the disk, so a plain file's path passes too.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  return urls.front().toLocalFile();
}

// Makes a control as the table gives it: its name, place, caption, font and visibility.
template <typename Control, typename... Arguments>
Control* Place(QWidget* window, Control_role role, Arguments&... arguments) {
  const Control_row& row = Main_window_control(role);
  // The window comes last as the parent and so owns the control; extra arguments, such as the
  // tree's search, go before it.
  auto* control = new Control(arguments..., window);
  control->setObjectName(Qt_text(row.name));
  // Decided at compile time: a type without setText, such as QProgressBar, gets no caption.
  if constexpr (requires { control->setText(QString()); }) control->setText(Qt_text(row.caption));
  // A size of 0 leaves the control with the font it inherits from the window.
  if (row.font_pixel_size != 0) {
    QFont font = Window_font();
    font.setPixelSize(row.font_pixel_size);
    control->setFont(font);
  }
  // Qt's size hint holds a box's mark with its caption.
  Set_place(*control, Control_place(row, Base_dpi, control->sizeHint().width(), 0));
  // An explicit hide keeps the control hidden when the window is shown; otherwise a child appears
  // with its parent.
  if (!row.initially_shown) control->hide();
  return control;
}

}  // namespace

Main_window::Main_window(Listing_services services, Drive_source* drives, QWidget* parent)
    : QWidget(parent) {
  setObjectName(Qt_text(Main_frame.name));
  setWindowTitle(Qt_text(Main_frame.title));
  setFont(Window_font());
  Set_place(*this, Main_frame.rectangle);
  Create_controls(services.search);
  Set_tab_order();
  // Needs the progress bar, so it comes after Create_controls.
  host_ = std::make_unique<Main_window_host>(*this, *progress_bar_, save_dialog_);
  // The run works on a thread of its own: what it tells is posted to the windows' thread.
  run_host_ = std::make_unique<Posting_host>(*host_, *this);
  engine_ = std::make_unique<Listing_engine>(*run_host_, services);
  presenter_ = std::make_unique<Main_window_presenter>(static_cast<Main_window_view&>(*this),
                                                       *engine_, Application_title().toStdString());
  drive_chooser_ = std::make_unique<Drive_chooser>(drive_menu_, folder_tree_,
                                                   drives != nullptr ? *drives : system_drives_);
  // The handlers use presenter_ and drive_chooser_, and the option timer starts in here, so both
  // must exist by now.
  Connect_events();
  run_button_->setFocus();
  setAcceptDrops(true);
  presenter_->Start(std::nullopt, Current_folder());
}

void Main_window::Start_on_folder(const std::string& folder_argument) {
  // The constructor has already started the presenter on the current folder; this starts it again
  // with the argument.
  presenter_->Start(folder_argument, Current_folder());
}

// Members go in reverse order of declaration: the presenter before the engine it uses, the engine
// before run_host_, and that before host_. The child widgets go last, in QWidget's own destructor.
Main_window::~Main_window() = default;

void Main_window::Create_controls(Directory_search& search) {
  using enum Control_role;
  drive_button_ = Place<QPushButton>(this, Drive_button);
  folder_tree_ = Place<Folder_tree_view>(this, Folder_tree, search);
  mask_label_ = Place<QLabel>(this, Mask_label);
  mask_box_ = Place<QLineEdit>(this, Mask_box);
  run_button_ = Place<QPushButton>(this, Run_button);
  // Enter presses the focused button, as on every desktop; Qt gives that to buttons of dialogs
  // only, and to others just Space.
  run_button_->setAutoDefault(true);
  drive_button_->setAutoDefault(true);
  help_button_ = Place<QToolButton>(this, Help_button);
  help_button_->setAutoRaise(false);
  // A click on help leaves the focus where it was.
  help_button_->setFocusPolicy(Qt::NoFocus);
  help_button_->setIcon(QIcon(Help_button_artwork()));
  help_button_->setIconSize(QSize(23, 22));
  Create_option_boxes();
  author_label_ = Place<QLabel>(this, Author_label);
  progress_bar_ = Place<QProgressBar>(this, Control_role::Progress_bar);
  progress_bar_->setTextVisible(false);
  option_timer_ = new QTimer(this);
  option_timer_->setObjectName(QStringLiteral("option_timer"));
  // Only set up here; Connect_events starts it once its handler is connected.
  option_timer_->setInterval(Main_frame.timer_interval_ms);
  drive_menu_ = new QMenu(this);
  drive_menu_->setObjectName(QStringLiteral("drive_menu"));
  // Connect_events takes the menu's first action, so the menu must not be empty by then.
  QAction* clic = drive_menu_->addAction(QStringLiteral("Clic"));
  clic->setObjectName(QStringLiteral("Clic"));
}

void Main_window::Create_option_boxes() {
  using enum Control_role;
  text_kind_button_ = Place<QRadioButton>(this, Text_kind);
  html_kind_button_ = Place<QRadioButton>(this, Html_kind);
  string_list_kind_button_ = Place<QRadioButton>(this, String_list_kind);
  // Besides keeping the choice to one kind, the group gives the single signal by which
  // Connect_events moves the tab stop.
  kind_group_ = new QButtonGroup(this);
  kind_group_->setExclusive(true);
  for (QRadioButton* radio : {text_kind_button_, html_kind_button_, string_list_kind_button_}) {
    kind_group_->addButton(radio);
    // Only the checked kind is a tab stop (Connect_events), and none is checked yet.
    radio->setFocusPolicy(Qt::ClickFocus);
  }
  sub_folders_box_ = Place<QCheckBox>(this, Sub_folders_box);
  ordered_box_ = Place<QCheckBox>(this, Ordered_box);
  size_box_ = Place<QCheckBox>(this, File_size_box);
  date_box_ = Place<QCheckBox>(this, Time_stamp_box);
  duration_box_ = Place<QCheckBox>(this, Duration_box);
}

void Main_window::Set_tab_order() {
  std::vector<std::pair<int, QWidget*>> stops;
  for (const auto& row : Main_window_controls()) {
    // A negative position keeps a control out of the chain.
    if (row.tab_position < 0) continue;
    // Found by the object name that Place gave it, so the controls must be made first.
    stops.emplace_back(row.tab_position, findChild<QWidget*>(Qt_text(row.name)));
  }
  // Pairs sort by position, so 4, 0, 2 become 0, 2, 4 and gaps do no harm. The links are then made
  // from first to last, because setTabOrder moves the second widget right behind the first and a
  // later link could break an earlier one.
  std::sort(stops.begin(), stops.end());
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
}

void Main_window::Connect_events() {
  connect(run_button_, &QPushButton::clicked, this, &Main_window::Run_button_clicked);
  connect(drive_button_, &QPushButton::clicked, this, &Main_window::Drive_button_clicked);
  connect(help_button_, &QToolButton::clicked, this, &Main_window::Help_button_clicked);
  connect(drive_menu_->actions().first(), &QAction::triggered, this,
          &Main_window::Drive_item_chosen);
  connect(option_timer_, &QTimer::timeout, this, &Main_window::Option_timer_ticked);
  folder_tree_->On_current_folder_failed(
      [this](const Listing_error& error) { presenter_->Report_failure(error); });
  // Only the checked radio button is a tab stop; the others still take the focus on a click.
  connect(kind_group_, &QButtonGroup::buttonToggled, this,
          [](QAbstractButton* button, bool checked) {
            // A change of kind sends this twice, for the button going off and for the one going
            // on, so one tab stop remains.
            button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
          });
  option_timer_->start();
}

void Main_window::Set_listing_window(Listing_window* listing_window) {
  host_->Set_listing_window(listing_window);
}

QRadioButton* Main_window::Kind_button(Output_kind kind) const {
  switch (kind) {
    case Output_kind::Text_file:
      return text_kind_button_;
    case Output_kind::Html_file:
      return html_kind_button_;
    case Output_kind::String_list:
      return string_list_kind_button_;
    case Output_kind::Csv_file:
    case Output_kind::Json_file:
    case Output_kind::Catalogue_file:
      break;
  }
  // The records are the command line's: the window offers no button for them.
  return nullptr;
}

QCheckBox* Main_window::Option_check_box(Option_box box) const {
  switch (box) {
    case Option_box::Sub_folders:
      return sub_folders_box_;
    case Option_box::Ordered:
      return ordered_box_;
    case Option_box::File_size:
      return size_box_;
    case Option_box::Time_stamp:
      return date_box_;
    case Option_box::Duration:
      // Leaves the switch for the return below, so each listed box has a control and the callers
      // use the pointer unchecked.
      break;
  }
  return duration_box_;
}

// A kind without a button, such as Csv_file, counts as not checked.
bool Main_window::Is_kind_checked(Output_kind kind) const {
  const QRadioButton* button = Kind_button(kind);
  return button != nullptr && button->isChecked();
}

void Main_window::Check_kind(Output_kind kind) {
  // A kind without a button leaves the present choice as it is.
  if (QRadioButton* button = Kind_button(kind)) button->setChecked(true);
}

bool Main_window::Is_option_checked(Option_box box) const {
  return Option_check_box(box)->isChecked();
}

void Main_window::Show_option_box(Option_box box, bool visible) {
  Option_check_box(box)->setVisible(visible);
}

std::string Main_window::Mask_text() const {
  // UTF-8 text, unlike the folder paths, which go through QFile::encodeName.
  return mask_box_->text().toStdString();
}

void Main_window::Show_folder(const std::string& folder) {
  drive_chooser_->Show_folder(folder);
}

std::string Main_window::Selected_folder() const {
  return folder_tree_->Model().Directory();
}

Run_end Main_window::Run_while_busy(Stop_request& stop, const std::function<void()>& work) {
  return Run_keeping_windows_alive(*this, stop, work);
}

void Main_window::Show_error_box(const std::string& title, const std::string& text) {
  Show_error_report(this, QString::fromStdString(title), QString::fromStdString(text));
}

void Main_window::Run_button_clicked() {
  presenter_->Run_button_pressed();
}

void Main_window::Drive_button_clicked() {
  drive_chooser_->Drive_button_clicked();
}

// The drive chooser connects each item it makes; this is the design-time item's handler.
void Main_window::Drive_item_chosen() {
  // sender() is the action whose signal is being handled; outside a signal it is null.
  drive_chooser_->Drive_item_chosen(qobject_cast<QAction*>(sender()));
}

void Main_window::Help_button_clicked() {
  // Until Set_help_window has been called, a click does nothing.
  if (help_window_ != nullptr) help_window_->exec();
}

void Main_window::Option_timer_ticked() {
  presenter_->Timer_ticked();
}

void Main_window::Window_activated() {
  presenter_->Window_activated();
}

bool Main_window::event(QEvent* event) {
  // Qt sends this event each time the window becomes active, but only the first counts. The flag
  // is set before the calls, so an activation that they bring about is not taken for the first
  // again.
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    // By now the window manager has framed the window and its title bar counts too.
    Keep_on_screen(*this);
    Window_activated();
  }
  return QWidget::event(event);
}

void Main_window::dragEnterEvent(QDragEnterEvent* event) {
  // Without this acceptance Qt would send no drop event for the drag.
  if (Dragged_local_path(event->mimeData())) event->acceptProposedAction();
}

void Main_window::dropEvent(QDropEvent* event) {
  const auto path = Dragged_local_path(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  presenter_->Folder_dropped(QFile::encodeName(*path).toStdString());
}

void Main_window::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Done at each showing; event does it once more at the first activation.
  Keep_on_screen(*this);
}

}  // namespace sorvane
