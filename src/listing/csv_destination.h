#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "listing/record_destination.h"

namespace sorvane {

// The columns of a CSV listing, its first row.
inline constexpr std::string_view Csv_header = "dossier;nom;type;taille;date;duree_ms";

// A CSV listing as LibreOffice Calc and a French Excel open it in columns: UTF-8 behind a byte
// order mark, ";" between fields, CR LF after every row, a header row, one row for each entry.
// A field holding ";" or a double quote is quoted as RFC 4180 says. Values are raw: the size in
// bytes, the date in ISO 8601 with its offset from UTC, the duration in milliseconds; a value
// not known or not asked for is empty. A name's control characters show as "?" and its bytes
// that are not UTF-8 as U+FFFD, as no spreadsheet could show them; a text that begins with "=",
// "+", "-" or "@" gets an apostrophe in front, so that no spreadsheet takes a file's name for a
// formula to compute.
class Csv_destination final : public Record_destination {
 public:
  // Writes the header row.
  explicit Csv_destination(std::unique_ptr<Listing_file> file);

  void Begin_folder(std::string_view folder, const Listing_error* failure) override;
  void Write_entry(const Entry_record& entry) override;
  void End_folder() override {}
  void Close() override { file_->Close(); }

 private:
  std::unique_ptr<Listing_file> file_;
  std::string folder_field_;  // the folder as each row of its entries begins
  std::string row_;           // kept from one row to the next for its capacity
};

// Appends a text as one CSV field.
void Append_csv_field(std::string& out, std::string_view text);

}  // namespace sorvane
