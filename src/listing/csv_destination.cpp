#include "listing/csv_destination.h"

#include <utility>

#include "listing/control_characters.h"
#include "listing/record_values.h"

namespace sorvane {

namespace {

// Whether a spreadsheet could take the text for a formula: it begins with "=", which every one
// computes, or with "+", "-" or "@", which Excel computes too. Spaces before it count for
// nothing, as a reader that trims its fields would drop them.
bool Begins_like_a_formula(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first != std::string_view::npos &&
         std::string_view("=+-@").find(text[first]) != std::string_view::npos;
}

}  // namespace

void Append_csv_text_field(std::string& out, std::string_view text) {
  std::string valid;
  Append_valid_utf8(valid, text);
  out += '"';
  if (Begins_like_a_formula(valid)) out += '\'';
  for (std::size_t i = 0; i < valid.size();) {
    const std::size_t control = Control_character_length(valid, i);
    if (control != 0) {
      out += '?';
      i += control;
      continue;
    }
    if (valid[i] == '"') out += '"';
    out += valid[i];
    ++i;
  }
  out += '"';
}

Csv_destination::Csv_destination(std::unique_ptr<Listing_file> file) : file_(std::move(file)) {
  file_->Write_line("\xEF\xBB\xBF" + std::string(Csv_header));
}

void Csv_destination::Begin_folder(std::string_view folder, const Listing_error*) {
  folder_field_.clear();
  Append_csv_text_field(folder_field_, folder);
}

void Csv_destination::Write_entry(const Entry_record& entry) {
  std::string& row = row_;
  row = folder_field_;
  row += ';';
  Append_csv_text_field(row, entry.name);
  row += entry.folder ? ";dossier;" : ";fichier;";
  if (entry.size) Append_decimal(row, *entry.size);
  row += ';';
  if (entry.last_write) Append_iso_date_time(row, *entry.last_write, entry.utc_offset_minutes);
  row += ';';
  if (entry.duration_ms) Append_decimal(row, *entry.duration_ms);
  file_->Write_line(row);
}

}  // namespace sorvane
