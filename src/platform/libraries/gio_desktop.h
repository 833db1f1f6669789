#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "listing/associations.h"
#include "platform/posix/mount_table.h"

namespace sorvane {

// A desktop entry's Exec line in the form that the offer to open completes: its first file or
// URL field code (%f %F %u %U) becomes "%1", "%%" a per cent sign, and the codes that name no
// file (%i %c %k and the deprecated %d %D %n %N %v %m) are dropped, as the desktop entry rules
// drop them. Anything else stays as written.
std::string Command_line_of_exec(std::string_view exec);

// Everything Sorvane asks of the desktop through GIO: file associations and the mount table.

// The desktop's file associations through GIO: an extension's MIME type from the shared MIME
// database, and the command line of the default application that mimeapps.list and the
// .desktop files give that type, with the application's name in the user's language. The
// desktop knows no edit command, only the open one.
class Gio_association_registry final : public Association_registry {
 public:
  std::optional<std::string> File_type_of_extension(std::string_view extension) override;
  std::optional<File_type_commands> Commands_of_file_type(std::string_view file_type) override;
};

// The running system's mount table as GIO reads it, each mount with GIO's own judgement: its
// "system internal" flag and whether a file manager should show it
// (g_unix_mount_guess_should_display).
class Gio_mount_table final : public Mount_table_source {
 public:
  std::vector<Mount_entry> Read() override;
};

}  // namespace sorvane
