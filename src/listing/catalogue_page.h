#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/catalogue_tables.h"
#include "listing/listing_file.h"
#include "listing/search_entry.h"

namespace sorvane {

// What the catalogue's page tells besides its tables.
struct Catalogue_facts {
  std::vector<std::string> roots;
  std::string mask = "*.*";
  char path_separator = '/';
  Local_date_time made_at{};
  int made_at_utc_offset_minutes = 0;
  bool with_duration = true;
};

// Writes the catalogue's page: one HTML file that holds everything it shows, its style and its
// script inline and its tables in blocks that no browser runs, under a content security policy
// that lets nothing be fetched or sent and only that style and that script run.
void Write_catalogue_page(Listing_file& file, const Catalogue_tables& tables,
                          const Catalogue_facts& facts);

// The ids of the page's blocks of data, which the page's script and the tests read.
inline constexpr std::string_view Catalogue_description_id = "catalogue-description";
std::string Catalogue_block_id(std::string_view stream);

}  // namespace sorvane
