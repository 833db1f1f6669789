#include "listing/listing_destination.h"

#include <utility>

namespace sorvane {

std::string Without_control_characters(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

std::string Html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

Listing_file_destination::Listing_file_destination(TOutput_kind kind,
                                                   std::unique_ptr<Listing_file> file)
    : kind_(kind), file_(std::move(file)) {}

std::string Listing_file_destination::Field(std::string_view text) const {
  std::string safe = Without_control_characters(text);
  return kind_ == TOutput_kind::Html_file ? Html_escaped(safe) : safe;
}

std::string Listing_lines_destination::Field(std::string_view text) const {
  return Without_control_characters(text);
}

}  // namespace sorvane
