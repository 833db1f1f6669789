#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/search_entry.h"

namespace sorvane {

// The catalogue's data as its page holds it: compact enough for a million files in a few tens
// of megabytes, and read back by the page's script in one pass. Two tables, each stored by
// column:
// - the folders, in the order of the walk (a folder, then the whole tree below its first
//   sub-folder, then below the next), each with its name (a root's is its whole path), how far
//   back its parent is, and how many entries it holds;
// - the entries, folder by folder in that order, each folder's in the name order, with their
//   kind and one packed stream per column.
//
// Numbers are unsigned LEB128 varints (seven bits a byte, low bits first). Texts are written one
// after another, each followed by a line feed, as valid UTF-8 in which a control character, "<"
// and "\" are written as "\" and two hexadecimal digits, so that no text can end the block that
// holds it or be taken for markup.

// Appends a number as an unsigned LEB128 varint.
void Append_varint(std::string& out, std::uint64_t value);

// Appends a text as the catalogue's text streams hold it, its line feed included.
void Append_catalogue_text(std::string& out, std::string_view text);

// The seconds since 1970-01-01 00:00:00 of a local date and time read as if it were UTC: the
// page turns them back into the same date and time whatever the zone of its reader.
std::int64_t Local_seconds(const Local_date_time& when);

// One column of the entries, as the page shows it: its key (the CSV's column name), its header
// and the type that says how its stream is packed and shown:
// - "texte": a text stream;
// - "octets", "duree", "nombre": a varint per entry, the value plus one, 0 where none is known;
// - "date": per entry the zigzag varint of its local seconds less the entry's before; with it,
//   runs of entries that share an offset from UTC (pairs of varints: the run's length, the
//   offset's index in `utc_offsets`). An entry without a date (one the listings cannot show,
//   or whose details could not be read) is in a run of no offset, written null.
struct Catalogue_column {
  std::string key;
  std::string header;
  std::string type;
  std::string packed;
  // The date columns' offsets from UTC, in minutes, and their runs.
  std::vector<std::optional<int>> utc_offsets;
  std::string packed_offset_runs;
};

struct Catalogue_tables {
  std::size_t folder_count = 0;
  std::string folder_names;         // texts
  std::string folder_parent_steps;  // varints: the folder's index less its parent's, 0 for a root
  std::string folder_entry_counts;  // varints
  // The folders that could not be read: the index and the report's text.
  std::vector<std::pair<std::size_t, std::string>> folder_failures;

  std::size_t entry_count = 0;
  // Varints: the lengths of the runs of files and of folders, alternately, files first.
  std::string entry_kind_runs;
  // The name column first, then the others in the order the page shows them.
  std::vector<Catalogue_column> columns;
};

}  // namespace sorvane
