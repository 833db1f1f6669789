#include "listing/json_destination.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "listing/control_characters.h"
#include "listing/record_values.h"

namespace sorvane {

namespace {

// Appends a text as a JSON string: quoted, with quotes, backslashes and control characters
// escaped, C1 ones (U+0080 to U+009F) too, so that a listing shown on a terminal cannot drive it,
// and stray bytes written as U+FFFD.
void Append_json_string(std::string& out, std::string_view text) {
  static constexpr std::string_view hex = "0123456789abcdef";
  std::string valid;
  Append_valid_utf8(valid, text);
  out += '"';
  for (std::size_t i = 0; i < valid.size();) {
    const char c = valid[i];
    const std::size_t control = Control_character_length(valid, i);
    if (control != 0) {
      // The code point's low byte: the byte itself, or the C1 character's second byte.
      const auto low = static_cast<unsigned char>(valid[i + control - 1]);
      out += "\\u00";
      out += hex[low >> 4];
      out += hex[low & 0xF];
      i += control;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
    ++i;
  }
  out += '"';
}

void Append_key(std::string& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\":";
}

void Append_number_member(std::string& out, std::string_view key,
                          const std::optional<std::int64_t>& value) {
  out += ',';
  Append_key(out, key);
  if (value) {
    Append_decimal(out, *value);
  } else {
    out += "null";
  }
}

}  // namespace

void Append_json_text_member(std::string& out, std::string_view key, std::string_view text) {
  Append_key(out, key);
  Append_json_string(out, text);
  if (Is_valid_utf8(text)) return;
  out += ",\"";
  out += key;
  out += "_octets\":\"";
  Append_base64(out, text);
  out += '"';
}

Json_destination::Json_destination(std::unique_ptr<Listing_file> file, std::string_view directory,
                                   std::string_view mask)
    : file_(std::move(file)) {
  std::string line = "{";
  Append_json_text_member(line, "repertoire", directory);
  line += ',';
  Append_json_text_member(line, "masque", mask);
  line += ",\"dossiers\":[";
  file_->Write_line(line);
}

void Json_destination::Write_held(bool more) {
  if (held_.empty()) return;
  if (more) held_ += ',';
  file_->Write_line(held_);
  held_.clear();
}

void Json_destination::Begin_folder(std::string_view folder, const Listing_error* failure) {
  Write_held(true);
  std::string line = "{";
  Append_json_text_member(line, "dossier", folder);
  if (failure != nullptr) {
    line += ',';
    Append_json_text_member(line, "erreur", failure->what());
  }
  line += ",\"entrees\":[";
  file_->Write_line(line);
}

void Json_destination::Write_entry(const Entry_record& entry) {
  Write_held(true);
  std::string& line = held_;
  // Cleared, then added to: GCC 12 at -O3 takes the assignment of a literal for an overlapping
  // copy (its bug 105651) and would fail the optimised Windows build.
  line.clear();
  line += '{';
  Append_json_text_member(line, "nom", entry.name);
  line += entry.folder ? ",\"type\":\"dossier\"" : ",\"type\":\"fichier\"";
  Append_number_member(line, "taille", entry.size);
  line += ",\"date\":";
  if (entry.last_write) {
    line += '"';
    Append_iso_date_time(line, *entry.last_write, entry.utc_offset_minutes);
    line += '"';
  } else {
    line += "null";
  }
  Append_number_member(line, "duree_ms", entry.duration_ms);
  line += '}';
}

void Json_destination::End_folder() {
  Write_held(false);
  held_ = "]}";
}

void Json_destination::Close() {
  Write_held(false);
  file_->Write_line("]}");
  file_->Close();
}

}  // namespace sorvane
