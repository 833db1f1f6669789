#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "listing/associations.h"

namespace sorvane {

// The file associations of the registry, read as the offer to open reads them: the default
// value of HKEY_CLASSES_ROOT\.ext is the file type; the type's shell\edit\command and
// shell\open\command keys hold its command lines, taken as written (no variable is expanded).
class Registry_association_registry final : public Association_registry {
 public:
  std::optional<std::string> File_type_of_extension(std::string_view extension) override;
  std::optional<File_type_commands> Commands_of_file_type(std::string_view file_type) override;
};

}  // namespace sorvane
