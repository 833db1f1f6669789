#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "support/fake_services.h"
#include "support/recording_host.h"

namespace sorvane::testing {

// An engine over made-up services, whose save dialog answers "/out/listing".
class Engine_test : public ::testing::Test {
 protected:
  Recording_host host;
  Fake_services fakes;
  Listing_engine engine{host, fakes.Services()};

  static constexpr const char* listing_path = "/out/listing";

  Listing_options Options(Output_kind kind, std::string directory = "/music") const {
    Listing_options options;
    options.Kind = kind;
    options.Directory = std::move(directory);
    return options;
  }
  void Answer_dialog() { host.file_names.push_back(std::string(listing_path)); }
  const std::string& Listing() { return fakes.files.files[listing_path]; }
  // Runs with the dialog answered and returns the file's bytes.
  std::string Run_to_file(const Listing_options& options) {
    Answer_dialog();
    Run_and_finish(engine, host, options);
    return Listing();
  }
};

// Joins lines with CR LF after each, as a listing file holds them.
inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The bytes of an HTML listing file: the UTF-8 byte order mark, then the lines as Crlf joins them.
inline std::string Html(const std::vector<std::string>& lines) {
  return "\xEF\xBB\xBF" + Crlf(lines);
}

}  // namespace sorvane::testing
