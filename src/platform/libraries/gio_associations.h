#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "listing/associations.h"

namespace sorvane {

// A desktop entry's Exec line in the form that the offer to open completes: its first file or
// URL field code (%f %F %u %U) becomes "%1", "%%" a per cent sign, and the codes that name no
// file (%i %c %k and the deprecated %d %D %n %N %v %m) are dropped, as the desktop entry rules
// drop them. Anything else stays as written.
std::string Command_line_of_exec(std::string_view exec);

// The desktop's file associations through GIO: an extension's MIME type from the shared MIME
// database, and the command line of the default application that mimeapps.list and the
// .desktop files give that type. The desktop knows no edit command, only the open one.
class Gio_association_registry final : public Association_registry {
 public:
  std::optional<std::string> File_type_of_extension(std::string_view extension) override;
  std::optional<File_type_commands> Commands_of_file_type(std::string_view file_type) override;
};

}  // namespace sorvane
