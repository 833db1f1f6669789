/*
 * Builds two small folder trees in a temporary folder, gives the sets of options to list them
 * with, and supplies the text that each listing must equal. The folder filled by a Make function
 * has its path passed to the matching case function, and the listing made for a case then goes to
 * Golden_expected. That function reads the case's golden file, where a marker stands for the
 * changing folder path, and puts the real path back. When an update is asked for, it goes the
 * other way and rewrites the file from the listing.
 */
#include "support/golden_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sorvane::testing {

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not matched
// again: doubling the backslash of "a\b" finds it at 1 and goes on from 3. Resuming at 1 would
// never end.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // An empty `from` matches at every position, so the loop below would never run out of matches.
  if (from.empty()) return text;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Cases of different kinds may share a name, so each kind needs an extension of its own: ".htm"
// and ".html" must stay apart.
const char* Extension_of(Output_kind kind) {
  switch (kind) {
    case Output_kind::Text_file:
      return ".txt";
    case Output_kind::Html_file:
      return ".htm";
    case Output_kind::String_list:
      return ".lines";
    case Output_kind::Csv_file:
      return ".csv";
    case Output_kind::Json_file:
      return ".json";
    case Output_kind::Catalogue_file:
      return ".html";
  }
  return "";
}

// A path as a JSON listing writes it: its backslashes (Windows' separators) doubled.
std::string Json_escaped(std::string text) {
  return Replaced(std::move(text), "\\", "\\\\");
}

// Marks the separators of the deeper paths of a listing made on Linux: after "@DIR@/", each
// "/" up to the end of the path (a line's end, "<", ";" or a double quote) becomes "@/".
std::string With_deeper_separators_marked(std::string text) {
  constexpr std::string_view folder = "@DIR@/";
  for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
    for (auto i = at + folder.size();
         i < text.size() && std::string_view("\r\n<;\"").find(text[i]) == std::string_view::npos;
         ++i) {
      // The index steps past the inserted "@" onto the "/", which the loop then leaves behind;
      // otherwise the same separator would be marked again without end. In "@DIR@/Alpha/inner" the
      // "/" at 11 is marked, which gives "@DIR@/Alpha@/inner".
      if (text[i] == '/') text.replace(i++, 1, "@/");
    }
  }
  return text;
}

// The name and kind of a case must be unique together, or two cases would read and overwrite one
// golden file.
std::filesystem::path Golden_path(const Golden_case& golden) {
  const char* extension = Extension_of(golden.options.Kind);
  return std::filesystem::path(SORVANE_SOURCE_DIR) / "tests" / "golden" / (golden.name + extension);
}

}  // namespace

// Each time is set after its entry is written, because writing moves the last-write time to the
// present.
void Make_golden_folder(Temp_folder& folder) {
  folder.Write_file("Alpha.txt", "alpha\n");
  folder.Set_local_time("Alpha.txt", 2024, 3, 7, 13, 5, 9);
  folder.Write_file("beta é.txt", "bêta, à lire\n");
  folder.Set_local_time("beta é.txt", 2024, 3, 7, 0, 0, 0);
  folder.Write_file("empty.dat");
  folder.Set_local_time("empty.dat", 2023, 12, 31, 23, 59, 59);
  // 187,500 samples at 1000 a second last 187.5 s, that is 3 min 7.5 s.
  folder.Write_file("Morceau.wav", Silent_wav(1000, 187'500));
  folder.Set_local_time("Morceau.wav", 2022, 6, 1, 8, 30, 0);
  folder.Write_file("corrupt.mp3", "this is no MPEG audio at all\n");
  folder.Set_local_time("corrupt.mp3", 2022, 6, 1, 20, 45, 30);
  folder.Write_file(".hidden", "secret");
  folder.Write_file(".profile", "dot");
  folder.Write_file("Sous-dossier/inside.txt", "not listed by a flat run");
  // This must come after inside.txt is written, since making an entry in a folder changes the
  // folder's own last-write time.
  folder.Set_local_time("Sous-dossier", 2021, 1, 1, 12, 0, 0);
}

// Gives 28 cases: 2 kinds by 4 settings of the boxes, 2 record kinds by 2, and 2 locales by 8 for
// the string lists.
std::vector<Golden_case> Golden_cases(const std::string& directory) {
  std::vector<Golden_case> cases;
  const auto make = [&](Output_kind kind) {
    Listing_options options;
    options.Kind = kind;
    options.Directory = directory;
    return options;
  };
  for (const auto kind : {Output_kind::Text_file, Output_kind::Html_file}) {
    for (const bool ordered : {false, true}) {
      for (const bool duration : {false, true}) {
        auto options = make(kind);
        options.Ordered = ordered;
        options.With_duration = duration;
        std::string name =
            std::string("flat") + (ordered ? "-ordered" : "") + (duration ? "-durations" : "");
        cases.push_back({name, options, "fr_FR"});
      }
    }
  }
  // The records: their dates are ISO 8601 in every locale.
  for (const auto kind : {Output_kind::Csv_file, Output_kind::Json_file}) {
    for (const bool all_values : {false, true}) {
      auto options = make(kind);
      // One flag drives all three columns, so the records are listed with none of them or with all
      // of them.
      options.With_size = options.With_date = options.With_duration = all_values;
      cases.push_back({all_values ? "flat-sizes-dates-durations" : "flat", options, "fr_FR"});
    }
  }
  for (const char* locale : {"fr_FR", "en_US"}) {
    for (const bool size : {false, true}) {
      for (const bool date : {false, true}) {
        for (const bool duration : {false, true}) {
          auto options = make(Output_kind::String_list);
          options.With_size = size;
          options.With_date = date;
          options.With_duration = duration;
          // The locale is part of the name because both locales run over the same options and
          // would otherwise share a golden file.
          std::string name = std::string("flat-") + locale + (size ? "-sizes" : "") +
                             (date ? "-dates" : "") + (duration ? "-durations" : "");
          cases.push_back({name, options, locale});
        }
      }
    }
  }
  return cases;
}

// No time is pinned in this folder, so a case that lists dates over it would expect different
// bytes from one run to the next.
void Make_sub_folder_golden_folder(Temp_folder& folder) {
  folder.Write_file("top.txt", "never listed");
  folder.Write_file("Alpha/one.wav", Silent_wav(1000, 62'500));
  folder.Write_file("Alpha/two.txt", "two");
  folder.Write_file("Alpha/.hidden-file", "listed? no: its name begins with a dot");
  folder.Write_file("Alpha/inner.wav/deeper.txt", "never listed");
  folder.Write_file("beta/b.txt", "b");
  // An empty folder has no file to bring it into being, so it is made by itself.
  folder.Make_folder("empty");
  folder.Write_file(".hidden-folder/c.txt", "never listed");
}

std::vector<Golden_case> Sub_folder_golden_cases(const std::string& directory) {
  std::vector<Golden_case> cases;
  const auto make = [&](Output_kind kind, bool ordered, bool duration, std::string mask) {
    Listing_options options;
    options.Kind = kind;
    options.Directory = directory;
    options.Browse_sub_folders = true;
    options.Ordered = ordered;
    options.With_duration = duration;
    options.Mask = std::move(mask);
    return options;
  };
  for (const auto kind : {Output_kind::Text_file, Output_kind::Html_file}) {
    for (const bool ordered : {false, true}) {
      for (const bool duration : {false, true}) {
        std::string name =
            std::string("sub") + (ordered ? "-ordered" : "") + (duration ? "-durations" : "");
        cases.push_back({name, make(kind, ordered, duration, "*.*"), "fr_FR"});
      }
    }
  }
  cases.push_back({"sub", make(Output_kind::String_list, false, false, "*.*"), "fr_FR"});
  cases.push_back({"sub-durations", make(Output_kind::String_list, false, true, "*.*"), "fr_FR"});
  cases.push_back({"sub-tracks", make(Output_kind::Html_file, true, true, "*.wav"), "fr_FR"});
  cases.push_back({"sub-tracks", make(Output_kind::String_list, false, true, "*.wav"), "fr_FR"});
  cases.push_back({"sub-durations", make(Output_kind::Csv_file, false, true, "*.*"), "fr_FR"});
  cases.push_back({"sub-durations", make(Output_kind::Json_file, false, true, "*.*"), "fr_FR"});
  // The whole tree, the selected folder's own files and the deeper folder included.
  const auto whole_tree = [&](Output_kind kind, bool ordered, bool duration, std::string mask) {
    auto options = make(kind, ordered, duration, std::move(mask));
    // `make` has turned on the browsing of sub-folders, so it is turned off here: a case sets just
    // one of the two modes.
    options.Browse_sub_folders = false;
    options.Browse_recursively = true;
    return options;
  };
  for (const auto kind : {Output_kind::Text_file, Output_kind::String_list, Output_kind::Csv_file,
                          Output_kind::Json_file}) {
    cases.push_back({"recursive", whole_tree(kind, false, false, "*.*"), "fr_FR"});
  }
  cases.push_back({"recursive-ordered-durations",
                   whole_tree(Output_kind::Html_file, true, true, "*.*"), "fr_FR"});
  cases.push_back(
      {"recursive-tracks", whole_tree(Output_kind::Json_file, false, true, "*.wav"), "fr_FR"});
  return cases;
}

std::string Golden_expected(const Golden_case& golden, const std::string& directory,
                            const std::string& actual) {
  // The golden files name a sub-folder as "@DIR@/name" and a deeper one as "@DIR@/name@/name";
  // on Windows those read "@DIR@\name" and "@DIR@\name\name".
  std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
  // `directory` must not end with a separator, as one is added below: "/tmp/x/" would be searched
  // for as "/tmp/x//".
  std::string folder = directory;
  if (golden.options.Kind == Output_kind::Json_file) {
    separator = Json_escaped(separator);
    folder = Json_escaped(folder);
  }
  const std::string folder_and_separator = folder + separator;
  const auto path = Golden_path(golden);
  const char* update = std::getenv("SORVANE_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the golden files; with any other value, or none, they are
  // just read.
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << With_deeper_separators_marked(
        Replaced(Replaced(actual, folder_and_separator, "@DIR@/"), folder, "@DIR@"));
    // Returning the listing itself makes a comparison with it succeed during an update.
    return actual;
  }
  // The text returned here names the absent file, so a failed comparison shows which one to make.
  if (!std::filesystem::exists(path)) return "<missing golden file " + Utf8_of_path(path) + ">";
  // The order matters, because "@DIR@/" itself ends in "@/" and begins with "@DIR@": either
  // shorter marker replaced first would break it up. With the folder "/tmp/x",
  // "@DIR@/Alpha@/inner" becomes "/tmp/x/Alpha@/inner", then "/tmp/x/Alpha/inner".
  return Replaced(
      Replaced(Replaced(Read_file(path), "@DIR@/", folder_and_separator), "@DIR@", folder), "@/",
      separator);
}

}  // namespace sorvane::testing
