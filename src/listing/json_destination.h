#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "listing/record_destination.h"

namespace sorvane {

// A JSON listing for scripts (RFC 8259, UTF-8, no byte order mark): one object that names the
// listed folder and the mask, and holds an object for each folder listed with its entries:
//
//   {"repertoire":"/home/lea/Musique","masque":"*.*","dossiers":[
//   {"dossier":"/home/lea/Musique/Jazz","entrees":[
//   {"nom":"So What.mp3","type":"fichier","taille":null,"date":null,"duree_ms":562000}
//   ]}
//   ]}
//
// Each entry stands on a line of its own (CR LF, as in every listing file), so that the file is
// written as the run goes and can be read line by line. Values are raw, null where not known or
// not asked for. A folder that could not be read carries "erreur", the report's text. A name,
// folder or mask that is not valid UTF-8 shows its stray bytes as U+FFFD and is given exactly,
// in base64, by a member of the same name ending in "_octets" ("nom_octets"), which only such
// names have.
class Json_destination final : public Record_destination {
 public:
  // Writes the line that opens the listing.
  Json_destination(std::unique_ptr<Listing_file> file, std::string_view directory,
                   std::string_view mask);

  void Begin_folder(std::string_view folder, const Listing_error* failure) override;
  void Write_entry(const Entry_record& entry) override;
  void End_folder() override;
  void Close() override;

 private:
  // Writes the line held back, with the comma that tells another value follows when `more`.
  void Write_held(bool more);

  std::unique_ptr<Listing_file> file_;
  // The last line made, held back until what follows it tells whether it takes a comma.
  std::string held_;
};

// Appends `"key":"text"` with the text escaped, and `,"key_octets":"..."` when the text is not
// valid UTF-8.
void Append_json_text_member(std::string& out, std::string_view key, std::string_view text);

}  // namespace sorvane
