#include "listing/listing_destination.h"

#include <utility>

namespace sorvane {

namespace {

bool Is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool Needs_html_escape(char c) {
  return c == '&' || c == '<' || c == '>' || c == '"';
}

// &, <, > and " become HTML entities, so that no name can add markup; control characters "?".
void Append_html_escaped(std::string& out, std::string_view text) {
  // Names seldom hold anything to escape: copy the runs between such characters at once.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!Needs_html_escape(c) && !Is_control(c)) continue;
    out.append(text.substr(run, i - run));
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
        out += '?';
    }
    run = i + 1;
  }
  out.append(text.substr(run));
}

}  // namespace

void Append_without_control_characters(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.append(text);
  for (std::size_t i = start; i < out.size(); ++i) {
    if (Is_control(out[i])) out[i] = '?';
  }
}

Listing_file_destination::Listing_file_destination(Output_kind kind,
                                                   std::unique_ptr<Listing_file> file)
    : kind_(kind), file_(std::move(file)), byte_order_mark_due_(kind == Output_kind::Html_file) {}

void Listing_file_destination::Write_line(std::string_view line) {
  if (!byte_order_mark_due_) {
    file_->Write_line(line);
    return;
  }
  std::string first_line = "\xEF\xBB\xBF";
  first_line.append(line);
  file_->Write_line(first_line);
  byte_order_mark_due_ = false;
}

void Listing_file_destination::Append_field(std::string& line, std::string_view text) const {
  if (kind_ == Output_kind::Html_file) {
    Append_html_escaped(line, text);
  } else {
    Append_without_control_characters(line, text);
  }
}

void Listing_lines_destination::Append_field(std::string& line, std::string_view text) const {
  Append_without_control_characters(line, text);
}

}  // namespace sorvane
