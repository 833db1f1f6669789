#include "qt/help_window.h"

#include <QLabel>
#include <QPixmap>

#include "qt/embedded_pictures.h"
#include "qt/screen_placement.h"
#include "qt/window_font.h"

namespace sorvane {

namespace {

struct Note {
  const char* name;
  int left;
  int top;
  int width;
  const char* text;
};

// The texts are Sorvane's own, trailing spaces included.
constexpr Note kNotes[] = {
    {"Label1", 13, 8, 528,
     "Utilisation : lancer le programme et cliquer sur le dossier à énumérer, vous pouvez aussi "
     "changer le disque racine"},
    {"Label3", 13, 32, 357,
     "Indiquer un masque de recherche avec des caractères jokers comme *.mp3"},
    {"Label4", 13, 56, 564,
     "Indiquer si vous voulez créer un fichier texte ou un fichier html et dans ce cas une liste "
     "ordonnée peut aussi être choisie "},
    {"Label2", 13, 80, 560,
     "Puis cliquer sur le bouton rechercher les fichiers de ce répertoire ou vous indiquerez un "
     "nom de fichier qui va être créé. "},
    {"Label5", 13, 104, 609,
     "Dans le cas ou vous recherchez des fichier wav, wma ou mp3 la durée du morceau peut être "
     "ajoutée en minutes et en secondes."},
    {"Label6", 13, 128, 624,
     "La case à cocher Parcourir les sous-dossiers demande de sélectionner un répertoire et "
     "chacun de ces sous-répertoires sera enuméré"},
};

constexpr int kNote_height = 13;

}  // namespace

Help_window::Help_window(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("help_window"));
  setWindowTitle(QStringLiteral("Utilisation de Sorvane"));
  setFont(Window_font());
  setGeometry(353, 329, 665, 188);

  for (const Note& note : kNotes) {
    auto* label = new QLabel(QString::fromUtf8(note.text), this);
    label->setObjectName(QString::fromLatin1(note.name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(note.left, note.top, note.width, kNote_height);
    Widen_to_caption(label);
  }

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("picture"));
  Image1->setGeometry(608, 8, 33, 33);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setScaledContents(false);
  Image1->setPixmap(QPixmap::fromImage(Help_window_picture()));
}

void Help_window::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Keep_on_screen(*this);
}

}  // namespace sorvane
