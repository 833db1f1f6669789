/*
 * Holds the fixed French texts that the command line prints, each built from string literals
 * joined at compile time. Run in sorvane_liste.cpp writes the help to the output descriptor for
 * --help, with status 0, and to the error stream after a usage error, with status 2. The version
 * line goes to the output descriptor only. Neither function reads any state or formats anything,
 * so both can be called before a listing is set up.
 */
#include "cli/usage_text.h"

namespace sorvane {

// The adjacent literals form one string, so each line needs its own "\n": without it, two lines of
// the help run together. Descriptions start after 21 characters, and continuation lines are padded
// with as many spaces to stay aligned. The statuses 0, 1 and 2 in the last paragraph repeat
// Exit_success, Exit_listing_failed and Exit_usage_error from sorvane_liste.h, so a change to one
// must be made in both places.
std::string Usage_text() {
  return "Usage : sorvane-liste [options] [DOSSIER]\n"
         "Écrit le listing du DOSSIER (par défaut le dossier courant) avec les mêmes lignes\n"
         "que Sorvane, sans fenêtre : rien n'est demandé et aucun logiciel n'est lancé.\n"
         "\n"
         "Genre de listing (un seul à la fois) :\n"
         "  --texte            un fichier texte, lignes terminées par CR LF (par défaut)\n"
         "  --html             un fragment HTML, une ligne <br> par entrée\n"
         "  --liste            la liste que montrerait la fenêtre, une ligne par entrée,\n"
         "                     sur la sortie standard\n"
         "  --csv              un tableau CSV pour les tableurs : une ligne par entrée,\n"
         "                     colonnes dossier;nom;type;taille;date;duree_ms\n"
         "  --json             un document JSON pour les scripts : un objet par dossier\n"
         "                     avec ses entrées\n"
         "  --sortie FICHIER   le fichier du listing texte, HTML, CSV ou JSON, remplacé\n"
         "                     s'il existe (obligatoire pour ces genres) ; « - » écrit ses\n"
         "                     octets sur la sortie standard\n"
         "\n"
         "Contenu du listing :\n"
         "  --masque MASQUE    le masque des caractères jokers (par défaut « *.* ») :\n"
         "                     « * » pour tout, « ? » pour un caractère, sans distinction\n"
         "                     de casse ; il ne contient pas de « / »\n"
         "  --ordonne          une liste ordonnée <ol> (--html) ou des lignes en retrait\n"
         "                     (--texte)\n"
         "  --taille           la taille de chaque fichier et le total (--liste) ; la\n"
         "                     taille en octets (--csv, --json)\n"
         "  --date             la date de chaque fichier (--liste) ; la date ISO 8601\n"
         "                     avec son décalage horaire (--csv, --json)\n"
         "  --duree            la durée des morceaux et des films, en minutes et\n"
         "                     secondes (en millisecondes avec --csv et --json) : les\n"
         "                     fichiers dont le nom contient .mp3, .wma ou .wav, ou finit\n"
         "                     par .flac, .ogg, .oga, .opus, .m4a, .m4b, .aac, .mp4, .m4v,\n"
         "                     .mov, .mkv, .mka, .webm, .avi, .aif, .aiff ou .aifc (tout\n"
         "                     en minuscules ou tout en majuscules)\n"
         "  --sous-dossiers    un listing pour chaque sous-dossier du DOSSIER au lieu du\n"
         "                     DOSSIER lui-même\n"
         "  --recursif         le DOSSIER et tous les dossiers en dessous, un en-tête par\n"
         "                     dossier (les liens vers des dossiers ne sont pas suivis) ;\n"
         "                     ne va pas avec --sous-dossiers\n"
         "\n"
         "Autres options :\n"
         "  -h, --help         affiche cette aide et s'arrête\n"
         "  -V, --version      affiche la version et s'arrête\n"
         "  --                 termine les options : le mot suivant est le DOSSIER\n"
         "\n"
         "Une option à argument s'écrit aussi --masque=MASQUE ou --sortie=FICHIER.\n"
         "\n"
         "Un fichier de listing n'est remplacé qu'une fois le nouveau entier.\n"
         "\n"
         "Code de sortie : 0 en cas de réussite, 1 quand le listing échoue ou qu'un\n"
         "dossier n'a pu être lu (le message d'erreur de Sorvane et le chemin concerné\n"
         "sur la sortie d'erreur), 2 pour une ligne de commande incorrecte.\n";
}

std::string Version_text() {
  // SORVANE_VERSION has to be a macro that expands to a string literal, since it is joined to its
  // neighbours by the compiler; a bare number would not compile. The program's name is spelled out
  // here, apart from Program_name in sorvane_liste.cpp.
  return "sorvane-liste " SORVANE_VERSION "\n";
}

}  // namespace sorvane
