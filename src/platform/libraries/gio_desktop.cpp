/*
 * Asks GIO about file types, default applications and mounts, and copies the answers into plain
 * strings and structs. File_type_of_extension gives the MIME type that Commands_of_file_type
 * takes, which in turn rewrites the application's command line with Command_line_of_exec; Read
 * stands apart. What GIO hands over is held by unique_ptr types with the matching GLib release
 * call, so early returns free it, while strings borrowed from an application or a mount are copied
 * before their owner goes.
 */
#include "platform/libraries/gio_desktop.h"

#include <gio/gio.h>
#include <gio/gunixmounts.h>

#include <memory>

namespace sorvane {
namespace {

struct G_free {
  void operator()(gchar* text) const { g_free(text); }
};
struct G_object_unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using G_text = std::unique_ptr<gchar, G_free>;
using App_info = std::unique_ptr<GAppInfo, G_object_unref>;

// The list and its mount entries both belong to the caller, so both are freed.
struct Mount_list_free {
  void operator()(GList* mounts) const {
    g_list_free_full(
        mounts, [](gpointer mount) { g_unix_mount_free(static_cast<GUnixMountEntry*>(mount)); });
  }
};
using Mount_list = std::unique_ptr<GList, Mount_list_free>;

// GIO may give null for a missing text, which std::string cannot be built from.
std::string Text_or_empty(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

// Turns "view %U %f 100%%" into "view %1  100%": the second file code goes, but the spaces on both
// sides of it stay.
std::string Command_line_of_exec(std::string_view exec) {
  std::string line;
  bool file_placed = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    // A per cent sign that ends the text has no code after it and is kept; the test also keeps the
    // read of the code within bounds.
    if (exec[i] != '%' || i + 1 == exec.size()) {
      line += exec[i];
      continue;
    }
    const char code = exec[++i];
    switch (code) {
      case 'f':
      case 'F':
      case 'u':
      case 'U':
        // The offer hands over a single file; later file codes would only repeat it.
        if (!file_placed) line += "%1";
        file_placed = true;
        break;
      case '%':
        line += '%';
        break;
      case 'i':
      case 'c':
      case 'k':
      case 'd':
      case 'D':
      case 'n':
      case 'N':
      case 'v':
      case 'm':
        break;
      default:
        line += '%';
        line += code;
        break;
    }
  }
  return line;
}

std::optional<std::string> Gio_association_registry::File_type_of_extension(
    std::string_view extension) {
  // The shared MIME database answers for names, so it is asked about a made-up one that ends
  // in the extension, without any data to sniff.
  const std::string made_up_name = "listing" + std::string(extension);
  const G_text content_type(g_content_type_guess(made_up_name.c_str(), nullptr, 0, nullptr));
  // An extension the database does not know gives the unknown type, which counts as no type at
  // all.
  if (!content_type || g_content_type_is_unknown(content_type.get())) return std::nullopt;
  const G_text mime_type(g_content_type_get_mime_type(content_type.get()));
  if (!mime_type) return std::nullopt;
  return std::string(mime_type.get());
}

std::optional<File_type_commands> Gio_association_registry::Commands_of_file_type(
    std::string_view file_type) {
  const std::string mime_type(file_type);
  const G_text content_type(g_content_type_from_mime_type(mime_type.c_str()));
  if (!content_type) return std::nullopt;
  // FALSE also admits applications that take only local paths, not URIs.
  const App_info application(g_app_info_get_default_for_type(content_type.get(), FALSE));
  if (!application) return std::nullopt;

  Command_key open;
  if (const char* exec = g_app_info_get_commandline(application.get())) {
    open.value = Command_line_of_exec(exec);
  }
  File_type_commands commands;
  commands.open = std::move(open);
  // The desktop entry's Name in the user's language, as the desktop's menus show it.
  commands.program_name = Text_or_empty(g_app_info_get_display_name(application.get()));
  return commands;
}

std::vector<Mount_entry> Gio_mount_table::Read() {
  std::vector<Mount_entry> entries;
  // Without a readable mount table GIO gives nothing, and the menu stays empty.
  const Mount_list mounts(g_unix_mounts_get(nullptr));
  for (GList* item = mounts.get(); item != nullptr; item = item->next) {
    auto* mount = static_cast<GUnixMountEntry*>(item->data);
    Mount_entry entry;
    entry.source = Text_or_empty(g_unix_mount_get_device_path(mount));
    entry.mount_point = Text_or_empty(g_unix_mount_get_mount_path(mount));
    entry.fs_type = Text_or_empty(g_unix_mount_get_fs_type(mount));
    // Needs the source, so it must follow the line that sets it.
    entry.removable_device = On_removable_device(entry.source);
    // This flag and the next only record GIO's judgement; internal mounts are listed too.
    entry.system_internal = g_unix_mount_is_system_internal(mount);
    entry.file_manager_shows = g_unix_mount_guess_should_display(mount);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace sorvane
