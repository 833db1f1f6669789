#include "listing/listing_error.h"

namespace sorvane {

Listing_error::Listing_error(int code, Code_source source)
    : std::runtime_error(source == Code_source::Report_table
                             ? Default_error_report_text(code)
                             : With_full_stop("Erreur E/S " + std::to_string(code))),
      code_(code) {}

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
