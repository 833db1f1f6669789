#include "platform/windows/error_codes.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(Windows_error_codes, AreTheReportTablesOwnOrTextsOfTheirOwn) {
  struct Case {
    DWORD error;
    const char* report;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, "Fichier introuvable."},
      {ERROR_PATH_NOT_FOUND, "Nom de fichier incorrect."},
      {ERROR_TOO_MANY_OPEN_FILES, "Trop de fichiers ouverts."},
      {ERROR_ACCESS_DENIED, "Accès au fichier refusé."},
      {ERROR_DISK_FULL, "Disque plein."},
      {ERROR_HANDLE_DISK_FULL, "Disque plein."},
      {ERROR_INVALID_NAME, "Nom de fichier incorrect."},
      {ERROR_FILENAME_EXCED_RANGE, "Nom de fichier incorrect."},
      {ERROR_DIRECTORY, "Nom de fichier incorrect."},
      {ERROR_WRITE_PROTECT, "Accès au fichier refusé."},
      {ERROR_NOT_READY, "Erreur E/S 21."},
      {ERROR_GEN_FAILURE, "Erreur E/S 31."},
      // The codes that stand for the same condition as an errno with a text share it.
      {ERROR_NO_DATA, "Tube brisé."},
      {ERROR_BROKEN_PIPE, "Tube brisé."},
      {ERROR_PIPE_NOT_CONNECTED, "Tube brisé."},
      {ERROR_INVALID_HANDLE, "Descripteur de fichier incorrect."},
      {ERROR_NOT_SAME_DEVICE, "Opération impossible d'un système de fichiers à un autre."},
      {ERROR_ALREADY_EXISTS, "Le fichier existe déjà."},
      {ERROR_FILE_EXISTS, "Le fichier existe déjà."},
      {ERROR_BUSY, "Périphérique ou ressource occupé."},
      {ERROR_CANT_RESOLVE_FILENAME, "Trop de liens symboliques."},
      // The failures that Windows users meet have texts of their own.
      {ERROR_SHARING_VIOLATION, "Fichier utilisé par un autre programme."},
      {ERROR_LOCK_VIOLATION, "Fichier verrouillé par un autre programme."},
      {ERROR_BAD_NETPATH, "Chemin réseau introuvable."},
      {ERROR_NETNAME_DELETED, "Connexion réseau perdue."},
      {ERROR_IO_DEVICE, "Erreur de lecture du disque."},
      {ERROR_NOT_ENOUGH_MEMORY, "Mémoire insuffisante."},
      {225, "Fichier bloqué par l'antivirus."},
      {ERROR_INVALID_PARAMETER, "Paramètre incorrect."},
      // Windows codes that happen to be numbers of the table's other rows name no such failure.
      {100, "Erreur E/S 100."},
      {101, "Erreur E/S 101."},
      {106, "Erreur E/S 106."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Error_of_system_error(c.error).Report_text(), c.report) << c.error;
  }
  // A text of its own keeps the system's number, so that a script can still tell the failure.
  EXPECT_EQ(Error_of_system_error(ERROR_SHARING_VIOLATION).Code(), ERROR_SHARING_VIOLATION);
}

}  // namespace
}  // namespace sorvane
