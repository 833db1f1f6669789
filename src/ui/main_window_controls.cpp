#include "ui/main_window_controls.h"

#include <array>
#include <stdexcept>

namespace sorvane {
namespace {

using enum Control_role;
using Kind = Control_kind;

constexpr std::array Controls{
    Control_spec{Drive_button,
                 "Button2",
                 Kind::Push_button,
                 {8, 8, 377, 25},
                 "Changer de lecteur",
                 6,
                 0,
                 true},
    Control_spec{
        Folder_tree, "DirectoryOutline1", Kind::Folder_tree, {8, 40, 377, 433}, "", 1, 0, true},
    Control_spec{Mask_label, "Label1", Kind::Label, {8, 488, 44, 13}, "Masque :", -1, 0, true},
    // The mask's typed characters are larger than the window's.
    Control_spec{Mask_box, "Edit1", Kind::Line_edit, {56, 480, 81, 28}, "*.*", 2, 16, true},
    Control_spec{Run_button,
                 "Button1",
                 Kind::Push_button,
                 {152, 480, 137, 25},
                 "Chercher les fichiers...",
                 0,
                 0,
                 true},
    Control_spec{
        Help_button, "SpeedButton2", Kind::Tool_button, {356, 478, 28, 28}, "", -1, 0, true},
    Control_spec{Text_kind,
                 "RadioButton_exporter_as_text",
                 Kind::Radio_button,
                 {16, 520, 121, 17},
                 "Créer un fichier Texte",
                 3,
                 0,
                 true},
    Control_spec{Html_kind,
                 "RadioButton_exporter_as_html",
                 Kind::Radio_button,
                 {16, 544, 121, 17},
                 "Créer un fichier Html",
                 4,
                 0,
                 true},
    Control_spec{String_list_kind,
                 "RadioButton_create_a_string_list",
                 Kind::Radio_button,
                 {16, 568, 113, 17},
                 "Créer une String List",
                 7,
                 0,
                 true},
    Control_spec{Sub_folders_box,
                 "CheckBox_parcourir_les_dossiers",
                 Kind::Check_box,
                 {16, 592, 153, 17},
                 "Parcourir les sous-dossiers",
                 12,
                 0,
                 true},
    Control_spec{Ordered_box,
                 "CheckBox_ordonner",
                 Kind::Check_box,
                 {184, 544, 137, 17},
                 "Dans une liste ordonné",
                 5,
                 0,
                 true},
    Control_spec{File_size_box,
                 "CheckBox_File_size",
                 Kind::Check_box,
                 {184, 568, 145, 17},
                 "Avec la taille des fichiers",
                 8,
                 0,
                 true},
    Control_spec{Time_stamp_box,
                 "CheckBox_Time_stamp",
                 Kind::Check_box,
                 {184, 592, 137, 17},
                 "Avec la date des fichiers",
                 9,
                 0,
                 true},
    Control_spec{Duration_box,
                 "CheckBox_indiquer_la_duree",
                 Kind::Check_box,
                 {184, 616, 185, 17},
                 "Avec la durée des morceaux (MP3)",
                 11,
                 0,
                 true},
    Control_spec{
        Author_label, "Label2", Kind::Label, {16, 616, 91, 13}, "Tessaly Quennard", -1, 0, true},
    Control_spec{Control_role::Progress_bar,
                 "ProgressBar1",
                 Kind::Progress_bar,
                 {16, 640, 369, 17},
                 "",
                 13,
                 0,
                 false},
};

}  // namespace

std::span<const Control_spec> Main_window_controls() {
  return Controls;
}

const Control_spec& Main_window_control(Control_role role) {
  for (const auto& control : Controls) {
    if (control.role == role) return control;
  }
  throw std::logic_error("a control role without its row");
}

}  // namespace sorvane
