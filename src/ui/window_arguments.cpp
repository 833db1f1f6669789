#include "ui/window_arguments.h"

#include <algorithm>
#include <cctype>

#include "listing/listing_error.h"

namespace sorvane {

namespace {

constexpr std::string_view File_scheme = "file://";

int Hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  // Negative for a character that is no hexadecimal digit, which the escape decoding tests for.
  return -1;
}

Window_usage_error Not_a_folder(std::string_view address, std::string_view why) {
  return {"l'adresse « " + std::string(address) + " » " + std::string(why)};
}

}  // namespace

bool Is_file_address(std::string_view word) {
  // The three-iterator std::equal below reads as many characters as the scheme has, so a shorter
  // word must be turned away first.
  if (word.size() < File_scheme.size()) return false;
  return std::equal(File_scheme.begin(), File_scheme.end(), word.begin(),
                    [](char expected, char given) {
                      // Only the given character is lowered, since the scheme constant is already
                      // lower case; the cast keeps bytes above 127 from reaching tolower as
                      // negative values.
                      return expected == std::tolower(static_cast<unsigned char>(given));
                    });
}

std::variant<std::string, Window_usage_error> Path_of_file_address(std::string_view address,
                                                                   Path_style style) {
  // The address must already have passed Is_file_address: the scheme is cut off by length, without
  // being compared again.
  std::string_view rest = address.substr(File_scheme.size());
  // A query or a fragment is no part of a path: "#" and "?" in a name are escaped.
  rest = rest.substr(0, rest.find_first_of("?#"));
  const auto slash = rest.find('/');
  // Without a slash, the position is npos and everything left is the host.
  const std::string_view host = rest.substr(0, slash);
  std::string_view encoded_path = slash == std::string_view::npos ? "" : rest.substr(slash);
  const bool local = host.empty() || host == "localhost";
  if (!local && style == Path_style::Posix) {
    return Not_a_folder(address, "nomme un dossier d'un autre ordinateur");
  }
  if (encoded_path.empty() && local) encoded_path = "/";

  std::string path;
  for (std::size_t i = 0; i < encoded_path.size(); ++i) {
    if (encoded_path[i] != '%') {
      path += encoded_path[i];
      continue;
    }
    // Both digits must lie inside the path: in "/a%4" the "%" is at 2 and the size is 4, so the
    // escape is refused before any read past the end.
    const int high = i + 2 < encoded_path.size() ? Hex_value(encoded_path[i + 1]) : -1;
    const int low = high >= 0 ? Hex_value(encoded_path[i + 2]) : -1;
    if (low < 0) return Not_a_folder(address, "contient un « % » qui n'échappe aucun octet");
    // "%C3" gives 12 * 16 + 3 = 195, one byte of a UTF-8 character; bytes are copied one by one
    // and not checked as UTF-8.
    const char byte = static_cast<char>(high * 16 + low);
    // Checked after decoding, while real separators are still "/", so an escape cannot add a level
    // to the path.
    if (byte == '\0' || byte == '/' || (style == Path_style::Windows && byte == '\\')) {
      return Not_a_folder(address, "contient un caractère qu'aucun nom de dossier ne contient");
    }
    path += byte;
    i += 2;
  }

  if (style == Path_style::Posix) return path;
  std::replace(path.begin(), path.end(), '/', '\\');
  // file:///C:/Musique names C:\Musique; file://serveur/partage names \\serveur\partage.
  if (!local) return "\\\\" + std::string(host) + path;
  // The path still starts with the separator that followed the host, so the drive letter is at 1
  // and its colon, or the "|" some addresses use instead, at 2.
  const bool drive = path.size() >= 3 && path[0] == '\\' &&
                     std::isalpha(static_cast<unsigned char>(path[1])) &&
                     (path[2] == ':' || path[2] == '|');
  if (!drive) return Not_a_folder(address, "ne nomme ni un lecteur ni un partage");
  path.erase(0, 1);
  path[1] = ':';
  // On Windows a bare "C:" means the current folder of that drive, so the separator is added to
  // name its root.
  if (path.size() == 2) path += '\\';
  return path;
}

Window_request Parse_window_arguments(std::span<const std::string> arguments, Path_style style) {
  std::optional<std::string> folder;
  bool options_ended = false;
  for (const std::string& word : arguments) {
    if (!options_ended && word == "--") {
      // Later words are taken as folders even when they start with "-", a second "--" included. A
      // lone "-" is a folder in either case.
      options_ended = true;
    } else if (!options_ended && word.size() > 1 && word.starts_with('-')) {
      if (word == "--help" || word == "-h") return Window_answer{Window_usage_text()};
      if (word == "--version" || word == "-V") return Window_answer{Window_version_text()};
      return Window_usage_error{"option inconnue : " + word};
    } else if (folder) {
      return Window_usage_error{"un seul DOSSIER à la fois, « " + word + " » est de trop"};
    } else if (word.empty()) {
      return Window_usage_error{"le DOSSIER donné est vide"};
    } else if (Is_file_address(word)) {
      auto path = Path_of_file_address(word, style);
      if (auto* error = std::get_if<Window_usage_error>(&path)) return std::move(*error);
      folder = std::move(std::get<std::string>(path));
    } else {
      folder = word;
    }
  }
  // Without a folder word the optional stays empty, and the window starts with no folder named.
  return Window_start{std::move(folder)};
}

std::optional<int> Answer_without_window(const Window_request& request, std::ostream& out,
                                         std::ostream& errors) {
  if (const auto* answer = std::get_if<Window_answer>(&request)) {
    // Flushed before the stream is tested, so that a failed write shows in the status.
    out << answer->text << std::flush;
    return out ? 0 : 1;
  }
  if (const auto* error = std::get_if<Window_usage_error>(&request)) {
    // A control character in a word given must not drive the terminal.
    errors << "sorvane: " << Printable_text(error->message) << '\n' << Window_usage_text();
    return Window_usage_error_status;
  }
  return std::nullopt;
}

std::string Window_usage_text() {
  return "Usage : sorvane [options] [DOSSIER]\n"
         "Ouvre la fenêtre de Sorvane sur le DOSSIER, donné par son chemin ou par son\n"
         "adresse file:// (celle que passent les gestionnaires de fichiers).\n"
         "\n"
         "Options :\n"
         "  -h, --help         affiche cette aide et s'arrête\n"
         "  -V, --version      affiche la version et s'arrête\n"
         "  --                 termine les options : le mot suivant est le DOSSIER\n"
         "\n"
         "Pour écrire un listing sans fenêtre : sorvane-liste --help.\n";
}

std::string Window_version_text() {
  // Literals are joined at compile time, so SORVANE_VERSION must expand to a string literal.
  return "sorvane " SORVANE_VERSION "\n";
}

}  // namespace sorvane
