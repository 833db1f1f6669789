// The CSV and JSON runs: the raw values of the entries of the selected folder, or of each of its
// sub-folders, for spreadsheets and scripts.
#include <utility>

#include "listing/entry_texts.h"
#include "listing/listing_engine.h"

namespace sorvane {

// As in the other runs, the selected folder is read before the listing file is made: a folder
// that cannot be read ends the run with its error, and the user's earlier listing stays.
void Listing_engine::Record_run(const Listing_options& options) {
  if (options.Browse_sub_folders) {
    const auto counted = Search_sub_folders(options);
    auto records = Create_record_listing(options);
    Sub_folder_passes(options, counted, [&](Sub_folder_entries& sub_folder) {
      Write_records(options, *records, sub_folder);
    });
    Stop_if_requested();
    records->Close();
  } else {
    Sub_folder_entries folder{options.Directory, Search_entries(options, options.Directory), {}};
    auto records = Create_record_listing(options);
    Write_records(options, *records, folder);
    Stop_if_requested();
    records->Close();
  }
  Listing_put_in_place();
}

std::unique_ptr<Record_destination> Listing_engine::Create_record_listing(
    const Listing_options& options) {
  return Make_record_destination(options.Kind, services_.files.Create(listing_file_name_), options);
}

// Every entry gets its record, whatever the options: a track that cannot be timed keeps its
// record with no duration, as a spreadsheet shows a cell it has no value for.
void Listing_engine::Write_records(const Listing_options& options, Record_destination& records,
                                   Sub_folder_entries& folder) {
  const Listing_error* failure = folder.failure ? &*folder.failure : nullptr;
  host_.Folder_begun(folder.folder, Files_among(folder.entries));
  records.Begin_folder(folder.folder, failure);
  // An unreadable folder keeps its place, as an empty one would, and the run goes on, to end as
  // a failure that names it.
  if (failure != nullptr) Keep_unreadable(Unreadable_entry::Kind::Folder, *failure, folder.folder);
  const Search_result& entries = folder.entries;
  Keep_entries_without_details(entries);
  const Track_durations durations =
      options.With_duration ? Probe_tracks(entries, folder.folder) : Track_durations();
  for (std::size_t position = 0; position < entries.size(); ++position) {
    const auto entry = entries[position];
    if (Is_dot_name(entry.name)) continue;
    Entry_record record;
    record.name = entry.name;
    record.folder = entry.Is_folder();
    // A size or date that could not be read is left empty, as one that is not known.
    const bool details = !entry.Details_unknown();
    if (options.With_size && !record.folder && details) record.size = entry.size;
    if (options.With_date && details) {
      record.last_write = entry.last_write;
      record.utc_offset_minutes = entry.utc_offset_minutes;
      if (!entry.last_write) result_.dates_left_out = true;
    }
    if (!durations.empty() && durations[position] != No_duration) {
      record.duration_ms = durations[position];
    }
    records.Write_entry(record);
  }
  records.End_folder();
}

}  // namespace sorvane
