/*
 * Keeps the main window's layout as one constant table, a row for each role, and gives it out
 * whole or one row at a time. A caller that needs every control walks the span; one that needs a
 * single control asks by role and gets a reference into the same table. Nothing here creates a
 * control or changes while the program runs, so the two functions can be called in any order.
 */
#include "ui/main_window_controls.h"

#include <array>
#include <stdexcept>

namespace sorvane {
namespace {

using enum Control_role;
using Kind = Control_kind;

// The array's length is deduced from its rows, so adding a control takes no count to update.
// Rectangles are left, top, width and height: the drive button runs from 8 to 8 + 377 = 385
// across, the right edge that the tree and the progress bar (16 + 369) share. Tab positions do not
// follow the row order: Run_button is the fifth row but holds 0, and no row holds 10, so they are
// not a gapless index.
constexpr std::array Controls{
    Control_row{Drive_button,
                "drive_button",
                Kind::Push_button,
                {8, 8, 377, 25},
                "Changer de lecteur",
                6,
                0,
                true},
    Control_row{Folder_tree, "folder_tree", Kind::Folder_tree, {8, 40, 377, 433}, "", 1, 0, true},
    Control_row{Mask_label, "mask_label", Kind::Label, {8, 488, 44, 13}, "Masque :", -1, 0, true},
    // The mask's typed characters are larger than the window's.
    Control_row{Mask_box, "mask_box", Kind::Line_edit, {56, 480, 81, 28}, "*.*", 2, 16, true},
    Control_row{Run_button,
                "run_button",
                Kind::Push_button,
                {152, 480, 137, 25},
                "Chercher les fichiers...",
                0,
                0,
                true},
    Control_row{Help_button, "help_button", Kind::Tool_button, {356, 478, 28, 28}, "", -1, 0, true},
    Control_row{Text_kind,
                "text_kind_button",
                Kind::Radio_button,
                {16, 520, 121, 17},
                "Créer un fichier Texte",
                3,
                0,
                true},
    Control_row{Html_kind,
                "html_kind_button",
                Kind::Radio_button,
                {16, 544, 121, 17},
                "Créer un fichier Html",
                4,
                0,
                true},
    Control_row{String_list_kind,
                "string_list_kind_button",
                Kind::Radio_button,
                {16, 568, 113, 17},
                "Créer une String List",
                7,
                0,
                true},
    Control_row{Sub_folders_box,
                "sub_folders_box",
                Kind::Check_box,
                {16, 592, 153, 17},
                "Parcourir les sous-dossiers",
                12,
                0,
                true},
    Control_row{Ordered_box,
                "ordered_box",
                Kind::Check_box,
                {184, 544, 137, 17},
                "Dans une liste ordonné",
                5,
                0,
                true},
    Control_row{File_size_box,
                "size_box",
                Kind::Check_box,
                {184, 568, 145, 17},
                "Avec la taille des fichiers",
                8,
                0,
                true},
    Control_row{Time_stamp_box,
                "date_box",
                Kind::Check_box,
                {184, 592, 137, 17},
                "Avec la date des fichiers",
                9,
                0,
                true},
    Control_row{Duration_box,
                "duration_box",
                Kind::Check_box,
                {184, 616, 185, 17},
                "Avec la durée des morceaux (MP3)",
                11,
                0,
                true},
    Control_row{Author_label,
                "author_label",
                Kind::Label,
                {16, 616, 91, 13},
                "Tessaly Quennard",
                -1,
                0,
                true},
    Control_row{Control_role::Progress_bar,
                "progress_bar",
                Kind::Progress_bar,
                {16, 640, 369, 17},
                "",
                13,
                0,
                false},
};

}  // namespace

std::span<const Control_row> Main_window_controls() {
  // The span views static storage, so it stays valid for the whole program.
  return Controls;
}

// Searches the rows in order and returns the first match: a second row with the same role would
// never be found here.
const Control_row& Main_window_control(Control_role role) {
  for (const auto& control : Controls) {
    if (control.role == role) return control;
  }
  // Reached when a role has been added to the enum but not to the table.
  throw std::logic_error("a control role without its row");
}

}  // namespace sorvane
