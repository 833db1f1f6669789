// The help window's and the listing window's tables, without a screen.
#include "ui/help_window_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/listing_window_frame.h"

namespace sorvane::testing {
namespace {

bool Same(const Control_rectangle& a, const Control_rectangle& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(Help_window_notes, AreTheSixNotesExactly) {
  const struct {
    const char* name;
    Control_rectangle rectangle;
    const char* text;
  } notes[] = {
      {"Label1",
       {13, 8, 528, 13},
       "Utilisation : lancer le programme et cliquer sur le dossier à énumérer, vous pouvez aussi "
       "changer le disque racine"},
      {"Label3",
       {13, 32, 357, 13},
       "Indiquer un masque de recherche avec des caractères jokers comme *.mp3"},
      {"Label4",
       {13, 56, 564, 13},
       "Indiquer si vous voulez créer un fichier texte ou un fichier html et dans ce cas une liste "
       "ordonnée peut aussi être choisie "},
      {"Label2",
       {13, 80, 560, 13},
       "Puis cliquer sur le bouton rechercher les fichiers de ce répertoire ou vous indiquerez un "
       "nom de fichier qui va être créé. "},
      {"Label5",
       {13, 104, 609, 13},
       "Dans le cas ou vous recherchez des fichier wav, wma ou mp3 la durée du morceau peut être "
       "ajoutée en minutes et en secondes."},
      {"Label6",
       {13, 128, 624, 13},
       "La case à cocher Parcourir les sous-dossiers demande de sélectionner un répertoire et "
       "chacun de ces sous-répertoires sera enuméré"},
  };
  ASSERT_EQ(Help_window_notes().size(), std::size(notes));
  for (std::size_t i = 0; i < std::size(notes); ++i) {
    const Help_note& note = Help_window_notes()[i];
    SCOPED_TRACE(notes[i].name);
    EXPECT_EQ(note.name, notes[i].name);
    EXPECT_TRUE(Same(note.rectangle, notes[i].rectangle));
    EXPECT_EQ(note.text, notes[i].text);
  }
  EXPECT_EQ(Help_frame.title, "Utilisation de Sorvane");
  EXPECT_TRUE(Same(Help_frame.rectangle, {353, 329, 665, 188}));
  EXPECT_TRUE(Same(Help_frame.picture, {608, 8, 33, 33}));
}

TEST(Listing_window_frame, TheTextAreaKeepsItsMarginsAtEverySize) {
  EXPECT_EQ(Listing_frame.title, "Liste du répertoire sélectionné");
  EXPECT_TRUE(Same(Listing_frame.rectangle, {932, 231, 525, 550}));
  const struct {
    int width;
    int height;
    Control_rectangle text_area;
  } cases[] = {
      {525, 550, {8, 8, 497, 497}},
      {800, 700, {8, 8, 772, 647}},
      {300, 200, {8, 8, 272, 147}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Same(Listing_frame.Text_area_in(c.width, c.height), c.text_area))
        << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace sorvane::testing
