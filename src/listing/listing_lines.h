#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

// Lines of the listing window made only when they are wanted, from the entries of one search,
// so that the lines of a folder of a million entries never stand as text all at once: the
// window makes those in sight, the command line each one as it writes it.
class Listing_lines {
 public:
  virtual ~Listing_lines() = default;

  virtual std::size_t Count() const = 0;
  // Appends the line at `index` to `out`. One object is not to be read by two threads at once.
  virtual void Append_line(std::size_t index, std::string& out) const = 0;
  // The indices of up to `how_many` lines among the longest, for a first guess at how wide the
  // widest is drawn.
  virtual std::vector<std::size_t> Longest_lines(std::size_t how_many) const;
};

// The indices of up to `how_many` of the `count` items with the greatest `length_of`, for the
// lines to measure first.
template <typename Length_of>
std::vector<std::size_t> Longest_of(std::size_t count, std::size_t how_many, Length_of length_of);

// One line given as text, for the headers and the count line among the made ones.
class Single_listing_line final : public Listing_lines {
 public:
  explicit Single_listing_line(std::string line) : line_(std::move(line)) {}
  std::size_t Count() const override { return 1; }
  void Append_line(std::size_t, std::string& out) const override { out += line_; }
  std::vector<std::size_t> Longest_lines(std::size_t) const override { return {0}; }

 private:
  std::string line_;
};

template <typename Length_of>
std::vector<std::size_t> Longest_of(std::size_t count, std::size_t how_many, Length_of length_of) {
  // A small heap of the longest seen so far, the shortest of them on top.
  using Length_and_index = std::pair<std::size_t, std::size_t>;
  std::vector<Length_and_index> longest;
  const auto longer_first = std::greater<Length_and_index>();
  for (std::size_t index = 0; index < count && how_many > 0; ++index) {
    const std::size_t length = length_of(index);
    if (longest.size() == how_many && length <= longest.front().first) continue;
    longest.emplace_back(length, index);
    std::push_heap(longest.begin(), longest.end(), longer_first);
    if (longest.size() > how_many) {
      std::pop_heap(longest.begin(), longest.end(), longer_first);
      longest.pop_back();
    }
  }
  std::vector<std::size_t> indices;
  for (const auto& [length, index] : longest) indices.push_back(index);
  return indices;
}

}  // namespace sorvane
