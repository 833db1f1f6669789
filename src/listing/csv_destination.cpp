#include "listing/csv_destination.h"

#include <utility>

#include "listing/record_values.h"

namespace sorvane {

void Append_csv_field(std::string& out, std::string_view text) {
  std::string safe;
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) {
    safe += '\'';
  }
  Append_valid_utf8(safe, text);
  bool quoted = false;
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
    quoted = quoted || c == ';' || c == '"';
  }
  if (!quoted) {
    out += safe;
    return;
  }
  out += '"';
  for (const char c : safe) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

Csv_destination::Csv_destination(std::unique_ptr<Listing_file> file) : file_(std::move(file)) {
  file_->Write_line("\xEF\xBB\xBF" + std::string(Csv_header));
}

void Csv_destination::Begin_folder(std::string_view folder, const Listing_error*) {
  folder_field_.clear();
  Append_csv_field(folder_field_, folder);
}

void Csv_destination::Write_entry(const Entry_record& entry) {
  std::string& row = row_;
  row = folder_field_;
  row += ';';
  Append_csv_field(row, entry.name);
  row += entry.folder ? ";dossier;" : ";fichier;";
  if (entry.size) Append_decimal(row, *entry.size);
  row += ';';
  if (entry.last_write) Append_iso_date_time(row, *entry.last_write, entry.utc_offset_minutes);
  row += ';';
  if (entry.duration_ms) Append_decimal(row, *entry.duration_ms);
  file_->Write_line(row);
}

}  // namespace sorvane
