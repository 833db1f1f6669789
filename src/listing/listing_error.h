#pragma once

#include <stdexcept>
#include <string>

namespace sorvane {

// A failing file operation. It carries the system's error code, already mapped onto the codes
// of the default error report's table; the run ends and the window shows the report.
class Listing_error : public std::runtime_error {
 public:
  // Where a code comes from: the report's table, or a system error number that the table does
  // not name. The report shows the latter as "Erreur E/S n" even where n happens to be one of
  // the table's codes (an I/O error numbered 5 is no refused access).
  enum class Code_source { Report_table, Unnamed_system_error };

  explicit Listing_error(int code, Code_source source = Code_source::Report_table);
  int Code() const noexcept { return code_; }
  // The text of the default error report for this failure; what() gives the same text.
  std::string Report_text() const { return what(); }

 private:
  int code_;
};

// The message of the default error report's table for a code ("Disque plein", "Erreur E/S 21").
std::string Error_message(int code);

// Appends a full stop to a message that does not already end in one or in a character of lower
// code (a space, a comma, "!", ")"...), as the default error report does.
std::string With_full_stop(std::string message);

// The text of the default error report for a code: the table's message and its full stop.
std::string Default_error_report_text(int code);

}  // namespace sorvane
