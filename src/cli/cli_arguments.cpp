/*
 * Turns the argument words into a filled-in request or the first mistake found. Parse walks the
 * words once and hands options to Option, which shares the reading position so that it can take
 * the following word as a value. Conflicts between options are judged in Finished, once everything
 * has been read, so the order of the options on the command line does not matter there. Finished
 * also fills in the defaults and makes the folders absolute.
 */
#include "cli/cli_arguments.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/folder_path.h"
#include "platform/system_services.h"

namespace sorvane {

namespace {

struct Kind_option {
  std::string_view name;
  Output_kind kind;
};

// Read both ways: from the typed word to the kind in Option, and from the kind back to its word
// for messages in Name_of. The size must match the entries, since a shorter list would compile and
// leave an entry with an empty name.
constexpr std::array<Kind_option, 6> Kind_options{{
    {"--texte", Output_kind::Text_file},
    {"--html", Output_kind::Html_file},
    {"--liste", Output_kind::String_list},
    {"--csv", Output_kind::Csv_file},
    {"--json", Output_kind::Json_file},
    {"--catalogue", Output_kind::Catalogue_file},
}};

struct Switch_option {
  std::string_view name;
  // Pointer to the flag that the option turns on, so that one loop in Option serves the whole
  // table.
  bool Listing_options::*field;
};

constexpr std::array<Switch_option, 6> Switch_options{{
    {"--ordonne", &Listing_options::Ordered},
    {"--taille", &Listing_options::With_size},
    {"--date", &Listing_options::With_date},
    {"--duree", &Listing_options::With_duration},
    {"--sous-dossiers", &Listing_options::Browse_sub_folders},
    {"--recursif", &Listing_options::Browse_recursively},
}};

std::string_view Name_of(Output_kind kind) {
  for (const auto& option : Kind_options) {
    if (option.kind == kind) return option.name;
  }
  return {};
}

// An option split at its first "=", so that "--masque=*.mp3" reads like "--masque *.mp3".
struct Option_word {
  std::string_view name;
  std::optional<std::string_view> attached_value;
};

Option_word Split_option(std::string_view word) {
  const auto equals = word.find('=');
  // No "=" gives no value, whereas "--sortie=" gives an empty one. Only the first "=" splits:
  // "--masque=a=b" has the value "a=b".
  if (equals == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

// Reads one command line per object: Parse restarts the position but not the request, kind or
// folders gathered so far.
class Parser {
 public:
  Parser(std::span<const std::string> arguments, Current_folder_source current_folder)
      : arguments_(arguments), current_folder_(current_folder) {}

  std::variant<Cli_request, Usage_error> Parse() {
    bool options_ended = false;
    for (next_ = 0; next_ < arguments_.size();) {
      const std::string_view word = arguments_[next_++];
      if (!options_ended && word == "--") {
        // From here on a word such as "-x" is a folder, and so is a second "--". A lone "-" is a
        // folder even before it.
        options_ended = true;
      } else if (!options_ended && word.size() > 1 && word.starts_with('-')) {
        if (auto answer = Option(word)) return std::move(*answer);
      } else if (word.empty()) {
        // An unset variable in a script: listing the current folder instead would be a guess.
        return Usage_error{"le DOSSIER donné est vide"};
      } else {
        folders_.push_back(word);
      }
    }
    return Finished();
  }

 private:
  using Answer = std::optional<std::variant<Cli_request, Usage_error>>;

  // Reads one option; an answer ends the reading (help, version, or a mistake).
  Answer Option(std::string_view word) {
    const auto [name, attached_value] = Split_option(word);
    if (name == "--help" || name == "-h" || name == "--version" || name == "-V") {
      if (attached_value) return No_value_expected(name);
      const bool help = name == "--help" || name == "-h";
      request_.action = help ? Cli_request::Action::Show_help : Cli_request::Action::Show_version;
      // Finished is skipped, so "--csv --help" shows the help without complaining that --sortie is
      // missing.
      return request_;
    }
    for (const auto& option : Kind_options) {
      if (name != option.name) continue;
      if (attached_value) return No_value_expected(name);
      // Repeating the same kind is accepted; "--csv --html" is refused.
      if (kind_ && *kind_ != option.kind) {
        return Usage_error{"un seul genre de listing à la fois : " + std::string(Name_of(*kind_)) +
                           " ou " + std::string(name)};
      }
      kind_ = option.kind;
      return std::nullopt;
    }
    for (const auto& option : Switch_options) {
      if (name != option.name) continue;
      if (attached_value) return No_value_expected(name);
      request_.options.*option.field = true;
      return std::nullopt;
    }
    // Neither flag is a Listing_options field, so the switch table cannot hold them.
    if (name == "--sans-duree" || name == "--silencieux") {
      if (attached_value) return No_value_expected(name);
      (name == "--sans-duree" ? without_duration_ : request_.quiet) = true;
      return std::nullopt;
    }
    if (name == "--masque" || name == "--sortie") {
      std::optional<std::string_view> value = attached_value;
      // The next word is taken even when it begins with a dash, which lets "--sortie -" name the
      // standard output. Advancing the position keeps Parse from reading that word again as a
      // folder.
      if (!value && next_ < arguments_.size()) value = arguments_[next_++];
      if (!value) return Usage_error{"l'option " + std::string(name) + " demande un argument"};
      if (name == "--masque") {
        // A mask is a pattern of names within the folder: a separator would reach another
        // folder than the one the listing names. "/" separates on Windows too.
        for (const char separator : {'/', System_path_separator()}) {
          if (value->find(separator) != std::string_view::npos) {
            return Usage_error{std::string("Le masque ne doit pas contenir de « ") + separator +
                               " »."};
          }
        }
        request_.options.Mask = *value;
      } else {
        request_.listing_file_name = std::string(*value);
      }
      return std::nullopt;
    }
    return Usage_error{"option inconnue : " + std::string(word)};
  }

  static Usage_error No_value_expected(std::string_view name) {
    return Usage_error{"l'option " + std::string(name) + " ne prend pas d'argument"};
  }

  std::variant<Cli_request, Usage_error> Finished() {
    // With no kind given the listing is a text file, so an empty command line is answered with the
    // message that --texte needs --sortie.
    const Output_kind kind = kind_.value_or(Output_kind::Text_file);
    const bool file_kind = kind != Output_kind::String_list;
    if (file_kind && !request_.listing_file_name) {
      return Usage_error{std::string(Name_of(kind)) +
                         " demande --sortie FICHIER (« - » pour la sortie standard)"};
    }
    if (!file_kind && request_.listing_file_name) {
      return Usage_error{"--liste écrit sur la sortie standard et ne prend pas --sortie"};
    }
    // Which of the two was meant cannot be guessed: one lists the sub-folders only, the other
    // the folder and every level below it.
    if (request_.options.Browse_recursively && request_.options.Browse_sub_folders) {
      return Usage_error{
          "--recursif et --sous-dossiers ne vont pas ensemble : --recursif liste "
          "déjà le DOSSIER et tous ses sous-dossiers"};
    }
    const bool catalogue = kind == Output_kind::Catalogue_file;
    // Several collections go into one catalogue; every other listing is of one folder.
    if (!catalogue && folders_.size() > 1) {
      return Usage_error{"un seul DOSSIER à la fois, « " + std::string(folders_[1]) +
                         " » est de trop"};
    }
    if (catalogue && request_.options.Browse_sub_folders) {
      return Usage_error{
          "--catalogue et --sous-dossiers ne vont pas ensemble : le catalogue tient "
          "déjà le DOSSIER et tous ses sous-dossiers"};
    }
    if (without_duration_ && !catalogue) {
      return Usage_error{"--sans-duree ne sert qu'avec --catalogue, qui donne les durées"};
    }
    // Comes after the conflict checks: were recursion forced earlier, "--catalogue
    // --sous-dossiers" would be blamed on a --recursif that was not typed.
    if (catalogue) {
      // A catalogue holds every level, with sizes, dates and, unless left out, playing times.
      request_.options.Browse_recursively = true;
      request_.options.With_size = true;
      request_.options.With_date = true;
      // Overwrites what --duree set, so --sans-duree wins when both are given.
      request_.options.With_duration = !without_duration_;
    }
    request_.options.Kind = kind;
    if (folders_.empty()) folders_.push_back(".");
    for (const std::string_view folder : folders_) {
      // The current folder is asked for only for a relative folder, so absolute ones still work
      // when the system cannot give it.
      std::string directory =
          Folded_directory(folder, Is_absolute_folder(folder) ? std::string() : current_folder_());
      // An empty Directory means that no folder has been placed yet. For "--catalogue A B", A
      // becomes Directory and B a further root; other kinds were stopped above if they had
      // several.
      if (request_.options.Directory.empty()) {
        request_.options.Directory = std::move(directory);
      } else {
        request_.options.Catalogue.further_roots.push_back(std::move(directory));
      }
    }
    return request_;
  }

  std::span<const std::string> arguments_;
  Current_folder_source current_folder_;
  std::size_t next_ = 0;
  Cli_request request_;
  std::optional<Output_kind> kind_;
  // Views into the caller's arguments, which must outlive the parsing.
  std::vector<std::string_view> folders_;
  bool without_duration_ = false;
};

}  // namespace

std::variant<Cli_request, Usage_error> Parse_arguments(std::span<const std::string> arguments,
                                                       Current_folder_source current_folder) {
  return Parser(arguments, current_folder).Parse();
}

}  // namespace sorvane
