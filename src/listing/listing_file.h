#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sorvane {

// An open listing file. Every failure throws Listing_error with the mapped code.
//
// A listing replaces the user's earlier file only once it is whole: the lines go to a new file
// beside the destination, and Close puts that file in place of the destination in one step. A
// listing file destroyed without a successful Close leaves no trace: the destination keeps its
// earlier bytes, or stays absent. (Destinations that cannot be replaced that way, such as a
// FIFO, a device or the standard output, are written in place.)
class Listing_file {
 public:
  virtual ~Listing_file() = default;
  // Appends the line and CR LF.
  virtual void Write_line(std::string_view line) = 0;
  // Flushes, closes and puts the file in place; a failure of any of these throws, and the
  // destination is then as it was.
  virtual void Close() = 0;
};

// Creates listing files: an existing file of that name is replaced without a question, once
// the new one is closed.
class Listing_file_creator {
 public:
  virtual ~Listing_file_creator() = default;
  virtual std::unique_ptr<Listing_file> Create(const std::string& path) = 0;
};

}  // namespace sorvane
