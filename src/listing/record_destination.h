#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "listing/listing_error.h"
#include "listing/listing_file.h"
#include "listing/listing_options.h"
#include "listing/search_entry.h"

namespace sorvane {

// One entry as a CSV or JSON listing holds it: raw values, each present only where it is known
// and asked for.
struct Entry_record {
  std::string_view name;
  bool folder = false;
  std::optional<std::int64_t> size;  // in bytes; never for a folder
  std::optional<Local_date_time> last_write;
  int utc_offset_minutes = 0;  // with last_write
  std::optional<std::int64_t> duration_ms;
};

// A listing of records for spreadsheets and scripts, written folder by folder and entry by
// entry as the run makes them, so that a listing of a million entries is never held whole.
class Record_destination {
 public:
  virtual ~Record_destination() = default;
  // The entries of `folder` follow; `failure` tells why a folder that could not be read has none.
  virtual void Begin_folder(std::string_view folder, const Listing_error* failure) = 0;
  virtual void Write_entry(const Entry_record& entry) = 0;
  virtual void End_folder() = 0;
  // Ends the listing and closes its file, which puts it in place.
  virtual void Close() = 0;
};

// The destination of a record kind, writing into `file` for a run with `options`.
std::unique_ptr<Record_destination> Make_record_destination(Output_kind kind,
                                                            std::unique_ptr<Listing_file> file,
                                                            const Listing_options& options);

}  // namespace sorvane
