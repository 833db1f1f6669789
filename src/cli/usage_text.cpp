#include "cli/usage_text.h"

namespace sorvane {

std::string Usage_text() {
  return "Usage : sorvane-liste [options] [DOSSIER]\n"
         "Écrit le listing du DOSSIER (par défaut le dossier courant), comme Sorvane.\n"
         "\n"
         "Genre de listing (un seul) :\n"
         "  --texte            un fichier texte (par défaut)\n"
         "  --html             un fichier HTML\n"
         "  --liste            la liste, une ligne par entrée, sur la sortie standard\n"
         "  --sortie FICHIER   le fichier du listing texte ou HTML (obligatoire pour ces\n"
         "                     deux genres) ; « - » l'écrit sur la sortie standard\n"
         "\n"
         "Options :\n"
         "  --masque MASQUE    le masque des caractères jokers (par défaut « *.* »)\n"
         "  --ordonne          une liste ordonnée\n"
         "  --taille           la taille des fichiers (--liste)\n"
         "  --date             la date des fichiers (--liste)\n"
         "  --duree            la durée des morceaux .mp3, .wma et .wav\n"
         "  --sous-dossiers    le listing de chaque sous-dossier du DOSSIER\n"
         "  --help             affiche cette aide\n"
         "  --version          affiche la version\n"
         "\n"
         "Code de sortie : 0 en cas de réussite, 1 quand le listing échoue,\n"
         "2 pour une ligne de commande incorrecte.\n";
}

std::string Version_text() {
  return "sorvane-liste " SORVANE_VERSION "\n";
}

}  // namespace sorvane
