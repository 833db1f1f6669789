#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "listing/control_characters.h"
#include "listing/listing_file.h"
#include "listing/listing_host.h"
#include "listing/listing_options.h"

namespace sorvane {

// Where a run delivers its lines: a listing file of one kind, or the listing lines.
class Listing_destination {
 public:
  virtual ~Listing_destination() = default;

  virtual Output_kind Kind() const = 0;
  // A name, folder or mask made safe for a line of this destination: appended to a line being
  // built, so that a run of many entries reuses one buffer, or returned on its own.
  virtual void Append_field(std::string& line, std::string_view text) const = 0;
  std::string Field(std::string_view text) const {
    std::string safe;
    Append_field(safe, text);
    return safe;
  }
  virtual void Write_line(std::string_view line) = 0;
};

// A text or HTML listing file, open for one run.
class Listing_file_destination final : public Listing_destination {
 public:
  Listing_file_destination(Output_kind kind, std::unique_ptr<Listing_file> file);

  Output_kind Kind() const override { return kind_; }
  void Append_field(std::string& line, std::string_view text) const override;
  void Write_line(std::string_view line) override;
  void Close() { file_->Close(); }

 private:
  Output_kind kind_;
  std::unique_ptr<Listing_file> file_;
  // An HTML listing is a bare fragment without a character-set declaration: the UTF-8 byte order
  // mark before its first line is what tells every browser, from disk or over HTTP, how to read
  // its accents.
  bool byte_order_mark_due_;
};

// The listing window's lines.
class Listing_lines_destination final : public Listing_destination {
 public:
  explicit Listing_lines_destination(Listing_host& host) : host_(host) {}

  Output_kind Kind() const override { return Output_kind::String_list; }
  void Append_field(std::string& line, std::string_view text) const override;
  void Write_line(std::string_view line) override { host_.Add_listing_line(line); }

 private:
  Listing_host& host_;
};

}  // namespace sorvane
