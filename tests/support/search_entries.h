#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing/search_result.h"

namespace sorvane::testing {

// The names of a search's entries, in the search's order.
inline std::vector<std::string> Names(const Search_result& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.emplace_back(entry.name);
  return names;
}

// The entry of that name, if the search found it.
inline std::optional<Search_entry_view> Find(const Search_result& entries,
                                             const std::string& name) {
  for (const auto& entry : entries) {
    if (entry.name == name) return entry;
  }
  return std::nullopt;
}

}  // namespace sorvane::testing
