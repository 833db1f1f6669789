#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sorvane {

// An open listing file. Every failure throws Listing_error with the mapped code.
class Listing_file {
 public:
  virtual ~Listing_file() = default;
  // Appends the line and CR LF.
  virtual void Write_line(std::string_view line) = 0;
  // Flushes and closes; a failing flush or close throws.
  virtual void Close() = 0;
};

// Creates listing files: an existing file of that name is replaced without a question.
class Listing_file_creator {
 public:
  virtual ~Listing_file_creator() = default;
  virtual std::unique_ptr<Listing_file> Create(const std::string& path) = 0;
};

}  // namespace sorvane
