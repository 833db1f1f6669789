/*
 * Checks what Parse_arguments makes of a command line: a filled request, or a usage error with its
 * exact French message. Most tests are tables whose rows go through Parsed, which supplies a
 * made-up current folder so that results do not depend on where the tests run. Request sits on top
 * of it and unwraps the answer for command lines that must be accepted. The last test supplies a
 * folder source that throws instead, which shows when the current folder is really asked for.
 */
#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "cli/cli_test_support.h"

namespace sorvane {
namespace {

using testing::Made_up_current_folder;
using testing::Made_up_other_folder;
using testing::Under_made_up_current_folder;

// Parse_arguments takes a function to call, not a folder, so the constant is wrapped in one.
std::string Made_up_current_folder_source() {
  return Made_up_current_folder;
}

// Keeps both outcomes, for the tests that expect a usage error; those that expect success use
// Request.
std::variant<Cli_request, Usage_error> Parsed(const std::vector<std::string>& arguments) {
  return Parse_arguments(arguments, &Made_up_current_folder_source);
}

// A usage error fails the test with its message, then an empty request is returned so that the
// caller's other checks still run. ADD_FAILURE is used because the fatal ASSERT macros cannot
// stand in a function that returns a value.
Cli_request Request(const std::vector<std::string>& arguments) {
  auto parsed = Parsed(arguments);
  if (const auto* error = std::get_if<Usage_error>(&parsed)) {
    ADD_FAILURE() << "usage error: " << error->message;
    return {};
  }
  return std::get<Cli_request>(parsed);
}

TEST(Parse_arguments, DefaultsAreTheWindowsDefaultsOnTheCurrentFolder) {
  // No kind is given, so this is a text listing, and that kind is refused without --sortie.
  const auto request = Request({"--sortie", "catalogue.txt"});
  EXPECT_EQ(request.action, Cli_request::Action::Run_listing);
  const auto& options = request.options;
  EXPECT_EQ(options.Kind, Output_kind::Text_file);
  EXPECT_FALSE(options.Ordered);
  EXPECT_FALSE(options.With_size);
  EXPECT_FALSE(options.With_date);
  EXPECT_FALSE(options.With_duration);
  EXPECT_FALSE(options.Browse_sub_folders);
  EXPECT_EQ(options.Mask, "*.*");
  EXPECT_EQ(options.Directory, Made_up_current_folder);
  EXPECT_EQ(request.listing_file_name, "catalogue.txt");
}

// Each row is compared on all the fields listed in the loop, so an option that also changed a
// neighbouring field would fail here, not just one that missed its own.
TEST(Parse_arguments, EachOptionSetsItsOneField) {
  struct Case {
    std::vector<std::string> arguments;
    Listing_options expected;
  };
  // Builds an expected value from the default options plus what a bare --liste gives, the kind and
  // the current folder; `change` then states only what the row's other arguments add.
  const auto with = [](auto change) {
    Listing_options options;
    options.Kind = Output_kind::String_list;
    options.Directory = Made_up_current_folder;
    change(options);
    return options;
  };
  // Some rows fix finer rules. The word after --masque is its value even when empty or starting
  // with a dash, and the last of two masks wins. A folder is joined to the current one and tidied:
  // "Musique/../Vidéos/" ends as "Vidéos" with no trailing slash. After "--", or as a lone "-", a
  // word with a dash is a folder.
  const Case cases[] = {
      {{"--liste"}, with([](auto&) {})},
      {{"--liste", "--ordonne"}, with([](auto& o) { o.Ordered = true; })},
      {{"--liste", "--taille"}, with([](auto& o) { o.With_size = true; })},
      {{"--liste", "--date"}, with([](auto& o) { o.With_date = true; })},
      {{"--liste", "--duree"}, with([](auto& o) { o.With_duration = true; })},
      {{"--liste", "--sous-dossiers"}, with([](auto& o) { o.Browse_sub_folders = true; })},
      {{"--liste", "--recursif"}, with([](auto& o) { o.Browse_recursively = true; })},
      {{"--liste", "--masque", "*.mp3"}, with([](auto& o) { o.Mask = "*.mp3"; })},
      {{"--liste", "--masque=*.mp3"}, with([](auto& o) { o.Mask = "*.mp3"; })},
      {{"--liste", "--masque", ""}, with([](auto& o) { o.Mask = ""; })},
      {{"--liste", "--masque="}, with([](auto& o) { o.Mask = ""; })},
      {{"--liste", "--masque", "-x*"}, with([](auto& o) { o.Mask = "-x*"; })},
      {{"--liste", "--masque", "a", "--masque", "b"}, with([](auto& o) { o.Mask = "b"; })},
      {{"--liste", "Musique"},
       with([](auto& o) { o.Directory = Under_made_up_current_folder("Musique"); })},
      {{"Musique/../Vidéos/", "--liste"},
       with([](auto& o) { o.Directory = Under_made_up_current_folder("Vidéos"); })},
      {{"--liste", "--", "--drôle"},
       with([](auto& o) { o.Directory = Under_made_up_current_folder("--drôle"); })},
      {{"--liste", "-"}, with([](auto& o) { o.Directory = Under_made_up_current_folder("-"); })},
      {{"--duree", "--liste", "--liste", "--taille", Made_up_other_folder}, with([](auto& o) {
         // Options may come in any order, and --liste given twice is accepted: only two different
         // kinds clash. The other folder replaces the current one instead of being joined to it.
         o.With_duration = true;
         o.With_size = true;
         o.Directory = Made_up_other_folder;
       })},
  };
  for (const auto& c : cases) {
    const auto options = Request(c.arguments).options;
    const auto& e = c.expected;
    // Every row runs the same checks, so the arguments are printed to tell which row failed.
    const std::string where = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(options.Kind, e.Kind) << where;
    EXPECT_EQ(options.Ordered, e.Ordered) << where;
    EXPECT_EQ(options.With_size, e.With_size) << where;
    EXPECT_EQ(options.With_date, e.With_date) << where;
    EXPECT_EQ(options.With_duration, e.With_duration) << where;
    EXPECT_EQ(options.Browse_sub_folders, e.Browse_sub_folders) << where;
    EXPECT_EQ(options.Browse_recursively, e.Browse_recursively) << where;
    EXPECT_EQ(options.Mask, e.Mask) << where;
    EXPECT_EQ(options.Directory, e.Directory) << where;
  }
}

TEST(Parse_arguments, KindOptionsChooseTheKindAndFileKindsTakeTheirFile) {
  struct Case {
    std::vector<std::string> arguments;
    Output_kind kind;
    std::optional<std::string> file_name;
  };
  // --sortie alone means a text file, since text is the default kind. Of two --sortie the last
  // wins, here "y.htm" over "x", even with the kind given between them. "-" is kept as it is, and
  // --liste leaves the name unset.
  const Case cases[] = {
      {{"--texte", "--sortie", "a.txt"}, Output_kind::Text_file, "a.txt"},
      {{"--sortie=a.txt"}, Output_kind::Text_file, "a.txt"},
      {{"--html", "--sortie", "-"}, Output_kind::Html_file, "-"},
      {{"--sortie", "x", "--html", "--sortie", "y.htm"}, Output_kind::Html_file, "y.htm"},
      {{"--liste"}, Output_kind::String_list, std::nullopt},
      {{"--csv", "--sortie", "a.csv"}, Output_kind::Csv_file, "a.csv"},
      {{"--json", "--sortie=-"}, Output_kind::Json_file, "-"},
  };
  for (const auto& c : cases) {
    const auto request = Request(c.arguments);
    EXPECT_EQ(request.options.Kind, c.kind) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(request.listing_file_name, c.file_name) << ::testing::PrintToString(c.arguments);
  }
}

// A catalogue takes in every level of one or several collections, with sizes, dates and, unless
// left out for speed, playing times.
TEST(Parse_arguments, ACatalogueTakesSeveralFoldersAndEveryValue) {
  // The mask comes after both folders, which shows that options and folders may be mixed.
  auto request = Request(
      {"--catalogue", "--sortie", "c.html", "Musique", Made_up_other_folder, "--masque", "*.flac"});
  EXPECT_EQ(request.options.Kind, Output_kind::Catalogue_file);
  EXPECT_EQ(request.options.Directory, Under_made_up_current_folder("Musique"));
  // The first folder goes to Directory and the ones after it to further_roots, so code that needs
  // every root must read both.
  EXPECT_EQ(request.options.Catalogue.further_roots,
            std::vector<std::string>{Made_up_other_folder});
  // None of these four was asked for on the command line: --catalogue turns them on by itself.
  EXPECT_TRUE(request.options.Browse_recursively && request.options.With_size &&
              request.options.With_date && request.options.With_duration);
  EXPECT_EQ(request.options.Mask, "*.flac");
  EXPECT_FALSE(request.quiet);
  // With no folder named, the catalogue falls back to the current folder and has no further roots.
  request = Request({"--catalogue", "--sans-duree", "--silencieux", "--sortie=c.html"});
  EXPECT_FALSE(request.options.With_duration);
  EXPECT_TRUE(request.quiet);
  EXPECT_EQ(request.options.Directory, Made_up_current_folder);
  EXPECT_TRUE(request.options.Catalogue.further_roots.empty());
  // --silencieux is not tied to --catalogue: a CSV listing takes it too.
  EXPECT_TRUE(Request({"--recursif", "--silencieux", "--csv", "--sortie", "a"}).quiet);
}

// Arguments are read from left to right and the first --help or --version ends the reading, so
// "--version --help" shows the version.
TEST(Parse_arguments, HelpAndVersionAnswerAsSoonAsTheyAreRead) {
  struct Case {
    std::vector<std::string> arguments;
    Cli_request::Action action;
  };
  const Case cases[] = {
      {{"--help"}, Cli_request::Action::Show_help},
      {{"--version"}, Cli_request::Action::Show_version},
      // No --sortie needed, and what follows is not read.
      {{"--html", "--help", "--inconnue"}, Cli_request::Action::Show_help},
      {{"--version", "--help"}, Cli_request::Action::Show_version},
      // The short forms of GNU tools.
      {{"-h"}, Cli_request::Action::Show_help},
      {{"--liste", "-V"}, Cli_request::Action::Show_version},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Request(c.arguments).action, c.action) << ::testing::PrintToString(c.arguments);
  }
}

TEST(Parse_arguments, MistakesAreUsageErrorsNamingTheFault) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // The order of reading decides which fault is told: "--inconnue --help" fails because the
  // unknown option comes first. Two kinds are named in the order typed. An empty command line
  // complains about --texte, the default kind. "-hV" is one unknown option, not -h and -V joined.
  const Case cases[] = {
      {{"--liste", "--inconnue"}, "option inconnue : --inconnue"},
      {{"-l"}, "option inconnue : -l"},
      {{"-hV"}, "option inconnue : -hV"},
      {{"--inconnue", "--help"}, "option inconnue : --inconnue"},
      {{"--html", "--liste"}, "un seul genre de listing à la fois : --html ou --liste"},
      {{"--texte", "--html", "--sortie", "a"},
       "un seul genre de listing à la fois : --texte ou --html"},
      {{"--texte"}, "--texte demande --sortie FICHIER (« - » pour la sortie standard)"},
      {{"--html", "Musique"}, "--html demande --sortie FICHIER (« - » pour la sortie standard)"},
      {{}, "--texte demande --sortie FICHIER (« - » pour la sortie standard)"},
      {{"--liste", "--sortie", "a.txt"},
       "--liste écrit sur la sortie standard et ne prend pas --sortie"},
      {{"--liste", "--masque"}, "l'option --masque demande un argument"},
      {{"--html", "--sortie"}, "l'option --sortie demande un argument"},
      {{"--liste", "--taille=oui"}, "l'option --taille ne prend pas d'argument"},
      {{"--liste", "Musique", "Vidéos"}, "un seul DOSSIER à la fois, « Vidéos » est de trop"},
      {{"--csv"}, "--csv demande --sortie FICHIER (« - » pour la sortie standard)"},
      {{"--json", "--csv", "--sortie", "a"},
       "un seul genre de listing à la fois : --json ou --csv"},
      {{"--liste", "--recursif", "--sous-dossiers"},
       "--recursif et --sous-dossiers ne vont pas ensemble : --recursif liste déjà le DOSSIER et "
       "tous ses sous-dossiers"},
      {{"--catalogue", "Musique"},
       "--catalogue demande --sortie FICHIER (« - » pour la sortie standard)"},
      {{"--catalogue", "--sous-dossiers", "--sortie", "a.html"},
       "--catalogue et --sous-dossiers ne vont pas ensemble : le catalogue tient déjà le DOSSIER "
       "et tous ses sous-dossiers"},
      {{"--csv", "--sans-duree", "--sortie", "a.csv"},
       "--sans-duree ne sert qu'avec --catalogue, qui donne les durées"},
      {{"--catalogue", "--sortie", "a.html", "Musique", ""}, "le DOSSIER donné est vide"},
      {{"--liste", "--silencieux=oui"}, "l'option --silencieux ne prend pas d'argument"},
  };
  for (const auto& c : cases) {
    const auto parsed = Parsed(c.arguments);
    // Fatal on purpose: std::get on the next line would throw if the command line had been
    // accepted.
    ASSERT_TRUE(std::holds_alternative<Usage_error>(parsed))
        << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(std::get<Usage_error>(parsed).message, c.message)
        << ::testing::PrintToString(c.arguments);
  }
}

// A current folder that the system cannot give (deleted): only a relative folder asks for it.
std::string Current_folder_deleted() {
  // Throwing makes any call visible to the test, where a returned folder could go unnoticed.
  throw std::runtime_error("the current folder was asked for");
}

// Matters to a user whose current folder is gone: help, version, error messages and listings of an
// absolute folder must still work there.
TEST(Parse_arguments, AsksForTheCurrentFolderOnlyForARelativeFolder) {
  // These rows never need the folder: help and version end the reading, the unknown option is an
  // error, and the last row names a folder that does not depend on the current one.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"--liste", "--version"},
                                                    {"--inconnue"},
                                                    {"--liste", Made_up_other_folder}}) {
    EXPECT_NO_THROW(Parse_arguments(arguments, &Current_folder_deleted))
        << ::testing::PrintToString(arguments);
  }
  // Naming no folder counts as relative too, since the default is the current folder.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--liste"}, {"--liste", "Musique"}}) {
    // The source's exception must reach the caller as it is, not turned into a Usage_error.
    EXPECT_THROW(Parse_arguments(arguments, &Current_folder_deleted), std::runtime_error)
        << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace sorvane
