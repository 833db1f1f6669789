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

}  // namespace sorvane::testing
