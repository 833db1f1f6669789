#include "listing/listing_destination.h"

#include <utility>

namespace sorvane {

namespace {

// The entity that stands for &, <, > or " in HTML; empty for any other character.
std::string_view Html_entity(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return {};
  }
}

// &, <, > and " become HTML entities, so that no name can add markup; control characters "?".
void Append_html_escaped(std::string& out, std::string_view text) {
  // Names seldom hold anything to escape: copy the runs between such characters at once.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t control = Control_character_length(text, i);
    const std::string_view entity = Html_entity(text[i]);
    if (control == 0 && entity.empty()) {
      ++i;
      continue;
    }
    out.append(text.substr(run, i - run));
    if (control != 0) {
      out += '?';
      i += control;
    } else {
      out += entity;
      ++i;
    }
    run = i;
  }
  out.append(text.substr(run));
}

}  // namespace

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
