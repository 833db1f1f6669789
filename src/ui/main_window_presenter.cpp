#include "ui/main_window_presenter.h"

#include <utility>

#include "listing/listing_conversation.h"
#include "platform/folder_path.h"

namespace sorvane {

Main_window_presenter::Main_window_presenter(Main_window_view& view, Listing_engine& engine,
                                             std::string application_title)
    : view_(view), engine_(engine), application_title_(std::move(application_title)) {}

Listing_options Main_window_presenter::Options() const {
  Listing_options options;
  if (view_.Is_kind_checked(Output_kind::Html_file)) {
    options.Kind = Output_kind::Html_file;
  } else if (view_.Is_kind_checked(Output_kind::String_list)) {
    options.Kind = Output_kind::String_list;
  } else {
    options.Kind = Output_kind::Text_file;
  }
  options.Ordered = view_.Is_option_checked(Option_box::Ordered);
  options.With_size = view_.Is_option_checked(Option_box::File_size);
  options.With_date = view_.Is_option_checked(Option_box::Time_stamp);
  options.With_duration = view_.Is_option_checked(Option_box::Duration);
  options.Browse_sub_folders = view_.Is_option_checked(Option_box::Sub_folders);
  options.Mask = view_.Mask_text();
  options.Directory = view_.Selected_folder();
  return options;
}

void Main_window_presenter::Timer_ticked() {
  const bool string_list = view_.Is_kind_checked(Output_kind::String_list);
  view_.Show_option_box(Option_box::Ordered, view_.Is_kind_checked(Output_kind::Html_file));
  view_.Show_option_box(Option_box::File_size, string_list);
  view_.Show_option_box(Option_box::Time_stamp, string_list);
}

void Main_window_presenter::Window_activated() {
  if (std::exchange(activated_, true)) return;
  view_.Check_kind(Output_kind::Text_file);
}

void Main_window_presenter::Start(const std::optional<std::string>& folder_argument,
                                  const std::string& current_folder) {
  if (folder_argument &&
      Show_folder_if_readable(Folded_directory(*folder_argument, current_folder)))
    return;
  view_.Show_folder(current_folder);
}

void Main_window_presenter::Folder_dropped(const std::string& folder) {
  Show_folder_if_readable(Folded_directory(folder, "/"));
}

bool Main_window_presenter::Show_folder_if_readable(const std::string& folder) {
  // The tree would select the nearest folder above one that it cannot show, which is not the
  // folder the user named: the folder's own failure is reported instead. An empty mask reads
  // no name, and still fails on a folder that cannot be read.
  try {
    engine_.Services().search.Search(folder, "", Search_filter::Any_entry,
                                     Entry_details::Names_only);
  } catch (const Listing_error& error) {
    Report_failure(error);
    return false;
  }
  view_.Show_folder(folder);
  return true;
}

void Main_window_presenter::Run_button_pressed() {
  const Listing_options options = Options();
  Run_end end;
  // The event's boundary: whatever ends the run is reported here, and the window goes on. A run
  // that the user stopped has nothing to report.
  try {
    const auto file_name = Ask_listing_file_name(engine_, options, view_);
    if (!file_name) return;
    Stop_request stop;
    Run_result result;
    end = view_.Run_while_busy(stop, [&] { result = engine_.Run(options, *file_name, stop); });
    if (end.failure) std::rethrow_exception(end.failure);
    const auto& services = engine_.Services();
    Finish_run(result, view_, services.associations, services.launcher);
  } catch (const Run_stopped&) {
  } catch (const Listing_error& error) {
    Report_failure(error);
  } catch (const std::exception& error) {
    Report_failure(Listing_error::With_text(error.what()));
  }
  // The close box pressed during the run stopped it; now it closes the window, and the program.
  if (end.close_asked) view_.Close_window();
}

void Main_window_presenter::Report_failure(const Listing_error& error) {
  view_.Show_error_box(application_title_, error.what());
}

}  // namespace sorvane
