/*
 * Turns a stream of folders and entries into compact byte columns held in memory; nothing is
 * written to the listing file before Close. Each folder takes one Begin_folder, its Write_entry
 * calls, then End_folder before the next folder begins, because a single counter serves them all.
 * An entry adds one value to every column, so rows are matched by position alone. Kind runs,
 * offset runs and date differences carry on across folders.
 */
#include "listing/catalogue_destination.h"

#include <algorithm>
#include <utility>

namespace sorvane {

namespace {

// These index tables_.columns and must follow the constructor's order; the duration comes last
// because it is optional.
enum Column : std::size_t { Name_column, Size_column, Date_column, Duration_column };

// A value of a column of numbers: the value plus one, 0 where none is known.
std::uint64_t Optional_value(const std::optional<std::int64_t>& value) {
  // An empty file packs as 1, an unknown or negative size as 0.
  return value && *value >= 0 ? static_cast<std::uint64_t>(*value) + 1 : 0;
}

std::uint64_t Zigzag(std::int64_t value) {
  // Puts the sign in the lowest bit so that small negative steps stay small: -1 gives 1, 1 gives
  // 2, -3 gives 5.
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

}  // namespace

Catalogue_destination::Catalogue_destination(std::unique_ptr<Listing_file> file,
                                             Catalogue_facts facts)
    : file_(std::move(file)), facts_(std::move(facts)) {
  tables_.columns = {{"nom", "Nom", "texte", {}, {}, {}},
                     {"taille", "Taille", "octets", {}, {}, {}},
                     {"date", "Date", "date", {}, {}, {}}};
  if (facts_.with_duration) tables_.columns.push_back({"duree_ms", "Durée", "duree", {}, {}, {}});
}

void Catalogue_destination::Begin_folder(std::string_view folder, const Listing_error* failure) {
  const char separator = facts_.path_separator;
  // Accepts a direct parent only: "/a" for "/a/b", but not for "/ab" or "/a/b/c".
  const auto is_parent = [&](const Open_folder& open) {
    const std::string& path = open.path;
    return folder.size() > path.size() + 1 && folder.starts_with(path) &&
           folder[path.size()] == separator &&
           folder.find(separator, path.size() + 1) == std::string_view::npos;
  };
  // Without this, a root lying directly under the previous root would be attached to it as a
  // child.
  if (root_due_) open_folders_.clear();
  root_due_ = false;
  while (!open_folders_.empty() && !is_parent(open_folders_.back())) open_folders_.pop_back();
  const std::size_t index = tables_.folder_count++;
  if (open_folders_.empty()) {
    Append_catalogue_text(tables_.folder_names, folder);
    Append_varint(tables_.folder_parent_steps, 0);
  } else {
    const Open_folder& parent = open_folders_.back();
    Append_catalogue_text(tables_.folder_names, folder.substr(parent.path.size() + 1));
    // A child's index is above its parent's, so the step is at least 1 and 0 is left to mean a
    // root.
    Append_varint(tables_.folder_parent_steps, index - parent.index);
  }
  open_folders_.push_back({std::string(folder), index});
  if (failure != nullptr) tables_.folder_failures.emplace_back(index, failure->what());
  folder_entries_ = 0;
}

// Runs alternate starting with files: two files then a folder give 2, 1, while a folder first
// gives a leading 0.
void Catalogue_destination::Add_to_kind_runs(bool folder) {
  if (folder != run_of_folders_) {
    Append_varint(tables_.entry_kind_runs, run_length_);
    run_of_folders_ = folder;
    run_length_ = 0;
  }
  ++run_length_;
}

void Catalogue_destination::Add_date(const Entry_record& entry) {
  Catalogue_column& column = tables_.columns[Date_column];
  // The run asks for every date, but one that cannot be shown or read is none: its entry is in
  // a run without an offset, and its seconds repeat the entry's before.
  const std::int64_t seconds =
      entry.last_write ? Local_seconds(*entry.last_write) : last_local_seconds_;
  Append_varint(column.packed, Zigzag(seconds - last_local_seconds_));
  last_local_seconds_ = seconds;
  const std::optional<int> offset =
      entry.last_write ? std::optional<int>(entry.utc_offset_minutes) : std::nullopt;
  auto& offsets = column.utc_offsets;
  const auto found = std::find(offsets.begin(), offsets.end(), offset);
  const auto index = static_cast<std::size_t>(found - offsets.begin());
  if (found == offsets.end()) offsets.push_back(offset);
  // Runs are stored as length, then offset index: three entries at 60 minutes and one undated give
  // 3, 0, 1, 1.
  if (index != offset_index_ && offset_run_ > 0) {
    Append_varint(column.packed_offset_runs, offset_run_);
    Append_varint(column.packed_offset_runs, offset_index_);
    offset_run_ = 0;
  }
  offset_index_ = index;
  ++offset_run_;
}

void Catalogue_destination::Write_entry(const Entry_record& entry) {
  ++tables_.entry_count;
  ++folder_entries_;
  Add_to_kind_runs(entry.folder);
  Append_catalogue_text(tables_.columns[Name_column].packed, entry.name);
  Append_varint(tables_.columns[Size_column].packed, Optional_value(entry.size));
  Add_date(entry);
  if (facts_.with_duration) {
    Append_varint(tables_.columns[Duration_column].packed, Optional_value(entry.duration_ms));
  }
}

void Catalogue_destination::End_folder() {
  Append_varint(tables_.folder_entry_counts, folder_entries_);
}

void Catalogue_destination::Close() {
  // The last runs are still pending here, since a run is otherwise stored only when the next one
  // starts.
  if (run_length_ > 0) Append_varint(tables_.entry_kind_runs, run_length_);
  run_length_ = 0;
  auto& date_column = tables_.columns[Date_column];
  if (offset_run_ > 0) {
    Append_varint(date_column.packed_offset_runs, offset_run_);
    Append_varint(date_column.packed_offset_runs, offset_index_);
    offset_run_ = 0;
  }
  Write_catalogue_page(*file_, tables_, facts_);
  file_->Close();
}

}  // namespace sorvane
