#include "ui/help_window_notes.h"

namespace sorvane {

namespace {

constexpr int Note_left = 13;
constexpr int Note_height = 13;

constexpr Help_note Notes[] = {
    {"Label1",
     {Note_left, 8, 528, Note_height},
     "Utilisation : lancer le programme et cliquer sur le dossier à énumérer, vous pouvez aussi "
     "changer le disque racine"},
    {"Label3",
     {Note_left, 32, 357, Note_height},
     "Indiquer un masque de recherche avec des caractères jokers comme *.mp3"},
    {"Label4",
     {Note_left, 56, 564, Note_height},
     "Indiquer si vous voulez créer un fichier texte ou un fichier html et dans ce cas une liste "
     "ordonnée peut aussi être choisie "},
    {"Label2",
     {Note_left, 80, 560, Note_height},
     "Puis cliquer sur le bouton rechercher les fichiers de ce répertoire ou vous indiquerez un "
     "nom de fichier qui va être créé. "},
    {"Label5",
     {Note_left, 104, 609, Note_height},
     "Dans le cas ou vous recherchez des fichier wav, wma ou mp3 la durée du morceau peut être "
     "ajoutée en minutes et en secondes."},
    {"Label6",
     {Note_left, 128, 624, Note_height},
     "La case à cocher Parcourir les sous-dossiers demande de sélectionner un répertoire et "
     "chacun de ces sous-répertoires sera enuméré"},
};

}  // namespace

std::span<const Help_note> Help_window_notes() {
  return Notes;
}

}  // namespace sorvane
