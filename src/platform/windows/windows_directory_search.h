#pragma once

#include <windows.h>

#include <string_view>

#include "listing/directory_search.h"

namespace sorvane {

// The two find calls the search makes, so that tests can put failing ones in their place.
struct Find_calls {
  HANDLE (*first)(const wchar_t* pattern, WIN32_FIND_DATAW* found);
  BOOL (*next)(HANDLE search, WIN32_FIND_DATAW* found);
};

// The directory search over FindFirstFileExW/FindNextFileW. The system is asked for every
// entry ("folder\*") and Sorvane's own mask rules and name order are applied, as on Linux:
// one order on every file system, and no match on the 8.3 short names that the system's own
// matching would also try. Attributes, 64-bit sizes and times come with the find data, so
// details never fail on their own. "." and ".." come as the system gives them: not at a
// drive's root.
class Windows_directory_search final : public Directory_search {
 public:
  Windows_directory_search();
  explicit Windows_directory_search(Find_calls calls) : calls_(calls) {}

  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override;

 private:
  Find_calls calls_;
};

}  // namespace sorvane
