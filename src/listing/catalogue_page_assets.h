#pragma once

#include <string_view>

namespace sorvane {

// The catalogue page's own files (catalogue_page/), built into the program: the page with its
// places for the rest, its style and its script, and the SHA-256 of each of these two in
// hexadecimal, which the page's security policy names.
extern const std::string_view Catalogue_page_template;
extern const std::string_view Catalogue_page_style;
extern const std::string_view Catalogue_page_script;
extern const std::string_view Catalogue_page_style_sha256;
extern const std::string_view Catalogue_page_script_sha256;

}  // namespace sorvane
