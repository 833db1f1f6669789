#include "platform/windows/error_codes.h"

#include <windows.h>

namespace sorvane {

std::optional<int> Table_code_of_system_error(std::uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:       // 2, "Fichier introuvable"
    case ERROR_PATH_NOT_FOUND:       // 3, "Nom de fichier incorrect"
    case ERROR_TOO_MANY_OPEN_FILES:  // 4, "Trop de fichiers ouverts"
    case ERROR_ACCESS_DENIED:        // 5, "Accès au fichier refusé"
      return static_cast<int>(error);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return 101;  // "Disque plein"
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> System_text_of_system_error(std::uint32_t error) {
  namespace texts = System_error_texts;
  // Only the codes that stand for the same condition as an errno with a text share it: Windows
  // numbers mean other things (32 is a sharing violation, not a broken pipe), and a drive that
  // is not ready keeps its "Erreur E/S 21".
  switch (error) {
    case ERROR_INVALID_HANDLE:
      return texts::Bad_descriptor;
    case ERROR_NOT_SAME_DEVICE:
      return texts::Across_file_systems;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return texts::Exists;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:  // a pipe whose reader has gone
      return texts::Broken_pipe;
    case ERROR_BUSY:
      return texts::Busy;
    case ERROR_CANT_RESOLVE_FILENAME:  // a loop of links or too many of them
      return texts::Too_many_links;
    default:
      return std::nullopt;
  }
}

Listing_error Error_of_system_error(std::uint32_t error, std::string path) {
  if (const auto code = Table_code_of_system_error(error)) {
    return Listing_error(*code, Listing_error::Code_source::Report_table, std::move(path));
  }
  if (const auto text = System_text_of_system_error(error)) {
    return Listing_error::With_system_text(static_cast<int>(error), *text, std::move(path));
  }
  return Listing_error(static_cast<int>(error), Listing_error::Code_source::Unnamed_system_error,
                       std::move(path));
}

void Throw_system_error(std::uint32_t error, std::string path) {
  throw Error_of_system_error(error, std::move(path));
}

void Throw_last_error(std::string path) {
  Throw_system_error(::GetLastError(), std::move(path));
}

}  // namespace sorvane
