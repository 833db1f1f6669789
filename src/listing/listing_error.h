#pragma once

#include <stdexcept>
#include <string>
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

  int Code() const noexcept { return code_; }
  // The file or folder that the failure concerns, where it is known; empty otherwise.
  const std::string& Path() const noexcept { return path_; }
  // The text of the default error report for this failure; what() gives the same text.
  std::string Report_text() const { return what(); }
  // The same failure, naming `path` as the one it concerns.
  Listing_error With_path(std::string path) const { return {what(), code_, std::move(path)}; }

 protected:
  Listing_error(std::string text, int code, std::string path);

 private:
  int code_;
  std::string path_;
};

// A sub-folder run that listed every sub-folder it could read, while some could not be read:
// the listing is whole for the others, but the run must not pass as a success. Its text names
// every such folder and why ("Dossiers illisibles : ...").
class Unreadable_folders_error : public Listing_error {
 public:
  explicit Unreadable_folders_error(std::vector<Listing_error> failures);
  // One failure for each folder, in the order of the listing; each names its folder.
  const std::vector<Listing_error>& Failures() const noexcept { return failures_; }

 private:
  std::vector<Listing_error> failures_;
};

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
