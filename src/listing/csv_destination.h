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
// The folder and the name are always quoted (RFC 4180, a quote written twice), since a
// spreadsheet's own import splits on "," and Tab as well as ";" (Calc's default for a .csv)
// and a name may hold any of them. Values are raw and never quoted, so that sizes and durations
// read as numbers: the size in bytes, the date in ISO 8601 with its offset from UTC, the
// duration in milliseconds; a value not known or not asked for is empty. The type and the date
// are texts of Sorvane's own, which hold no separator and cannot begin like a formula (the
// year always has four digits). A name's control characters show as "?" and its bytes that are
// not UTF-8 as U+FFFD, as no spreadsheet could show them; a name that begins with "=", "+", "-"
// or "@" gets an apostrophe in front, so that no spreadsheet takes it for a formula to compute,
// even with its import set to compute them.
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

// Appends a name or folder as one CSV field: quoted, made safe as the listing says above.
void Append_csv_text_field(std::string& out, std::string_view text);

}  // namespace sorvane
