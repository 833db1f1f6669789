// One entry's line: the only place where entry lines are made.
#include "listing/entry_texts.h"
#include "listing/listing_engine.h"

namespace sorvane {

void Listing_engine::Pour_ce_fichier(const TListing_options& options,
                                     Listing_destination& destination, std::string_view dir,
                                     const Search_entry_view& entry) {
  if (destination.Kind() == TOutput_kind::String_list) {
    Add_string_list_line(options, destination, dir, entry);
  } else {
    Write_file_line(options, destination, dir, entry);
  }
}

std::optional<std::string> Listing_engine::Duration_probe(std::string_view dir,
                                                          std::string_view name) {
  // Whatever goes wrong while measuring a track only costs that track its duration.
  try {
    const auto length = services_.tracks.Length_ms(Joined_path(dir, name));
    if (!length) return std::nullopt;
    return Duree_en_texte(*length);
  } catch (...) {
    return std::nullopt;
  }
}

void Listing_engine::Add_string_list_line(const TListing_options& options,
                                          Listing_destination& destination, std::string_view dir,
                                          const Search_entry_view& entry) {
  std::string& line = line_;
  line.clear();
  destination.Append_field(line, entry.name);
  if (options.With_duration) {
    if (!Est_un_morceau(entry.name)) return;
    line += ' ';
    line += Duration_probe(dir, entry.name).value_or("");
  } else {
    if (options.With_date) {
      line += " Avec une date ";
      date_text_.Append(line, entry.last_write, services_.date_settings);
    }
    if (options.With_size) {
      total_size_.Add(entry.size);
      // After a date the word is in lower case.
      line += options.With_date ? " taille=" : " Taille=";
      Append_size_text(line, entry.size);
      line += " Octet(s)";
    }
  }
  destination.Write_line(line);
}

void Listing_engine::Write_file_line(const TListing_options& options,
                                     Listing_destination& destination, std::string_view dir,
                                     const Search_entry_view& entry) {
  std::optional<std::string> duration;
  if (options.With_duration && Est_un_morceau(entry.name)) {
    // A track that cannot be measured gets no line in a listing file.
    duration = Duration_probe(dir, entry.name);
    if (!duration) return;
  }
  const bool html = destination.Kind() == TOutput_kind::Html_file;
  // A text listing with durations indents its tracks and keeps its other entries flush left,
  // whatever the order box; an HTML listing follows the order box alone.
  const bool indented = html
                            ? options.Ordered
                            : (duration.has_value() || (options.Ordered && !options.With_duration));
  std::string& line = line_;
  line.clear();
  if (indented) line += html ? "\t<li>" : "\t";
  destination.Append_field(line, entry.name);
  if (duration) {
    line += ' ';
    line += *duration;
  }
  if (html) line += "<br>";
  destination.Write_line(line);
}

}  // namespace sorvane
