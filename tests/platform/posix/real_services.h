#pragma once

#include <QLocale>
#include <QString>
#include <string>
#include <vector>

#include "listing/listing_services.h"
#include "platform/libraries/qt_regional_settings.h"
#include "platform/posix/exact_track_length.h"
#include "platform/posix/posix_directory_search.h"
#include "platform/posix/posix_listing_file.h"
#include "support/fake_services.h"

namespace sorvane::testing {

// The services the program itself uses to read folders, write files and time tracks, with no
// file associations, so that no run asks to open its file with another program.
struct Real_services {
  Posix_directory_search search;
  Posix_listing_file_creator files;
  // Opening folders from the ones the search holds during a run, as the program's probe does.
  Exact_track_length_probe tracks{Real_system_calls(), search.Folders()};
  No_associations associations;
  No_launcher launcher;

  // The services with the dates of `locale` ("fr_FR", "en_US"), reading folders through
  // `through` when a test puts another search in front of the real one.
  Listing_services Services(const std::string& locale = "fr_FR",
                            Directory_search* through = nullptr) {
    return Listing_services{through != nullptr ? *through : search,
                            files,
                            tracks,
                            associations,
                            launcher,
                            Regional_date_settings_of(QLocale(QString::fromStdString(locale)))};
  }
};

// The listing lines as the golden files hold them: each line followed by a line feed.
inline std::string Joined_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

}  // namespace sorvane::testing
