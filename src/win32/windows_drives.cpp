/*
 * Splits folders into the root shown by the tree and the path below it, and turns the system's
 * drives into menu items. Both folder functions lower the drive letter in the same way, so that
 * their results match; share names keep their case.
 */
#include "win32/windows_drives.h"

#include "platform/windows/drives.h"

namespace sorvane {

namespace {

bool Is_separator(char c) {
  return c == '\\' || c == '/';
}

// The length of the root at the start of `folder`: "C:\" or "\\server\share"; 0 for none.
std::size_t Root_length(std::string_view folder) {
  if (folder.size() >= 2 && folder[1] == ':') return folder.size() >= 3 ? 3 : 2;
  if (folder.size() >= 2 && Is_separator(folder[0]) && Is_separator(folder[1])) {
    const std::size_t server_end = folder.find_first_of("\\/", 2);
    if (server_end == std::string_view::npos) return folder.size();
    // For "\\srv\data\x" the server ends at 5 and the share at 10, giving "\\srv\data". Without a
    // share, the whole text counts as the root.
    const std::size_t share_end = folder.find_first_of("\\/", server_end + 1);
    return share_end == std::string_view::npos ? folder.size() : share_end;
  }
  return 0;
}

char Lower_case_letter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string Drive_root_of_folder(std::string_view folder) {
  const std::size_t length = Root_length(folder);
  if (length == 0) return std::string(folder);
  std::string root(folder.substr(0, length));
  if (root.size() >= 2 && root[1] == ':') {
    root[0] = Lower_case_letter(root[0]);
    // Cutting to two characters makes "C:", "C:\" and "C:/" all end as "c:\".
    root.resize(2);
    root += '\\';
  }
  return root;
}

std::string With_drive_root_of_tree(std::string_view folder) {
  std::string tree_folder(folder);
  if (tree_folder.size() >= 2 && tree_folder[1] == ':') {
    tree_folder[0] = Lower_case_letter(tree_folder[0]);
    if (tree_folder.size() == 2) tree_folder += '\\';
  }
  return tree_folder;
}

std::vector<Drive_item> Windows_drive_source::Drives() {
  return Drive_menu_items(System_drives());
}

}  // namespace sorvane
