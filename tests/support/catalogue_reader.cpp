/*
 * Turns a catalogue page, or a JSON listing, into folders with their entries that tests can
 * compare. Block cuts a script block out of the page, and Texts and Numbers decode it into one
 * column of values. Read_catalogue_page reads the description first, since it gives the counts,
 * the path separator and the column types, then builds the folders, fills one flat row of entries
 * column by column, and at last deals these out to the folders. The column lengths are checked
 * against the counts, and a mismatch throws.
 */
#include "support/catalogue_reader.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace sorvane::testing {

namespace {

// The text between a block's opening tag, found by its id, and its closing tag, with its line
// ends read as a browser reads them (CR LF as LF) and the line end after the opening tag left
// out.
std::string Block(std::string_view page, std::string_view id) {
  // The closing quote is part of the search, so that an id does not match a longer one it begins:
  // "colonne-x" is not found in "colonne-x-decalages".
  const std::string opening = "id=\"catalogue-" + std::string(id) + "\">";
  const auto start = page.find(opening);
  if (start == std::string_view::npos) throw std::runtime_error("no block " + std::string(id));
  const auto from = start + opening.size();
  const auto end = page.find("</script>", from);
  if (end == std::string_view::npos)
    throw std::runtime_error("block not closed: " + std::string(id));
  const std::string_view raw = page.substr(from, end - from);
  if (raw.find('<') != std::string_view::npos) {
    throw std::runtime_error("a \"<\" in block " + std::string(id));
  }
  std::string text;
  for (std::size_t at = 0; at < raw.size(); ++at) {
    if (raw[at] == '\r' && at + 1 < raw.size() && raw[at + 1] == '\n') continue;
    if (raw[at] == '\r') throw std::runtime_error("a lone CR in block " + std::string(id));
    text += raw[at];
  }
  // One line feed goes and no more: a second one is an empty first text, which Texts must still
  // count.
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  return text;
}

// Decodes a block of one text a line, where a backslash and two hexadecimal digits stand for a
// byte: "a\5Cb" gives a, a backslash and b. Each text needs its line end, so an empty line is an
// empty text and an empty block gives none.
std::vector<std::string> Texts(std::string_view page, std::string_view id) {
  const std::string block = Block(page, id);
  std::vector<std::string> texts;
  std::string text;
  for (std::size_t at = 0; at < block.size(); ++at) {
    const char c = block[at];
    if (c == '\n') {
      texts.push_back(std::move(text));
      text.clear();
    } else if (c == '\\') {
      if (at + 2 >= block.size()) throw std::runtime_error("a cut escape in " + std::string(id));
      text += static_cast<char>(std::stoi(block.substr(at + 1, 2), nullptr, 16));
      at += 2;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      throw std::runtime_error("a bare control character in " + std::string(id));
    } else {
      text += c;
    }
  }
  if (!text.empty()) throw std::runtime_error("a text without its line end in " + std::string(id));
  return texts;
}

// Decodes a base64 block of varints, seven bits a byte with the lowest first and the high bit set
// on all but the last: bytes 0x96 0x01 give 22 + (1 << 7) = 150.
std::vector<std::uint64_t> Numbers(std::string_view page, std::string_view id) {
  std::string base64;
  for (const char c : Block(page, id)) {
    if (c != '\n') base64 += c;
  }
  const std::string bytes = Base64_decoded(base64);
  std::vector<std::uint64_t> numbers;
  for (std::size_t at = 0; at < bytes.size();) {
    std::uint64_t value = 0;
    int shift = 0;
    unsigned char byte = 0;
    do {
      if (at >= bytes.size()) throw std::runtime_error("a cut varint in " + std::string(id));
      byte = static_cast<unsigned char>(bytes[at++]);
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      shift += 7;
    } while ((byte & 0x80) != 0);
    numbers.push_back(value);
  }
  return numbers;
}

// The date and time of local seconds, with the offset, as ISO 8601.
std::string Iso_date(std::int64_t seconds, std::int64_t offset_minutes) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds toward zero, so a time before 1970 can leave a negative rest: -1 second
  // becomes day -1 and 86399 seconds, 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // H. Hinnant's civil_from_days.
  const std::int64_t z = days + 719468;
  // Rounds down for a negative z too, so that doe stays within 0 to 146096: z = -1 gives era -1
  // and doe 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[160];
  const std::int64_t offset = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  std::snprintf(text, sizeof text, "%s%04lld-%02lld-%02lldT%02lld:%02lld:%02lld%c%02lld:%02lld",
                year < 0 ? "-" : (year > 9999 ? "+" : ""),
                static_cast<long long>(year < 0 ? -year : year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60),
                offset_minutes < 0 ? '-' : '+', static_cast<long long>(offset / 60),
                static_cast<long long>(offset % 60));
  return text;
}

// Undoes the shift by one that leaves 0 free for a missing value: 0 is none, 1 is 0, and 1001 is
// 1000.
std::optional<std::int64_t> Optional(std::uint64_t packed) {
  if (packed == 0) return std::nullopt;
  return static_cast<std::int64_t>(packed - 1);
}

}  // namespace

Catalogue_page Read_catalogue_page(std::string_view page) {
  Catalogue_page read;
  const std::string_view opening =
      "<script type=\"application/json\" id=\"catalogue-description\">";
  const auto start = page.find(opening);
  if (start == std::string_view::npos) throw std::runtime_error("no description");
  const auto end = page.find("</script>", start);
  read.description = Parse_json(page.substr(start + opening.size(), end - start - opening.size()));
  const auto folder_count = static_cast<std::size_t>(read.description["dossiers"].Integer());
  const auto entry_count = static_cast<std::size_t>(read.description["entrees"].Integer());

  const auto folder_names = Texts(page, "dossiers-noms");
  const auto steps = Numbers(page, "dossiers-parents");
  const auto counts = Numbers(page, "dossiers-entrees");
  if (folder_names.size() != folder_count || steps.size() != folder_count ||
      counts.size() != folder_count) {
    throw std::runtime_error("the folder table's columns differ in length");
  }
  // A step is how far back the parent stands, with 0 for a top folder: steps 0, 1, 2 put folders 1
  // and 2 both under folder 0. Parents come first, so a parent's path is whole when its child
  // needs it.
  for (std::size_t f = 0; f < folder_count; ++f) {
    Catalogue_folder folder;
    if (steps[f] == 0) {
      folder.path = folder_names[f];
      read.roots.push_back(f);
    } else {
      // Without this the unsigned subtraction below would wrap round; a step equal to f still
      // reaches folder 0.
      if (steps[f] > f) throw std::runtime_error("a parent after its folder");
      folder.path =
          read.folders[f - steps[f]].path + read.description["separateur"].text + folder_names[f];
    }
    read.folders.push_back(std::move(folder));
  }
  for (const auto& failure : read.description["erreurs"].items) {
    read.folders.at(static_cast<std::size_t>(failure.items.at(0).Integer())).failure =
        failure.items.at(1).text;
  }

  std::vector<Catalogue_entry> entries(entry_count);
  bool folders = false;
  std::size_t at = 0;
  // The runs alternate between files and folders, files first: 2, 1, 3 is two files, one folder
  // and three files, and a first run of 0 lets a folder come first. Runs that go too far throw
  // from at(), and those that fall short at the check below.
  for (const auto run : Numbers(page, "entrees-genres")) {
    for (std::uint64_t i = 0; i < run; ++i) entries.at(at++).folder = folders;
    folders = !folders;
  }
  if (at != entry_count) throw std::runtime_error("the kinds do not cover the entries");
  for (const auto& column : read.description["colonnes"].items) {
    const std::string id = "colonne-" + column["cle"].text;
    const std::string& type = column["type"].text;
    if (type == "texte") {
      const auto texts = Texts(page, id);
      if (texts.size() != entry_count) throw std::runtime_error("a short text column");
      for (std::size_t e = 0; e < entry_count; ++e) {
        if (column["cle"].text == "nom") entries[e].name = texts[e];
      }
      continue;
    }
    const auto values = Numbers(page, id);
    if (values.size() != entry_count) throw std::runtime_error("a short column: " + id);
    if (type == "date") {
      std::vector<std::optional<std::int64_t>> offsets;
      const auto runs = Numbers(page, id + "-decalages");
      // The runs are pairs of a length and an index into the column's offsets: 3, 0, 2, 1 gives
      // three entries the first offset and two the second. A null offset marks an entry without a
      // date.
      for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
        const auto& offset = column["decalages"].items.at(runs[r + 1]);
        offsets.insert(offsets.end(), runs[r],
                       offset.Is_null() ? std::nullopt : std::optional(offset.Integer()));
      }
      if (offsets.size() != entry_count) throw std::runtime_error("the offsets' runs fall short");
      std::int64_t seconds = 0;
      for (std::size_t e = 0; e < entry_count; ++e) {
        // Each value is the difference from the entry before, zigzag coded: 0, 1, 2, 3 stand for
        // 0, -1, 1, -2. An entry without a date still adds its difference, as the later ones build
        // on the sum.
        const std::uint64_t zigzag = values[e];
        seconds += (zigzag & 1) != 0 ? -static_cast<std::int64_t>(zigzag >> 1) - 1
                                     : static_cast<std::int64_t>(zigzag >> 1);
        if (offsets[e]) entries[e].date = Iso_date(seconds, *offsets[e]);
      }
    } else {
      for (std::size_t e = 0; e < entry_count; ++e) {
        if (column["cle"].text == "taille") entries[e].size = Optional(values[e]);
        if (column["cle"].text == "duree_ms") entries[e].duration_ms = Optional(values[e]);
      }
    }
  }
  std::size_t next = 0;
  // The entries lie in folder order: counts 2, 0, 3 give folder 0 the entries 0 and 1, folder 1
  // none and folder 2 the entries 2 to 4.
  for (std::size_t f = 0; f < folder_count; ++f) {
    for (std::uint64_t i = 0; i < counts[f]; ++i)
      read.folders[f].entries.push_back(entries.at(next++));
  }
  if (next != entry_count) throw std::runtime_error("the folders do not hold every entry");
  return read;
}

std::vector<Catalogue_folder> Folders_of_json_listing(std::string_view json) {
  std::vector<Catalogue_folder> folders;
  const auto optional_number = [](const Json_value& value) -> std::optional<std::int64_t> {
    if (value.Is_null()) return std::nullopt;
    return value.Integer();
  };
  const Json_value listing = Parse_json(json);
  for (const auto& listed : listing["dossiers"].items) {
    Catalogue_folder folder;
    folder.path = listed["dossier"].text;
    // Set only when the key is there, so that a folder without a failure holds none rather than an
    // empty text, and compares equal to the catalogue's.
    if (listed.Has("erreur")) folder.failure = listed["erreur"].text;
    for (const auto& entry : listed["entrees"].items) {
      Catalogue_entry read;
      read.name = entry["nom"].text;
      read.folder = entry["type"].text == "dossier";
      read.size = optional_number(entry["taille"]);
      if (!entry["date"].Is_null()) read.date = entry["date"].text;
      read.duration_ms = optional_number(entry["duree_ms"]);
      folder.entries.push_back(std::move(read));
    }
    folders.push_back(std::move(folder));
  }
  return folders;
}

// GoogleTest finds PrintTo through the argument's namespace, so it must stay in the same one as
// the type. A missing value shows as "-", which tells it from 0.
void PrintTo(const Catalogue_entry& entry, std::ostream* out) {
  *out << (entry.folder ? "dossier " : "fichier ") << '"' << entry.name << "\" "
       << (entry.size ? std::to_string(*entry.size) : "-") << ' ' << entry.date.value_or("-") << ' '
       << (entry.duration_ms ? std::to_string(*entry.duration_ms) : "-");
}

void PrintTo(const Catalogue_folder& folder, std::ostream* out) {
  *out << '"' << folder.path << '"' << (folder.failure ? " (" + *folder.failure + ")" : "") << " {";
  for (const auto& entry : folder.entries) {
    *out << ' ';
    PrintTo(entry, out);
    *out << ';';
  }
  *out << " }";
}

}  // namespace sorvane::testing
