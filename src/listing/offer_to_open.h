#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/associations.h"
#include "listing/listing_questions.h"

namespace sorvane {

// Offers a finished listing file for opening with the program that the system associates with
// `extension` (".txt" or ".htm"); true when that program was started. Every failure is silent.
bool Offer_for_opening(Listing_questions& questions, Association_registry& associations,
                       Program_launcher& launcher, std::string_view extension,
                       const std::string& file_name);

}  // namespace sorvane
