/*
 * Builds the main window from a table of control specifications and passes the user's actions to a
 * presenter, which reads and sets the controls through the private view overrides. The constructor
 * fixes the order: controls, host, posting host, engine, presenter and drive chooser, each needing
 * something made earlier, then the signals and the first Start. A run's work goes through
 * Run_while_busy to a thread of its own while this thread keeps handling events. Folder names
 * cross between QString and bytes with QFile::encodeName and decodeName, other text as UTF-8.
 */
#include "qt/form_sorvane.h"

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
#include <type_traits>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "platform/posix/error_codes.h"
#include "qt/directory_outline.h"
#include "qt/embedded_pictures.h"
#include "qt/error_report.h"
#include "qt/form_du_listing.h"
#include "qt/help_window.h"
#include "qt/keep_alive_run.h"
#include "qt/screen_placement.h"
#include "qt/window_font.h"
#include "ui/main_window_controls.h"

namespace sorvane {

namespace {

std::string Current_folder() {
  return QFile::encodeName(QDir::currentPath()).toStdString();
}

// The one local path that a drag brings, or nothing.
std::optional<QString> Dragged_local_path(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  // Two items dragged together give nothing, and so does a web link. Whether the path names a
  // folder is not looked at here, so a dragged file passes too.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  return urls.front().toLocalFile();
}

QString Qt_text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Makes a control as the table gives it: its name, place, caption, font and visibility.
template <typename Control>
Control* Place(QWidget* window, Control_role role) {
  const Control_spec& spec = Main_window_control(role);
  auto* control = new Control(window);
  // Set_tab_order finds the control again by this name.
  control->setObjectName(Qt_text(spec.name));
  const auto& place = spec.rectangle;
  control->setGeometry(place.left, place.top, place.width, place.height);
  // Compiled only for controls that have setText, which leaves out QProgressBar; in a QLineEdit
  // the caption becomes the starting text.
  if constexpr (requires { control->setText(QString()); }) control->setText(Qt_text(spec.caption));
  if (spec.font_pixel_size != 0) {
    QFont font = Window_font();
    font.setPixelSize(spec.font_pixel_size);
    control->setFont(font);
  }
  if (!spec.initially_shown) control->hide();
  if constexpr (std::is_same_v<Control, QLabel> || std::is_same_v<Control, QCheckBox> ||
                std::is_same_v<Control, QRadioButton>) {
    Widen_to_caption(control);
  }
  return control;
}

}  // namespace

TForm_sorvane::TForm_sorvane(Listing_services services, Mount_table_source* mounts, QWidget* parent)
    : QWidget(parent) {
  setObjectName(Qt_text(Main_frame.name));
  setWindowTitle(Qt_text(Main_frame.title));
  setFont(Window_font());
  const auto& frame = Main_frame.rectangle;
  setGeometry(frame.left, frame.top, frame.width, frame.height);
  Create_controls();
  Set_tab_order();
  // Dereferences ProgressBar1, so Create_controls has to come first.
  host_ = std::make_unique<Main_window_host>(*this, *ProgressBar1, SaveDialog1);
  // The run works on a thread of its own: what it tells is posted to the windows' thread.
  run_host_ = std::make_unique<Posting_host>(*host_, *this);
  engine_ = std::make_unique<Listing_engine>(*run_host_, services);
  // Main_window_view is a private base: the conversion has to be written here, inside the class,
  // because std::make_unique has no access to it.
  presenter_ = std::make_unique<Main_window_presenter>(static_cast<Main_window_view&>(*this),
                                                       *engine_, Application_title().toStdString());
  drive_chooser_ = std::make_unique<Drive_chooser>(PopupMenuItems, DirectoryOutline1,
                                                   mounts != nullptr ? *mounts : system_mounts_);
  Connect_events();
  Button1->setFocus();
  setAcceptDrops(true);
  // Comes last because the view's overrides must be usable by now: Show_folder, for one, goes
  // through drive_chooser_.
  presenter_->Start(std::nullopt, Current_folder());
}

void TForm_sorvane::Start_on_folder(const std::string& folder_argument) {
  presenter_->Start(folder_argument, Current_folder());
}

// Members go in reverse order of declaration: the presenter before the engine, the engine before
// the posting host, and that before the host it was given. The child controls go later still, in
// QWidget's destructor.
TForm_sorvane::~TForm_sorvane() = default;

void TForm_sorvane::Create_controls() {
  using enum Control_role;
  Button2 = Place<QPushButton>(this, Drive_button);
  DirectoryOutline1 = Place<DirectoryOutline>(this, Folder_tree);
  Label1 = Place<QLabel>(this, Mask_label);
  Edit1 = Place<QLineEdit>(this, Mask_box);
  Button1 = Place<QPushButton>(this, Run_button);
  // Enter presses the focused button, as on every desktop; Qt gives that to buttons of dialogs
  // only, and to others just Space.
  Button1->setAutoDefault(true);
  Button2->setAutoDefault(true);
  SpeedButton2 = Place<QToolButton>(this, Help_button);
  SpeedButton2->setAutoRaise(false);
  SpeedButton2->setFocusPolicy(Qt::NoFocus);
  SpeedButton2->setIcon(QIcon(Help_button_artwork()));
  SpeedButton2->setIconSize(QSize(23, 22));
  Create_option_boxes();
  Label2 = Place<QLabel>(this, Author_label);
  ProgressBar1 = Place<QProgressBar>(this, Control_role::Progress_bar);
  ProgressBar1->setTextVisible(false);
  // Not started here: its ticks go to the presenter, which does not exist yet. Connect_events
  // starts it.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(Main_frame.timer_interval_ms);
  PopupMenuItems = new QMenu(this);
  PopupMenuItems->setObjectName(QStringLiteral("PopupMenuItems"));
  // Connect_events takes the menu's first action for ClicClick, so this one has to be added before
  // any other.
  QAction* clic = PopupMenuItems->addAction(QStringLiteral("Clic"));
  clic->setObjectName(QStringLiteral("Clic"));
}

void TForm_sorvane::Create_option_boxes() {
  using enum Control_role;
  RadioButton_exporter_as_text = Place<QRadioButton>(this, Text_kind);
  RadioButton_exporter_as_html = Place<QRadioButton>(this, Html_kind);
  RadioButton_create_a_string_list = Place<QRadioButton>(this, String_list_kind);
  Output_kind_group = new QButtonGroup(this);
  Output_kind_group->setExclusive(true);
  for (QRadioButton* radio : {RadioButton_exporter_as_text, RadioButton_exporter_as_html,
                              RadioButton_create_a_string_list}) {
    Output_kind_group->addButton(radio);
    // Only the checked kind is a tab stop (Connect_events), and none is checked yet.
    radio->setFocusPolicy(Qt::ClickFocus);
  }
  CheckBox_parcourir_les_dossiers = Place<QCheckBox>(this, Sub_folders_box);
  CheckBox_ordonner = Place<QCheckBox>(this, Ordered_box);
  CheckBox_File_size = Place<QCheckBox>(this, File_size_box);
  CheckBox_Time_stamp = Place<QCheckBox>(this, Time_stamp_box);
  CheckBox_indiquer_la_duree = Place<QCheckBox>(this, Duration_box);
}

void TForm_sorvane::Set_tab_order() {
  std::vector<std::pair<int, QWidget*>> stops;
  for (const auto& spec : Main_window_controls()) {
    // A negative position marks a control that is no tab stop.
    if (spec.tab_position < 0) continue;
    stops.emplace_back(spec.tab_position, findChild<QWidget*>(Qt_text(spec.name)));
  }
  std::sort(stops.begin(), stops.end());
  // Links each stop to the next in ascending order: positions 2, 0, 1 sort to 0, 1, 2 and give the
  // links 0 to 1, then 1 to 2. With fewer than two stops nothing is linked.
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
}

void TForm_sorvane::Connect_events() {
  connect(Button1, &QPushButton::clicked, this, &TForm_sorvane::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm_sorvane::Button2Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TForm_sorvane::SpeedButton2Click);
  connect(PopupMenuItems->actions().first(), &QAction::triggered, this, &TForm_sorvane::ClicClick);
  connect(Timer1, &QTimer::timeout, this, &TForm_sorvane::Timer1Timer);
  connect(DirectoryOutline1, &DirectoryOutline::Current_folder_failed, this,
          [this](int errnum) { presenter_->Report_failure(Error_of_errno(errnum)); });
  // Only the checked radio button is a tab stop; the others still take the focus on a click.
  connect(Output_kind_group, &QButtonGroup::buttonToggled, this,
          [](QAbstractButton* button, bool checked) {
            // Going from text to HTML calls this twice: the HTML button gains StrongFocus and the
            // text button drops to ClickFocus, so Tab meets one of the three.
            button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
          });
  Timer1->start();
}

void TForm_sorvane::Set_listing_window(TForm_du_listing* listing_window) {
  host_->Set_listing_window(listing_window);
}

// Returns null for the two record kinds, so the callers test the pointer before using it.
QRadioButton* TForm_sorvane::Kind_button(TOutput_kind kind) const {
  switch (kind) {
    case TOutput_kind::Text_file:
      return RadioButton_exporter_as_text;
    case TOutput_kind::Html_file:
      return RadioButton_exporter_as_html;
    case TOutput_kind::String_list:
      return RadioButton_create_a_string_list;
    case TOutput_kind::Csv_file:
    case TOutput_kind::Json_file:
      break;
  }
  // The records are the command line's: the window offers no button for them.
  return nullptr;
}

// Gives a box for every value, the duration box being the answer after the switch, so the callers
// use the result without a null test.
QCheckBox* TForm_sorvane::Option_check_box(Option_box box) const {
  switch (box) {
    case Option_box::Sub_folders:
      return CheckBox_parcourir_les_dossiers;
    case Option_box::Ordered:
      return CheckBox_ordonner;
    case Option_box::File_size:
      return CheckBox_File_size;
    case Option_box::Time_stamp:
      return CheckBox_Time_stamp;
    case Option_box::Duration:
      break;
  }
  return CheckBox_indiquer_la_duree;
}

bool TForm_sorvane::Is_kind_checked(TOutput_kind kind) const {
  const QRadioButton* button = Kind_button(kind);
  return button != nullptr && button->isChecked();
}

// Does nothing for a kind without a button. Otherwise a change of kind runs the buttonToggled
// handler, which moves the tab stop along.
void TForm_sorvane::Check_kind(TOutput_kind kind) {
  if (QRadioButton* button = Kind_button(kind)) button->setChecked(true);
}

bool TForm_sorvane::Is_option_checked(Option_box box) const {
  return Option_check_box(box)->isChecked();
}

// Hiding a box keeps its tick, so Is_option_checked goes on answering for it.
void TForm_sorvane::Show_option_box(Option_box box, bool visible) {
  Option_check_box(box)->setVisible(visible);
}

std::string TForm_sorvane::Mask_text() const {
  return Edit1->text().toStdString();
}

// Takes the name as file-name bytes, the form that Selected_folder returns, and goes through the
// drive chooser rather than straight to the tree.
void TForm_sorvane::Show_folder(const std::string& folder) {
  drive_chooser_->Show_folder(QFile::decodeName(folder.c_str()));
}

std::string TForm_sorvane::Selected_folder() const {
  return QFile::encodeName(DirectoryOutline1->Directory()).toStdString();
}

// Returns once the work has ended. An exception thrown by the work does not pass through here: it
// comes back in the result's failure.
Run_end TForm_sorvane::Run_while_busy(Stop_request& stop, const std::function<void()>& work) {
  return Run_keeping_windows_alive(*this, stop, work);
}

void TForm_sorvane::Show_error_box(const std::string& title, const std::string& text) {
  Show_error_report(this, QString::fromStdString(title), QString::fromStdString(text));
}

void TForm_sorvane::Button1Click() {
  presenter_->Run_button_pressed();
}

void TForm_sorvane::Button2Click() {
  drive_chooser_->Button2Click();
}

// The drive chooser connects each item it makes; this is the design-time item's handler.
void TForm_sorvane::ClicClick() {
  // The action is known only while its signal is being delivered; a plain call passes null.
  drive_chooser_->ClicClick(qobject_cast<QAction*>(sender()));
}

void TForm_sorvane::SpeedButton2Click() {
  // exec() returns only when the help window is closed. Until Set_help_window has been given a
  // window, the button does nothing.
  if (help_window_ != nullptr) help_window_->exec();
}

void TForm_sorvane::Timer1Timer() {
  presenter_->Timer_ticked();
}

void TForm_sorvane::FormActivate() {
  presenter_->Window_activated();
}

bool TForm_sorvane::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !activated_) {
    // Set before the calls below, so that an activation arriving while they run does not start
    // them again.
    activated_ = true;
    // By now the window manager has framed the window and its title bar counts too.
    Keep_on_screen(*this);
    FormActivate();
  }
  return QWidget::event(event);
}

void TForm_sorvane::dragEnterEvent(QDragEnterEvent* event) {
  if (Dragged_local_path(event->mimeData())) event->acceptProposedAction();
}

void TForm_sorvane::dropEvent(QDropEvent* event) {
  const auto path = Dragged_local_path(event->mimeData());
  // Tested afresh, since the drop comes with an event of its own.
  if (!path) return;
  event->acceptProposedAction();
  presenter_->Folder_dropped(QFile::encodeName(*path).toStdString());
}

// Places the window at every show, while event() does it once more at the first activation only.
void TForm_sorvane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Keep_on_screen(*this);
}

}  // namespace sorvane
