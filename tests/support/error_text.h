#pragma once

#include <string>

#include "listing/listing_error.h"

namespace sorvane::testing {

// Runs `action` and returns the report text of the Listing_error it throws, or "no failure".
template <typename Action>
std::string Error_text_of(Action&& action) {
  try {
    action();
  } catch (const Listing_error& error) {
    return error.Report_text();
  }
  return "no failure";
}

// Runs `action` and returns the code of the Listing_error it throws, or 0 when it throws none.
template <typename Action>
int Error_code_of(Action&& action) {
  try {
    action();
  } catch (const Listing_error& error) {
    return error.Code();
  }
  return 0;
}

}  // namespace sorvane::testing
