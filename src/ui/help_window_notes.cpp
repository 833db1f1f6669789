/*
 * Keeps the help window's notes and their design rectangles in a constant table, and lays them out
 * at a given density. One pass scales each note, widens it to its measured text and shifts the
 * picture where needed; a second finds the rightmost edge, which decides the window's width. Text
 * widths are matched to notes by position, so they must follow the order of the table.
 */
#include "ui/help_window_notes.h"

#include <algorithm>

#include "ui/dpi_scaling.h"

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

Help_window_layout Lay_out_help_window(int dpi, std::span<const int> text_widths) {
  Help_window_layout layout;
  const int margin = Scaled_to_dpi(Note_left, dpi);
  layout.picture = Scaled_to_dpi(Help_frame.picture, dpi);
  Control_rectangle& picture = layout.picture;
  for (std::size_t index = 0; index < std::size(Notes); ++index) {
    Control_rectangle place = Scaled_to_dpi(Notes[index].rectangle, dpi);
    // Measured widths are already pixels at `dpi`, so they are compared after scaling. A note with
    // no width given keeps its scaled table width.
    if (index < text_widths.size()) place.width = std::max(place.width, text_widths[index]);
    // In unscaled units the picture covers rows 8 to 41: the notes at 8 and 32 share them, the one
    // at 56 does not.
    const bool shares_rows =
        place.top < picture.top + picture.height && picture.top < place.top + place.height;
    // A first note 600 wide ends at 613, so the picture moves from 608 to 626; the maximum keeps
    // the furthest push.
    if (shares_rows) picture.left = std::max(picture.left, place.left + place.width + margin);
    layout.notes.push_back(place);
  }
  int right = picture.left + picture.width;
  for (const Control_rectangle& note : layout.notes)
    right = std::max(right, note.left + note.width);
  const Control_rectangle frame = Scaled_to_dpi(Help_frame.rectangle, dpi);
  // Unscaled, a right edge of 659 keeps the width of 665, while 709 gives 722.
  layout.client_width = right <= frame.width ? frame.width : right + margin;
  layout.client_height = frame.height;
  return layout;
}

}  // namespace sorvane
