#include "listing/catalogue_page.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "listing/catalogue_page_assets.h"
#include "listing/record_values.h"

namespace sorvane {

namespace {

// The size of the pieces in which the blocks are written, each its own line of the file.
constexpr std::size_t Piece_bytes = 48 * 1024;

// The text of the page's markup: the characters that could begin or end markup or an attribute
// are written as references.
void Append_html_text(std::string& out, std::string_view text) {
  std::string valid;
  Append_valid_utf8(valid, text);
  for (const char c : valid) {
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
      case '\'':
        out += "&#39;";
        break;
      default:
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
  }
}

// A JSON string inside the page: "<" is escaped too, so that no text ends the block.
void Append_json_string(std::string& out, std::string_view text) {
  std::string valid;
  Append_valid_utf8(valid, text);
  static constexpr std::string_view hex = "0123456789abcdef";
  out += '"';
  for (const char c : valid) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F || c == '<') {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The SHA-256 of a part of the page as its security policy names it: base64 of the digest.
std::string Policy_hash(std::string_view hex_digest) {
  std::string digest;
  for (std::size_t at = 0; at + 1 < hex_digest.size(); at += 2) {
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    digest += static_cast<char>(nibble(hex_digest[at]) << 4 | nibble(hex_digest[at + 1]));
  }
  std::string hash = "'sha256-";
  Append_base64(hash, digest);
  hash += '\'';
  return hash;
}

std::string Security_policy() {
  return "default-src 'none'; script-src " + Policy_hash(Catalogue_page_script_sha256) +
         "; style-src " + Policy_hash(Catalogue_page_style_sha256) +
         "; img-src 'none'; connect-src 'none'; base-uri 'none'; form-action 'none'";
}

std::string Description(const Catalogue_tables& tables, const Catalogue_facts& facts) {
  std::string text = "{\"format\":1,\"cree\":\"";
  Append_iso_date_time(text, facts.made_at, facts.made_at_utc_offset_minutes);
  text += "\",\"masque\":";
  Append_json_string(text, facts.mask);
  text += ",\"separateur\":";
  Append_json_string(text, std::string_view(&facts.path_separator, 1));
  text += ",\"dossiers\":";
  Append_decimal(text, static_cast<std::int64_t>(tables.folder_count));
  text += ",\"entrees\":";
  Append_decimal(text, static_cast<std::int64_t>(tables.entry_count));
  text += ",\"colonnes\":[";
  for (const auto& column : tables.columns) {
    if (column.key != tables.columns.front().key) text += ',';
    text += "{\"cle\":";
    Append_json_string(text, column.key);
    text += ",\"titre\":";
    Append_json_string(text, column.header);
    text += ",\"type\":";
    Append_json_string(text, column.type);
    if (column.type == "date") {
      text += ",\"decalages\":[";
      for (std::size_t at = 0; at < column.utc_offsets.size(); ++at) {
        if (at > 0) text += ',';
        if (const auto offset = column.utc_offsets[at]) {
          Append_decimal(text, *offset);
        } else {
          text += "null";
        }
      }
      text += ']';
    }
    text += '}';
  }
  text += "],\"erreurs\":[";
  for (const auto& [index, report] : tables.folder_failures) {
    if (index != tables.folder_failures.front().first) text += ',';
    text += '[';
    Append_decimal(text, static_cast<std::int64_t>(index));
    text += ',';
    Append_json_string(text, report);
    text += ']';
  }
  text += "]}";
  return text;
}

class Page_writer {
 public:
  explicit Page_writer(Listing_file& file) : file_(file) {}

  // A block of texts, each ending in a line feed: written in pieces that end at a text's end,
  // each piece's last line feed given by the file's line end (a browser reads CR LF as one line
  // feed).
  void Text_block(std::string_view id, std::string_view texts) {
    Open_block(id);
    while (!texts.empty()) {
      std::size_t end = texts.find('\n', std::min(Piece_bytes, texts.size() - 1));
      if (end == std::string_view::npos) end = texts.size() - 1;
      file_.Write_line(texts.substr(0, end));
      texts.remove_prefix(end + 1);
    }
    file_.Write_line("</script>");
  }

  // A block of bytes in base64, in lines of whole groups of three bytes.
  void Bytes_block(std::string_view id, std::string_view bytes) {
    Open_block(id);
    std::string line;
    for (std::size_t at = 0; at < bytes.size(); at += Piece_bytes) {
      line.clear();
      Append_base64(line, bytes.substr(at, Piece_bytes));
      file_.Write_line(line);
    }
    file_.Write_line("</script>");
  }

 private:
  void Open_block(std::string_view id) {
    file_.Write_line("<script type=\"application/octet-stream\" id=\"" + Catalogue_block_id(id) +
                     "\">");
  }

  Listing_file& file_;
};

// The template's text up to the next place for the rest, "%NAME%", and that place's name.
struct Template_part {
  std::string_view text;
  std::string_view place;
};

Template_part Next_part(std::string_view& rest) {
  const auto start = rest.find('%');
  if (start == std::string_view::npos) return {std::exchange(rest, {}), {}};
  const auto end = rest.find('%', start + 1);
  Template_part part{rest.substr(0, start), rest.substr(start + 1, end - start - 1)};
  rest.remove_prefix(end + 1);
  return part;
}

}  // namespace

std::string Catalogue_block_id(std::string_view stream) {
  return "catalogue-" + std::string(stream);
}

void Write_catalogue_page(Listing_file& file, const Catalogue_tables& tables,
                          const Catalogue_facts& facts) {
  Page_writer blocks(file);
  std::string line;
  std::string_view rest = Catalogue_page_template;
  while (!rest.empty()) {
    const Template_part part = Next_part(rest);
    line += part.text;
    if (part.place == "POLITIQUE") {
      line += Security_policy();
    } else if (part.place == "TITRE") {
      for (const auto& root : facts.roots) {
        if (&root != &facts.roots.front()) line += ", ";
        Append_html_text(line, root);
      }
    } else if (part.place == "STYLE") {
      line += Catalogue_page_style;
    } else if (part.place == "SCRIPT") {
      line += Catalogue_page_script;
    } else if (part.place == "DONNEES") {
      // The template's lines end in line feeds; the file's own line end closes the last one.
      if (line.ends_with('\n')) line.pop_back();
      file.Write_line(line);
      line.clear();
      file.Write_line("<script type=\"application/json\" id=\"" +
                      std::string(Catalogue_description_id) + "\">" + Description(tables, facts) +
                      "</script>");
      blocks.Text_block("dossiers-noms", tables.folder_names);
      blocks.Bytes_block("dossiers-parents", tables.folder_parent_steps);
      blocks.Bytes_block("dossiers-entrees", tables.folder_entry_counts);
      blocks.Bytes_block("entrees-genres", tables.entry_kind_runs);
      for (const auto& column : tables.columns) {
        const std::string id = "colonne-" + column.key;
        if (column.type == "texte") {
          blocks.Text_block(id, column.packed);
        } else {
          blocks.Bytes_block(id, column.packed);
        }
        if (column.type == "date") blocks.Bytes_block(id + "-decalages", column.packed_offset_runs);
      }
    }
  }
  if (line.ends_with('\n')) line.pop_back();
  file.Write_line(line);
}

}  // namespace sorvane
