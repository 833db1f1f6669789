/*
 * Tests the path from a file extension to a started program: the registry gives the extension's
 * MIME type, then that type's open command, and Offer_for_opening asks the user and launches it.
 * Command_line_of_exec, which turns an Exec line into a command with a %1 placeholder, is also
 * tested alone on plain strings. The other tests rely on the types and applications of
 * Fixture_desktop, which must exist before them. Launches are real: the fixture's script records
 * its arguments and the test reads them back.
 */
#include "platform/libraries/gio_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixture_desktop.h"
#include "listing/offer_to_open.h"
#include "platform/libraries/qt_program_launcher.h"
#include "support/recording_host.h"

namespace sorvane::testing {
namespace {

struct Exec_case {
  std::string exec;
  std::string command_line;
};

// Only the codes themselves are removed, not the spaces around them: "app %f %u %F" becomes "app
// %1" followed by two spaces. A doubled percent sign becomes a single one, while an unknown code
// such as %z, or a lone percent sign at the end, stays as written.
TEST(Command_line_of_exec, WritesTheFirstFileCodeAsPlaceholderAndDropsTheOthers) {
  const std::vector<Exec_case> cases = {
      {"gedit %U", "gedit %1"},
      {"gedit %f", "gedit %1"},
      {"gedit %F", "gedit %1"},
      {"firefox --new-window %u", "firefox --new-window %1"},
      {"\"/opt/my app/run\" --file=%f --x", "\"/opt/my app/run\" --file=%1 --x"},
      {"app %f %u %F", "app %1  "},
      {"app %i %c %k %d %D %n %N %v %m %f", "app          %1"},
      {"app --ratio=100%% %f", "app --ratio=100% %1"},
      {"app %z %", "app %z %"},
      {"app", "app"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exec);
    EXPECT_EQ(Command_line_of_exec(c.exec), c.command_line);
  }
}

struct File_type_case {
  std::string extension;
  std::optional<std::string> file_type;
};

// An extension without a known type, like an empty one, must give nothing rather than some general
// fallback type.
TEST(Gio_association_registry, FileTypeIsTheMimeTypeOfTheExtension) {
  const std::vector<File_type_case> cases = {
      {".txt", "text/plain"},
      {".htm", "text/html"},
      {".sorvane-nothing", "application/x-sorvane-nothing"},
      {".sorvane-unheard-of", std::nullopt},
      {"", std::nullopt},
  };
  Gio_association_registry registry;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(registry.File_type_of_extension(c.extension), c.file_type);
  }
}

TEST(Gio_association_registry, CommandsAreTheDefaultApplicationsOpenCommand) {
  const auto recorder = "\"" + Fixture_desktop::Current().Recorder() + "\"";
  Gio_association_registry registry;

  const auto text = registry.Commands_of_file_type("text/plain");
  ASSERT_TRUE(text.has_value());
  // A default application supplies an open command only; edit is expected to stay empty.
  EXPECT_FALSE(text->edit.has_value());
  ASSERT_TRUE(text->open.has_value());
  EXPECT_EQ(text->open->value, recorder + " %1");

  const auto codes = registry.Commands_of_file_type("text/x-sorvane-codes");
  ASSERT_TRUE(codes.has_value() && codes->open.has_value());
  // The codes %i, %c and %k vanish and leave their spaces, hence the doubled ones. %F is the first
  // file code and becomes %1; the later %u leaves only the space before it.
  EXPECT_EQ(codes->open->value, recorder + "  --name=  100% --all %1 ");

  // No application for the type, or a default application that is not installed.
  EXPECT_EQ(registry.Commands_of_file_type("application/x-sorvane-nothing"), std::nullopt);
  EXPECT_EQ(registry.Commands_of_file_type("application/x-sorvane-gone"), std::nullopt);
}

struct Start_case {
  std::string extension;
  std::string file_name;
  std::vector<std::string> arguments;
};

TEST(Gio_association_registry, OfferStartsTheDefaultApplicationWithTheListingFile) {
  const auto& desktop = Fixture_desktop::Current();
  // Quotes, a doubled space, a backslash and $HOME must all arrive unchanged within one argument,
  // so the name may be neither split nor expanded on its way to the program.
  const std::string odd_name = "/tmp/liste \"du\"  répertoire \\\" $HOME 'x'.txt";
  const std::vector<Start_case> cases = {
      {".txt", "/home/lea/liste.txt", {"/home/lea/liste.txt"}},
      {".txt", odd_name, {odd_name}},
      // The switches after the file code are lost with it.
      {".htm", "/home/lea/ma liste.htm", {"--first", "/home/lea/ma liste.htm"}},
  };
  Gio_association_registry registry;
  Qt_program_launcher launcher;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_name);
    Recording_host host;
    host.answer_yes = true;
    // The cases share one record file. Without this, the wait would find the previous case's
    // arguments and return at once.
    desktop.Forget_recorded_arguments();
    EXPECT_TRUE(Offer_for_opening(host, registry, launcher, c.extension, c.file_name));
    EXPECT_EQ(host.repaints, 1);
    // The program runs on its own after the offer returns, so its arguments have to be waited for.
    // No record in time gives nullopt, which fails the comparison.
    EXPECT_EQ(desktop.Wait_for_recorded_arguments(), c.arguments);
  }
}

// Sets environment variables for the life of a test, and puts them back.
class Environment_override {
 public:
  Environment_override(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      // The old value is copied before setenv, which may invalidate the pointer from getenv.
      // Nullopt records that the variable was unset, so the destructor removes it instead of
      // leaving it empty.
      saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
      ::setenv(name, value, 1);
    }
  }
  ~Environment_override() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The .desktop file has a plain Name and a French one. fr_FR selects "Enregistreur"; de_DE has no
// entry and falls back to "Recorder".
TEST(Gio_association_registry, QuestionNamesTheProgramInTheUsersLanguage) {
  const struct {
    const char* language;
    const char* program;
  } cases[] = {
      {"fr_FR", "Enregistreur"},
      {"de_DE", "Recorder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Declared first, so the language is in force before the registry is made and is put back only
    // after the pass's other objects are gone.
    const Environment_override language{{"LANGUAGE", c.language}};
    Recording_host host;
    Gio_association_registry registry;
    Qt_program_launcher launcher;
    // No yes is set on the host here, so the offer returns false, but the question has still been
    // recorded with the program's name.
    EXPECT_FALSE(Offer_for_opening(host, registry, launcher, ".htm", "/l.htm"));
    EXPECT_EQ(host.questions, std::vector<std::string>{
                                  "Voulez-vous ouvrir ce fichier avec le logiciel associé : \"" +
                                  std::string(c.program) + "\" ?"});
  }
}

}  // namespace
}  // namespace sorvane::testing
