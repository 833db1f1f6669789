/*
 * Gives each failure its French report text at construction, so that what() only hands it back. A
 * failure known by its code alone takes its text from the table or the bare number; the factories
 * and the unreadable-entries error pass a ready text to the protected constructor, which replaces
 * its control characters.
 */
#include "listing/listing_error.h"

#include <utility>

#include "listing/control_characters.h"

namespace sorvane {

namespace {

std::string Text_of(int code, Listing_error::Code_source source) {
  if (source == Listing_error::Code_source::Report_table) return Default_error_report_text(code);
  return With_full_stop("Erreur E/S " + std::to_string(code));
}

// The entries of one kind, each with its failure: "/a (Accès au fichier refusé.), /b (...)".
std::string Named_failures(const std::vector<Unreadable_entry>& entries,
                           Unreadable_entry::Kind kind) {
  std::string text;
  for (const auto& entry : entries) {
    if (entry.kind != kind) continue;
    if (!text.empty()) text += ", ";
    // The path goes in raw: the protected Listing_error constructor cleans the joined text as a
    // whole.
    text += entry.failure.Path();
    text += " (";
    text += entry.failure.what();
    text += ')';
  }
  return text;
}

std::string Unreadable_entries_text(const std::vector<Unreadable_entry>& entries) {
  const std::string folders = Named_failures(entries, Unreadable_entry::Kind::Folder);
  const std::string files = Named_failures(entries, Unreadable_entry::Kind::File);
  if (files.empty()) return "Dossiers illisibles : " + folders;
  if (folders.empty()) return "Fichiers illisibles : " + files;
  return "Dossiers illisibles : " + folders + " ; fichiers illisibles : " + files;
}

}  // namespace

Listing_error::Listing_error(int code, Code_source source, std::string path)
    : std::runtime_error(Text_of(code, source)), code_(code), path_(std::move(path)) {}

// Only the text is cleaned. Path() gives the path back as it came, control characters included, so
// that it still names the same file.
Listing_error::Listing_error(std::string text, int code, std::string path)
    : std::runtime_error(Printable_text(text)), code_(code), path_(std::move(path)) {}

Listing_error Listing_error::With_text(std::string text) {
  return Listing_error(std::move(text), 0, {});
}

Listing_error Listing_error::With_system_text(int code, std::string_view text, std::string path) {
  return Listing_error(With_full_stop(std::string(text)), code, std::move(path));
}

// The base is built before entries_, so the text and the first entry's code are read before the
// vector is moved from. An empty vector gives code 0.
Unreadable_entries_error::Unreadable_entries_error(std::vector<Unreadable_entry> entries)
    : Listing_error(Unreadable_entries_text(entries),
                    entries.empty() ? 0 : entries[0].failure.Code(), {}),
      entries_(std::move(entries)) {}

std::string Printable_text(std::string_view text) {
  std::string printable;
  Append_without_control_characters(printable, text);
  return printable;
}

std::string Error_message(int code) {
  switch (code) {
    case 2:
      return "Fichier introuvable";
    case 3:
      return "Nom de fichier incorrect";
    case 4:
      return "Trop de fichiers ouverts";
    case 5:
      return "Accès au fichier refusé";
    case 100:
      return "Lecture au-delà de la fin de fichier";
    case 101:
      return "Disque plein";
    case 106:
      return "Saisie numérique incorrecte";
    default:
      return "Erreur E/S " + std::to_string(code);
  }
}

// The cast matters where char is signed: the last UTF-8 byte of "refusé", 0xA9, would be negative
// there, compare below '.' (0x2E) and leave the message without its full stop.
std::string With_full_stop(std::string message) {
  // The report leaves alone a message that already ends in a full stop or in any character
  // coded below it (space, comma, hyphen, "!", ")"...).
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

std::string Default_error_report_text(int code) {
  return With_full_stop(Error_message(code));
}

}  // namespace sorvane
