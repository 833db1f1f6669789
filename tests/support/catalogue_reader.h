#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/record_parsers.h"

namespace sorvane::testing {

// A catalogue read back as a script would read it, or a JSON listing in the same shape, so that
// the two can be compared whole.
struct Catalogue_entry {
  std::string name;
  bool folder = false;
  std::optional<std::int64_t> size;
  std::optional<std::string> date;  // ISO 8601 with its offset, as the JSON listing has it
  std::optional<std::int64_t> duration_ms;
  friend bool operator==(const Catalogue_entry&, const Catalogue_entry&) = default;
};

struct Catalogue_folder {
  std::string path;
  std::optional<std::string> failure;
  std::vector<Catalogue_entry> entries;
  friend bool operator==(const Catalogue_folder&, const Catalogue_folder&) = default;
};

struct Catalogue_page {
  Json_value description;
  std::vector<Catalogue_folder> folders;
  std::vector<std::size_t> roots;  // the indices of the top folders
};

// Reads a catalogue page's blocks as the page's script does, checking on the way what makes them
// safe: each block ends at its own closing tag and holds no "<" at all. Throws
// std::runtime_error where the page is not as it should be.
Catalogue_page Read_catalogue_page(std::string_view page);

// The folders of a JSON listing (sorvane-liste --json), in the same shape.
std::vector<Catalogue_folder> Folders_of_json_listing(std::string_view json);

// How a folder or an entry of a catalogue shows in a test's failure.
void PrintTo(const Catalogue_entry& entry, std::ostream* out);
void PrintTo(const Catalogue_folder& folder, std::ostream* out);

}  // namespace sorvane::testing
