/*
 * Builds the main window from the rows of Main_window_controls and joins it to the presenter.
 * Window messages become presenter calls, and the presenter reads and changes the controls through
 * the view methods at the end. The same rows give the controls' ids, tab order, fonts and places,
 * so these stay in step. A run works on another thread; its calls are posted to this window and
 * delivered in Handle_message or at the end of Run_while_busy. While a run goes on, busy_ is set
 * and changes how the cursor and a request to close are handled.
 */
#include "win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/windows/wide_text.h"
#include "ui/control_place.h"
#include "ui/dpi_scaling.h"
#include "ui/screen_placement.h"
#include "win32/busy_window.h"
#include "win32/drive_menu.h"
#include "win32/embedded_pictures.h"
#include "win32/folder_tree_view.h"
#include "win32/help_window.h"
#include "win32/listing_window.h"
#include "win32/main_window_host.h"
#include "win32/modal_dialogs.h"
#include "win32/posting_host.h"
#include "win32/window_support.h"

namespace sorvane {

namespace {

constexpr wchar_t Window_class[] = L"Sorvane.Main_window";
constexpr DWORD Window_style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD Window_extended_style = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
constexpr int First_control_id = 100;
// The room a radio button's or check box's mark and its gap take before the caption, at 96 dpi.
constexpr int Box_width_at_96_dpi = 20;

// The id is First_control_id plus the row's index, so the fourth row gets 103. Create_controls and
// Control both go by it, and the table must keep its order while the window lives. A role without
// a row gives the number after the last control's, which no control has.
int Control_id(Control_role role) {
  const auto controls = Main_window_controls();
  const auto row =
      std::find_if(controls.begin(), controls.end(),
                   [role](const Control_row& control) { return control.role == role; });
  return First_control_id + static_cast<int>(row - controls.begin());
}

struct Control_class {
  const wchar_t* name;
  DWORD style;
  DWORD extended_style;
};

// The switch has no default, so a compiler that warns of unhandled enumerators points out a new
// kind. The progress bar leaves the switch and takes the final return.
Control_class Class_of(Control_kind kind) {
  switch (kind) {
    case Control_kind::Push_button:
      return {WC_BUTTONW, BS_PUSHBUTTON, 0};
    case Control_kind::Folder_tree:
      return {WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE};
    case Control_kind::Label:
      return {WC_STATICW, SS_LEFT | SS_NOPREFIX, 0};
    case Control_kind::Line_edit:
      return {WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case Control_kind::Tool_button:
      return {WC_BUTTONW, BS_PUSHBUTTON | BS_ICON, 0};
    case Control_kind::Radio_button:
      // Not the automatic style: a click changes nothing by itself, and Check_kind sets the marks
      // of the whole group.
      return {WC_BUTTONW, BS_RADIOBUTTON, 0};
    case Control_kind::Check_box:
      // Toggles itself on a click, so Command needs no branch for the check boxes;
      // Is_option_checked reads them when asked.
      return {WC_BUTTONW, BS_AUTOCHECKBOX, 0};
    case Control_kind::Progress_bar:
      break;
  }
  return {PROGRESS_CLASSW, 0, 0};
}

// GetWindowTextW counts the closing null in the room it is given but not in its result. For
// "*.txt" the length is 5, the buffer 6 and the result 5, so the second resize cuts the null off.
// The length asked for first may also exceed the real one, which the same resize puts right.
std::wstring Window_text(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Current_folder() {
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  // When the buffer is too small, the result is the size needed, closing null included; when it
  // fits, the null is left out. A folder of 300 characters gives 301 at first, then 300 from the
  // second call. A failure gives 0 and so an empty text.
  if (length > folder.size()) {
    folder.resize(length);
    length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  }
  folder.resize(length);
  return Utf8(folder);
}

}  // namespace

// The order matters: the controls need the window, the layout needs the controls, and the folder
// tree and host wrap controls that already exist. Messages arriving meanwhile get the default
// handling, as presenter_ is still null.
Main_window::Main_window(HINSTANCE instance, Listing_services services, Modal_dialogs& dialogs,
                         Drive_source& drives)
    : instance_(instance), dialogs_(dialogs), drives_(drives), drive_menu_(drives, '\\') {
  Register_window_class(instance, Window_class, &Main_window::Procedure, L"SORVANE_ICON");
  const Control_rectangle& place = Main_frame.rectangle;
  window_.reset(::CreateWindowExW(
      Window_extended_style, Window_class, Wide(Main_frame.title).c_str(), Window_style, place.left,
      place.top, place.width, place.height, nullptr, nullptr, instance, this));
  Create_controls(instance);
  Set_tab_order();
  dpi_ = Window_dpi(Handle());
  Lay_out(dpi_);
  Place_on_screen();
  folder_tree_ =
      std::make_unique<Folder_tree_view>(Control(Control_role::Folder_tree), services.search);
  host_ = std::make_unique<Main_window_host>(Control(Control_role::Progress_bar));
  // The run works on a thread of its own: what it tells is posted to the window's thread.
  run_host_ = std::make_unique<Posting_host>(*host_, Handle());
  engine_ = std::make_unique<Listing_engine>(*run_host_, services);
  // Made after the tree and the run host, because once presenter_ is set Procedure lets messages
  // through to Handle_message, which uses both without a check.
  presenter_ = std::make_unique<Main_window_presenter>(static_cast<Main_window_view&>(*this),
                                                       *engine_, Application_title());
  folder_tree_->On_failure(
      [this](const Listing_error& error) { presenter_->Report_failure(error); });
  ::SetTimer(Handle(), Option_timer, static_cast<UINT>(Main_frame.timer_interval_ms), nullptr);
  // Comes after On_failure is set, so that a failure the tree reports during the start reaches the
  // presenter.
  presenter_->Start(std::nullopt, Current_folder());
}

// With the pointer cleared, messages sent while the members go find no Main_window and get the
// default handling. The handle is null if the window was already destroyed, since WM_NCDESTROY
// released it.
Main_window::~Main_window() {
  if (Handle() != nullptr) ::SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
}

// A second start, after the constructor's own, this time with the folder given.
void Main_window::Start_on_folder(const std::string& folder_argument) {
  presenter_->Start(folder_argument, Current_folder());
}

// The window is not owned, only pointed to. The host needs it too, so both pointers are set
// together; while listing_window_ is null, Show_listing_lines_modally does nothing.
void Main_window::Set_listing_window(Listing_window* listing_window) {
  listing_window_ = listing_window;
  host_->Set_listing_window(listing_window);
}

HWND Main_window::Control(Control_role role) const {
  return ::GetDlgItem(Handle(), Control_id(role));
}

// The controls are made without size or place, which Lay_out gives them once the density is known.
// A row that is not shown at first still gets its window, so it can be shown later.
void Main_window::Create_controls(HINSTANCE instance) {
  for (const Control_row& row : Main_window_controls()) {
    const Control_class control_class = Class_of(row.kind);
    DWORD style = WS_CHILD | control_class.style;
    if (row.initially_shown) style |= WS_VISIBLE;
    // The kinds become tab stops once checked (Check_kind).
    if (row.tab_position >= 0 && row.kind != Control_kind::Radio_button) style |= WS_TABSTOP;
    ::CreateWindowExW(control_class.extended_style, control_class.name, Wide(row.caption).c_str(),
                      style, 0, 0, 0, 0, Handle(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(Control_id(row.role))), instance,
                      nullptr);
  }
  Keep_focus_off(Control(Control_role::Help_button));
}

// The tab order is the controls' order among the window's children: each stop goes after the
// one before it.
void Main_window::Set_tab_order() {
  std::vector<std::pair<int, HWND>> stops;
  for (const Control_row& row : Main_window_controls()) {
    if (row.tab_position >= 0) stops.emplace_back(row.tab_position, Control(row.role));
  }
  // Sorts by tab position; two equal positions would fall back on comparing handles, so each stop
  // needs its own.
  std::sort(stops.begin(), stops.end());
  // The first stop goes to the top of the children and each later one right below its predecessor.
  // Positions 2, 0, 1 thus end as 0, 1, 2, with the controls that are no stops beneath them.
  HWND previous = HWND_TOP;
  for (const auto& [position, control] : stops) {
    ::SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = control;
  }
}

// Each place is worked out from the table's row and not from where the control is now, so repeated
// density changes do not add up rounding errors. Nothing is redrawn control by control; the whole
// window is invalidated once at the end.
void Main_window::Lay_out(int dpi) {
  dpi_ = dpi;
  // The controls take the new fonts and picture before the former ones go.
  Font_handle font = Create_window_font(dpi);
  Font_handle mask_font =
      Create_window_font(dpi, Main_window_control(Control_role::Mask_box).font_pixel_size);
  // At 144 dpi the 20 pixels become 30.
  const int box_width = Scaled_to_dpi(Box_width_at_96_dpi, dpi);
  for (const Control_row& row : Main_window_controls()) {
    HWND control = Control(row.role);
    // Any size other than 0 selects the mask box's font, so a row with a different size of its own
    // would still be drawn at the mask box's.
    const HFONT control_font = row.font_pixel_size != 0 ? mask_font.get() : font.get();
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(control_font), FALSE);
    // Measured with the new font, since a caption's width depends on it.
    const int caption_width =
        Grows_to_caption(row.kind) ? Text_width(control, control_font, Wide(row.caption)) : 0;
    const Control_rectangle place = Control_place(row, dpi, caption_width, box_width);
    ::MoveWindow(control, place.left, place.top, place.width, place.height, FALSE);
  }
  Icon_handle help_picture = Help_button_picture(instance_, dpi);
  ::SendMessageW(Control(Control_role::Help_button), BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(help_picture.get()));
  font_ = std::move(font);
  mask_font_ = std::move(mask_font);
  help_picture_ = std::move(help_picture);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

// At its place, at the monitor's density, and whole within the monitor's work area.
void Main_window::Place_on_screen() {
  const Control_rectangle client = Scaled_to_dpi(Main_frame.rectangle, dpi_);
  // The table gives the client area; borders and caption are added before fitting, so that the
  // whole window is what lands in the work area. Only the corner is moved, the size stays.
  const Control_rectangle frame = Frame_of_client(Handle(), client, dpi_);
  const Screen_point corner = Placed_within(frame, Work_area_near(frame));
  ::SetWindowPos(Handle(), nullptr, corner.x, corner.y, frame.width, frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Main_window::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  // The creation parameter is the `this` that the constructor passed. Messages sent before this
  // one find a null pointer below.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(l);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<Main_window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->presenter_ == nullptr) {
    // The system is already destroying the window, so window_ must let go of the handle and not
    // destroy it again.
    if (self != nullptr && message == WM_NCDESTROY) self->window_.release();
    return ::DefWindowProcW(window, message, w, l);
  }
  return self->Handle_message(message, w, l);
}

LRESULT Main_window::Handle_message(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      // Only a control's command carries a window handle in `l`; those of menus and accelerators
      // have 0 and are dropped.
      if (l != 0) Command(LOWORD(w), HIWORD(w));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(l);
      // The tree's answer is returned as it is, because the tree control acts on the result of
      // some notifications.
      if (header.hwndFrom == folder_tree_->Handle()) return folder_tree_->Notified(header);
      break;
    }
    case WM_TIMER:
      if (w == Option_timer) presenter_->Timer_ticked();
      return 0;
    case WM_ACTIVATE:
      // Returning 0 afterwards skips DefWindowProcW, which would move the focus from the control
      // to the window itself.
      Activated(LOWORD(w) != WA_INACTIVE);
      return 0;
    case WM_SETCURSOR:
      if (busy_ == nullptr) break;
      ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
      // A child control's default handling asks its parent first, and TRUE ends the matter there,
      // so the wait cursor also holds over the controls.
      return TRUE;
    case WM_DROPFILES:
      Folder_dropped(reinterpret_cast<HDROP>(w));
      return 0;
    case Posting_host::Calls_waiting:
      run_host_->Deliver();
      return 0;
    case WM_DPICHANGED:
      // Laying out before the window is resized does no harm: the places depend on the density and
      // the captions, not on the window's size.
      Lay_out(Dpi_of_message(w));
      Take_suggested_place(Handle(), l);
      return 0;
    case WM_CLOSE:
      // During a run, Run_while_busy is still on the call stack and uses this window, so the
      // request goes to the busy window and nothing is destroyed.
      if (busy_ != nullptr) {
        busy_->Close_asked();
        return 0;
      }
      ::DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      ::KillTimer(Handle(), Option_timer);
      if (quit_when_destroyed_) ::PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      // The handle is taken out first, as it is invalid after this message; Handle() is null from
      // here on, hence the local copy.
      HWND window = window_.release();
      return ::DefWindowProcW(window, message, w, l);
    }
    default:
      break;
  }
  return ::DefWindowProcW(Handle(), message, w, l);
}

// Edit boxes send their notifications here too, with codes other than BN_CLICKED.
void Main_window::Command(int control_id, int notification) {
  if (notification != BN_CLICKED) return;
  using enum Control_role;
  if (control_id == Control_id(Run_button)) {
    presenter_->Run_button_pressed();
  } else if (control_id == Control_id(Drive_button)) {
    Drive_button_clicked();
  } else if (control_id == Control_id(Help_button)) {
    Help_button_clicked();
  } else if (control_id == Control_id(Text_kind)) {
    Check_kind(Output_kind::Text_file);
  } else if (control_id == Control_id(Html_kind)) {
    Check_kind(Output_kind::Html_file);
  } else if (control_id == Control_id(String_list_kind)) {
    Check_kind(Output_kind::String_list);
  }
}

// The focus goes back where it was when the window was left; at first, to the search button.
void Main_window::Activated(bool active) {
  if (!active) {
    // A focus outside the window's children is not remembered, so last_focus_ keeps its former
    // value.
    if (HWND focus = ::GetFocus(); focus != nullptr && ::IsChild(Handle(), focus))
      last_focus_ = focus;
    return;
  }
  ::SetFocus(last_focus_ != nullptr && ::IsWindow(last_focus_) ? last_focus_
                                                               : Control(Control_role::Run_button));
  presenter_->Window_activated();
}

void Main_window::Drive_button_clicked() {
  // Rebuilt at each click; the menu handle lives to the end of the method, past the lookup of the
  // choice.
  const Menu_handle menu = Drive_popup_menu(drive_menu_.Rebuild());
  POINT mouse{};
  ::GetCursorPos(&mouse);
  // With TPM_RETURNCMD the chosen item's id is the result, and 0 means that nothing was chosen; no
  // WM_COMMAND is sent.
  const auto command = static_cast<unsigned>(
      ::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                       mouse.x, mouse.y, 0, Handle(), nullptr));
  const std::optional<int> tag = Tag_of_drive_command(command);
  if (!tag) return;
  const std::optional<std::string> root = drive_menu_.Root_of_tag(*tag);
  if (!root) return;
  try {
    folder_tree_->Set_drive(*root);
  } catch (const Listing_error& error) {
    // Reported in the same way as the failures that the tree passes to On_failure.
    presenter_->Report_failure(error);
  }
}

void Main_window::Help_button_clicked() {
  if (help_window_ != nullptr) help_window_->Show_modally();
}

// A file manager's drag of one folder.
void Main_window::Folder_dropped(HDROP drop) {
  std::optional<std::string> folder;
  // The index 0xFFFFFFFF asks for the number of items. A drop of two or more is ignored, though
  // its handle is still freed.
  if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    // The length leaves out the closing null, so one is added for it: C:\Music has 8 characters,
    // takes a buffer of 9 and is cut back to 8.
    std::wstring path(::DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    path.resize(::DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    folder = Utf8(path);
  }
  ::DragFinish(drop);
  if (folder) presenter_->Folder_dropped(*folder);
}

// Null for the kinds without a button; Is_kind_checked takes that as not checked.
HWND Main_window::Kind_button(Output_kind kind) const {
  switch (kind) {
    case Output_kind::Text_file:
      return Control(Control_role::Text_kind);
    case Output_kind::Html_file:
      return Control(Control_role::Html_kind);
    case Output_kind::String_list:
      return Control(Control_role::String_list_kind);
    case Output_kind::Csv_file:
    case Output_kind::Json_file:
    case Output_kind::Catalogue_file:
      break;
  }
  // The records are the command line's: the window offers no button for them.
  return nullptr;
}

HWND Main_window::Option_check_box(Option_box box) const {
  switch (box) {
    case Option_box::Sub_folders:
      return Control(Control_role::Sub_folders_box);
    case Option_box::Ordered:
      return Control(Control_role::Ordered_box);
    case Option_box::File_size:
      return Control(Control_role::File_size_box);
    case Option_box::Time_stamp:
      return Control(Control_role::Time_stamp_box);
    case Option_box::Duration:
      break;
  }
  return Control(Control_role::Duration_box);
}

bool Main_window::Is_kind_checked(Output_kind kind) const {
  HWND button = Kind_button(kind);
  return button != nullptr && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The three kinds are one group: checking one clears the others, and only the checked one is a
// tab stop.
void Main_window::Check_kind(Output_kind kind) {
  for (const Output_kind each :
       {Output_kind::Text_file, Output_kind::Html_file, Output_kind::String_list}) {
    HWND button = Kind_button(each);
    const bool checked = each == kind;
    ::SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // The other style bits are read and written back, so only WS_TABSTOP changes. Create_controls
    // leaves it off for these buttons, so the first check is what makes the group reachable by
    // Tab.
    const LONG_PTR style = ::GetWindowLongPtrW(button, GWL_STYLE);
    ::SetWindowLongPtrW(button, GWL_STYLE, checked ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

bool Main_window::Is_option_checked(Option_box box) const {
  return ::SendMessageW(Option_check_box(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// SW_SHOWNA shows the box without activating it, so the focus stays where it is.
void Main_window::Show_option_box(Option_box box, bool visible) {
  ::ShowWindow(Option_check_box(box), visible ? SW_SHOWNA : SW_HIDE);
}

std::string Main_window::Mask_text() const {
  return Utf8(Window_text(Control(Control_role::Mask_box)));
}

std::string Main_window::Selected_folder() const {
  return folder_tree_->Model().Directory();
}

void Main_window::Show_folder(const std::string& folder) {
  const Folder_in_tree place = drives_.Place_of_folder(folder);
  folder_tree_->Show(place.drive_root, place.folder);
}

Run_end Main_window::Run_while_busy(Stop_request& stop, const std::function<void()>& work) {
  Busy_window busy(Handle(), stop);
  // Points to a local object, valid only during this call; Handle_message uses it for the cursor
  // and for WM_CLOSE.
  busy_ = &busy;
  const Run_end end = busy.Run(run_thread_, work);
  busy_ = nullptr;
  // The run's last lines and progress may still wait: they come before what follows the run.
  run_host_->Deliver();
  return end;
}

void Main_window::Show_error_box(const std::string& title, const std::string& text) {
  dialogs_.Show_error(Handle(), title, text);
}

// Takes the same way as the user's own closing, the check for a run included. The message is sent,
// not posted, so it has been handled when this returns.
void Main_window::Close_window() {
  ::SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

std::optional<std::string> Main_window::Ask_listing_file_name(std::string_view default_ext,
                                                              std::string_view filter) {
  return dialogs_.Ask_file_name(Handle(), default_ext, filter);
}

void Main_window::Show_listing_lines_modally() {
  if (listing_window_ != nullptr) listing_window_->Lines().Show_modally();
}

bool Main_window::Ask_yes_no(std::string_view title, std::string_view question) {
  return dialogs_.Ask_yes_no(Handle(), title, question);
}

// Paints what is already marked as invalid without waiting for the message loop; with nothing
// invalid it does nothing.
void Main_window::Repaint_main_window_now() {
  ::UpdateWindow(Handle());
}

}  // namespace sorvane
