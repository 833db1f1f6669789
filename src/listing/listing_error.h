#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane {

// A failure that ends a run: a failing file operation, with the system's error code already
// mapped onto the codes of the default error report's table, or a failure of Sorvane's own with
// its text. The run ends and the window shows the report; the command line prints it.
class Listing_error : public std::runtime_error {
 public:
  // Where a code comes from: the report's table, or a system error number that the table does
  // not name. The report shows the latter as "Erreur E/S n" even where n happens to be one of
  // the table's codes (an I/O error numbered 5 is no refused access).
  enum class Code_source { Report_table, Unnamed_system_error };

  explicit Listing_error(int code, Code_source source = Code_source::Report_table,
                         std::string path = {});
  // A failure that no system error stands for, such as a refused mask; its code is 0.
  static Listing_error With_text(std::string text);
  // A system error number that the table does not name, with the system's own text for it
  // (one of System_error_texts below) instead of "Erreur E/S n".
  static Listing_error With_system_text(int code, std::string_view text, std::string path = {});

  int Code() const noexcept { return code_; }
  // The file or folder that the failure concerns, where it is known; empty otherwise.
  const std::string& Path() const noexcept { return path_; }
  // The text of the default error report for this failure; what() gives the same text. It holds
  // no control character: a folder's name in it cannot forge lines or colours.
  std::string Report_text() const { return what(); }
  // The same failure, naming `path` as the one it concerns.
  Listing_error With_path(std::string path) const { return {what(), code_, std::move(path)}; }

 protected:
  Listing_error(std::string text, int code, std::string path);

 private:
  int code_;
  std::string path_;
};

// An entry that a run could not read while it listed the others: a sub-folder, or a track
// whose bytes could not be read. Its failure names it.
struct Unreadable_entry {
  enum class Kind { Folder, File };
  Kind kind;
  Listing_error failure;
};

// A run that listed every entry it could read, while some could not be read: the listing is
// whole for the others, but the run must not pass as a success. Its text names every such
// entry and why ("Dossiers illisibles : ...", "Fichiers illisibles : ...").
class Unreadable_entries_error : public Listing_error {
 public:
  explicit Unreadable_entries_error(std::vector<Unreadable_entry> entries);
  // In the order of the listing.
  const std::vector<Unreadable_entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Unreadable_entry> entries_;
};

// The system's own texts for the failures that the report's table does not name, shared by
// the systems' layers: each maps its own codes for the same condition onto them.
namespace System_error_texts {
inline constexpr std::string_view No_such_device = "Périphérique ou adresse inexistant";
inline constexpr std::string_view Bad_descriptor = "Descripteur de fichier incorrect";
inline constexpr std::string_view Try_again = "Ressource temporairement indisponible";
inline constexpr std::string_view Busy = "Périphérique ou ressource occupé";
inline constexpr std::string_view Exists = "Le fichier existe déjà";
inline constexpr std::string_view Across_file_systems =
    "Opération impossible d'un système de fichiers à un autre";
inline constexpr std::string_view Broken_pipe = "Tube brisé";
inline constexpr std::string_view Too_many_links = "Trop de liens symboliques";
}  // namespace System_error_texts

// A text as a message shows it: each control character (below 0x20, 0x7F, and U+0080 to
// U+009F) becomes "?", as in the listings, so that a folder named with a line feed or a
// terminal's escape cannot forge a line or a colour of the report.
std::string Printable_text(std::string_view text);

// The text a run ends with when memory runs out.
inline constexpr const char* Out_of_memory_text = "Mémoire insuffisante.";

// The message of the default error report's table for a code ("Disque plein", "Erreur E/S 21").
std::string Error_message(int code);

// Appends a full stop to a message that does not already end in one or in a character of lower
// code (a space, a comma, "!", ")"...), as the default error report does.
std::string With_full_stop(std::string message);

// The text of the default error report for a code: the table's message and its full stop.
std::string Default_error_report_text(int code);

}  // namespace sorvane
