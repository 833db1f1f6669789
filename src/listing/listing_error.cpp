#include "listing/listing_error.h"

#include <utility>

namespace sorvane {

namespace {

std::string Text_of(int code, Listing_error::Code_source source) {
  if (source == Listing_error::Code_source::Report_table) return Default_error_report_text(code);
  return With_full_stop("Erreur E/S " + std::to_string(code));
}

std::string Unreadable_folders_text(const std::vector<Listing_error>& failures) {
  std::string text = "Dossiers illisibles : ";
  for (std::size_t i = 0; i < failures.size(); ++i) {
    if (i > 0) text += ", ";
    text += failures[i].Path();
    text += " (";
    text += failures[i].what();
    text += ')';
  }
  return text;
}

}  // namespace

Listing_error::Listing_error(int code, Code_source source, std::string path)
    : std::runtime_error(Text_of(code, source)), code_(code), path_(std::move(path)) {}

Listing_error::Listing_error(std::string text, int code, std::string path)
    : std::runtime_error(text), code_(code), path_(std::move(path)) {}

Listing_error Listing_error::With_text(std::string text) {
  return Listing_error(std::move(text), 0, {});
}

Unreadable_folders_error::Unreadable_folders_error(std::vector<Listing_error> failures)
    : Listing_error(Unreadable_folders_text(failures), failures.empty() ? 0 : failures[0].Code(),
                    {}),
      failures_(std::move(failures)) {}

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
