/*
 * Sorts errno values into three kinds of Listing_error. Error_of_errno tries the report table's
 * codes first, then the system texts, and falls back on the bare number; Throw_errno throws what
 * it builds. Error_code_of_errno gives the number alone, so that callers can compare it with an
 * error's Code().
 */
#include "platform/posix/error_codes.h"

#include <cerrno>
#include <utility>

#include "listing/listing_error.h"

namespace sorvane {

std::optional<int> Table_code_of_errno(int errnum) {
  switch (errnum) {
    case ENOENT:
      return 2;  // "Fichier introuvable"
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
      return 3;  // "Nom de fichier incorrect"
    case EMFILE:
    case ENFILE:
      return 4;  // "Trop de fichiers ouverts"
    case EACCES:
    case EPERM:
    case EROFS:
      return 5;  // "Accès au fichier refusé"
    case ENOSPC:
    case EDQUOT:
      return 101;  // "Disque plein"
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> System_text_of_errno(int errnum) {
  namespace texts = System_error_texts;
  switch (errnum) {
    case ENXIO:
      return texts::No_such_device;
    case EBADF:
      return texts::Bad_descriptor;
    case EAGAIN:
      return texts::Try_again;
    case EBUSY:
      return texts::Busy;
    case EEXIST:
      return texts::Exists;
    case EXDEV:
      return texts::Across_file_systems;
    case EPIPE:
      return texts::Broken_pipe;
    case ELOOP:
      return texts::Too_many_links;
    default:
      return std::nullopt;
  }
}

int Error_code_of_errno(int errnum) {
  // ENOENT gives 2; EPIPE, absent from the table, comes back unchanged.
  return Table_code_of_errno(errnum).value_or(errnum);
}

Listing_error Error_of_errno(int errnum, std::string path) {
  if (const auto code = Table_code_of_errno(errnum)) {
    return Listing_error(*code, Listing_error::Code_source::Report_table, std::move(path));
  }
  if (const auto text = System_text_of_errno(errnum)) {
    return Listing_error::With_system_text(errnum, *text, std::move(path));
  }
  // The source goes with the number because the two ranges overlap: on Linux EIO is 5, which is
  // also the table's code for refused access.
  return Listing_error(errnum, Listing_error::Code_source::Unnamed_system_error, std::move(path));
}

void Throw_errno(int errnum, std::string path) {
  throw Error_of_errno(errnum, std::move(path));
}

}  // namespace sorvane
