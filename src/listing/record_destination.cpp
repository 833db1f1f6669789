/*
 * Chooses the writer of a record listing and hands it the file: Json_file gets the JSON writer,
 * which also takes the searched folder and mask, and any other kind falls through to CSV.
 */
#include "listing/record_destination.h"

#include <utility>

#include "listing/csv_destination.h"
#include "listing/json_destination.h"

namespace sorvane {

std::unique_ptr<Record_destination> Make_record_destination(Output_kind kind,
                                                            std::unique_ptr<Listing_file> file,
                                                            const Listing_options& options) {
  if (kind == Output_kind::Json_file) {
    return std::make_unique<Json_destination>(std::move(file), options.Directory, options.Mask);
  }
  return std::make_unique<Csv_destination>(std::move(file));
}

}  // namespace sorvane
