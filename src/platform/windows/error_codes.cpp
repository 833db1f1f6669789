#include "platform/windows/error_codes.h"

#include <windows.h>

namespace sorvane {

namespace {

// An antivirus that refuses a file, named by Windows' own headers but not by mingw-w64's.
constexpr std::uint32_t Error_virus_infected = 225;
constexpr std::uint32_t Error_virus_deleted = 226;

}  // namespace

std::optional<int> Table_code_of_system_error(std::uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:       // 2, "Fichier introuvable"
    case ERROR_PATH_NOT_FOUND:       // 3, "Nom de fichier incorrect"
    case ERROR_TOO_MANY_OPEN_FILES:  // 4, "Trop de fichiers ouverts"
    case ERROR_ACCESS_DENIED:        // 5, "Accès au fichier refusé"
      return static_cast<int>(error);
    // A name that Windows will not take (a character such as "<" or "|", a name too long, a
    // file where a folder is named): the names that Linux refuses with EINVAL, ENAMETOOLONG or
    // ENOTDIR, which the report calls incorrect too.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return 3;
    // A disk or a medium that is protected against writing, as EROFS.
    case ERROR_WRITE_PROTECT:
      return 5;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return 101;  // "Disque plein"
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> System_text_of_system_error(std::uint32_t error) {
  namespace texts = System_error_texts;
  // The codes that stand for the same condition as an errno with a text share it; Windows
  // numbers mean other things (32 is a sharing violation, not a broken pipe). The failures that
  // Windows users meet and Linux has no errno for get texts of their own, in the same voice. A
  // drive that is not ready keeps its "Erreur E/S 21".
  switch (error) {
    case ERROR_INVALID_HANDLE:
      return texts::Bad_descriptor;
    case ERROR_NOT_SAME_DEVICE:
      return texts::Across_file_systems;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return texts::Exists;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:             // a pipe whose reader has gone
    case ERROR_PIPE_NOT_CONNECTED:  // a pipe whose reader has gone before the first write
      return texts::Broken_pipe;
    case ERROR_BUSY:
      return texts::Busy;
    case ERROR_CANT_RESOLVE_FILENAME:  // a loop of links or too many of them
      return texts::Too_many_links;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "Mémoire insuffisante";
    case ERROR_SHARING_VIOLATION:
      return "Fichier utilisé par un autre programme";
    case ERROR_LOCK_VIOLATION:
      return "Fichier verrouillé par un autre programme";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return "Chemin réseau introuvable";
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
      return "Connexion réseau perdue";
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
      return "Erreur de lecture du disque";
    case ERROR_FILE_CORRUPT:
    case ERROR_DISK_CORRUPT:
      return "Fichier ou disque endommagé";
    case Error_virus_infected:
    case Error_virus_deleted:
      return "Fichier bloqué par l'antivirus";
    case ERROR_CANT_ACCESS_FILE:
      return "Fichier inaccessible";
    case ERROR_INVALID_PARAMETER:
      return "Paramètre incorrect";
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
