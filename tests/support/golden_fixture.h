#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_options.h"
#include "support/temp_folder.h"

namespace sorvane::testing {

// The folder behind the golden listings: documents, a hidden file and a dot file, a sub-folder
// with its own file, a WAV track of exactly 187.5 s, a text file posing as an MP3, an empty
// file, names with a space and an accent, and last-write times pinned at midnight and at
// 13:05:09 (local time: the tests pin TZ).
void Make_golden_folder(Temp_folder& folder);

// The golden cases: each names its expected output in tests/golden/.
struct Golden_case {
  std::string name;  // file name in tests/golden/, without its extension
  Listing_options options;
  std::string locale;  // "fr_FR" or "en_US": the regional settings of the dates
};

// Every case: the text and HTML files for each combination of the order and duration boxes,
// and the listing lines for each combination of sizes, dates and durations in both locales.
std::vector<Golden_case> Golden_cases(const std::string& directory);

// The folder behind the golden sub-folder listings: files of its own that a sub-folder run never
// lists, a sub-folder with a 62.5 s track, a hidden file and a deeper folder named like a
// track, a second sub-folder, an empty one and a hidden one.
void Make_sub_folder_golden_folder(Temp_folder& folder);

// The sub-folder cases: text and HTML files with and without order and durations, listing
// lines with and without durations, and a mask that only tracks (and a folder named like one)
// match.
std::vector<Golden_case> Sub_folder_golden_cases(const std::string& directory);

// The expected bytes of a case, with the folder's path put in place of "@DIR@", and the
// system's separator in place of the "/" that follows it and of each "@/" of a deeper path
// ("@DIR@/Alpha@/inner" is "C:\...\Alpha\inner" on Windows). When the environment sets
// SORVANE_UPDATE_GOLDEN=1, `actual` (made on Linux) is written as the new expected output
// (with the path put back as "@DIR@", and "@/" in deeper paths) and returned.
std::string Golden_expected(const Golden_case& golden, const std::string& directory,
                            const std::string& actual);

}  // namespace sorvane::testing
