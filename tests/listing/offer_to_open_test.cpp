/*
 * Checks how a finished listing is offered for opening. The extension leads to a file type, the
 * file type to its commands, and the chosen command line to a program; then the user is asked, the
 * window repainted and the program started with the listing as an argument. A fake registry, a
 * fake launcher and a recording host note each step, so tests can check the order and also what
 * never happened. The fixture registers .txt and answers yes, which leaves each test to set the
 * command. An offer can end silently before the question, or after it through a refusal or a
 * failed start.
 */
#include "listing/offer_to_open.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/recording_host.h"

namespace sorvane::testing {
namespace {

// File types by extension and commands by file type, as the test sets them.
class Fake_registry : public Association_registry {
 public:
  // std::less<> lets find take the string_view it is given without building a string first.
  std::map<std::string, std::string, std::less<>> file_types;
  std::map<std::string, File_type_commands, std::less<>> commands;
  std::vector<std::string> looked_up_extensions;
  std::vector<std::string> looked_up_file_types;

  std::optional<std::string> File_type_of_extension(std::string_view extension) override {
    // Recorded before the search, so that lookups which find nothing are seen too.
    looked_up_extensions.emplace_back(extension);
    const auto found = file_types.find(extension);
    if (found == file_types.end()) return std::nullopt;
    return found->second;
  }
  std::optional<File_type_commands> Commands_of_file_type(std::string_view file_type) override {
    looked_up_file_types.emplace_back(file_type);
    const auto found = commands.find(file_type);
    if (found == commands.end()) return std::nullopt;
    return found->second;
  }
};

// Knows a few program files and records what it is asked to start, and how many repaints the
// host had done by then.
class Fake_launcher : public Program_launcher {
 public:
  explicit Fake_launcher(const Recording_host& host) : host_(host) {}

  std::set<std::string> programs = {"notepad.exe", "/usr/bin/editor", "/opt/ed/editor",
                                    "/opt/my apps/editor"};
  // When set, the program check accepts any word, so that a test can show another rule stopping
  // the start.
  bool every_word_is_a_program = false;
  bool start_succeeds = true;
  std::vector<std::string> checked;
  std::vector<std::vector<std::string>> started;
  // -1 means nothing was started, as distinct from 0, a start that came before any repaint.
  int repaints_at_start = -1;

  bool Is_program_file(const std::string& word) override {
    // Refused words are recorded as well, which lets a test prove that a command was never even
    // considered.
    checked.push_back(word);
    return every_word_is_a_program || programs.count(word) != 0;
  }
  bool Start_detached(const std::vector<std::string>& arguments) override {
    // The attempt is recorded even if it is set to fail. The arguments arrive already split, with
    // the program first.
    started.push_back(arguments);
    repaints_at_start = host_.repaints;
    return start_succeeds;
  }

 private:
  const Recording_host& host_;
};

Command_key Key(std::string value) {
  return Command_key{std::move(value)};
}
// A key that is present but holds no readable value. It differs from std::nullopt, which means
// there is no such key: an unreadable edit key still blocks the open command.
const Command_key Unreadable_key{};

class Offer_to_open : public ::testing::Test {
 protected:
  // Declared before the launcher, which keeps a reference to it.
  Recording_host host;
  Fake_registry registry;
  Fake_launcher launcher{host};

  void SetUp() override {
    host.answer_yes = true;
    registry.file_types[".txt"] = "text/plain";
  }
  void Set_commands(File_type_commands commands) { registry.commands["text/plain"] = commands; }
  // The first place is the edit command, left absent here because a present one would be used
  // instead of the open command.
  void Set_open_command(std::string command_line) {
    Set_commands({std::nullopt, Key(std::move(command_line))});
  }
  bool Offer(const std::string& file_name = "/home/lea/liste.txt") {
    // The extension is passed on its own and stays .txt whatever the file name is.
    return Offer_for_opening(host, registry, launcher, ".txt", file_name);
  }
  // Nothing was asked and nothing started.
  void Expect_silently_declined(bool launched) {
    // The call to Offer, passed as the argument, has run before these checks. They look at
    // everything recorded so far, so a test that has already asked or started something must clear
    // the host and launcher first.
    EXPECT_FALSE(launched);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.repaints, 0);
    EXPECT_TRUE(launcher.started.empty());
  }
};

// The last field is the expected argument list after the line has been completed and split, quotes
// removed, with the program first.
struct Completion_case {
  std::string command_line;
  std::string file_name;
  std::vector<std::string> started;
};

// Whatever follows "%1" is dropped, in quotes or not, and a line without "%1" gets the name at its
// end. The quotes decide how the name is attached: --file="%1" stays one argument, while --file=%1
// becomes two, "--file=" and the name.
TEST_F(Offer_to_open, CompletesTheCommandLineWithTheFileName) {
  const std::string name = "/home/lea/liste.txt";
  const std::vector<Completion_case> cases = {
      // notepad.exe, two spaces and the quoted name.
      {"notepad.exe %1", name, {"notepad.exe", name}},
      // Inside quotes: the name takes the place of "%1"; what followed it is lost.
      {"\"/opt/ed/editor\" \"%1\" --new-window", name, {"/opt/ed/editor", name}},
      {"/usr/bin/editor --file=\"%1\" --wait", name, {"/usr/bin/editor", "--file=" + name}},
      // No quote just before "%1": a space and the quoted name, even inside a word.
      {"/usr/bin/editor --file=%1", name, {"/usr/bin/editor", "--file=", name}},
      {"\"/opt/my apps/editor\" -n %1 -x", name, {"/opt/my apps/editor", "-n", name}},
      // "/dde" cuts only a line without "%1".
      {"/usr/bin/editor /dde", name, {"/usr/bin/editor", name}},
      {"/usr/bin/editor -a /dde -b", name, {"/usr/bin/editor", "-a", name}},
      {"/usr/bin/editor /dde %1", name, {"/usr/bin/editor", "/dde", name}},
      {"/usr/bin/editor -a", name, {"/usr/bin/editor", "-a", name}},
      {"/usr/bin/editor \"quoted \\\"word\\\"\" %1",
       name,
       {"/usr/bin/editor", "quoted \"word\"", name}},
      // The name reaches the program whole, whatever it holds.
      {"/usr/bin/editor %1",
       "/tmp/a \"b\"  c\\ d\\\\\"",
       {"/usr/bin/editor", "/tmp/a \"b\"  c\\ d\\\\\""}},
      {"/usr/bin/editor \"%1\"", "/tmp/x\" y \"z", {"/usr/bin/editor", "/tmp/x\" y \"z"}},
      {"/usr/bin/editor /dde",
       "/tmp/l'été $HOME\t.txt",
       {"/usr/bin/editor", "/tmp/l'été $HOME\t.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command_line + " with " + c.file_name);
    launcher.started.clear();
    Set_open_command(c.command_line);
    EXPECT_TRUE(Offer(c.file_name));
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], c.started);
  }
}

TEST_F(Offer_to_open, AsksAboutTheProgramThenRepaintsBeforeStarting) {
  // The third value is the program's display name, which the question shows in place of the file
  // type.
  Set_commands({std::nullopt, Key("/usr/bin/editor %1"), "Éditeur de texte"});
  EXPECT_TRUE(Offer());
  EXPECT_EQ(registry.looked_up_extensions, std::vector<std::string>{".txt"});
  EXPECT_EQ(registry.looked_up_file_types, std::vector<std::string>{"text/plain"});
  EXPECT_EQ(host.question_titles, std::vector<std::string>{"Sorvane"});
  EXPECT_EQ(host.questions,
            std::vector<std::string>{"Voulez-vous ouvrir ce fichier avec le logiciel associé : "
                                     "\"Éditeur de texte\" ?"});
  EXPECT_EQ(host.repaints, 1);
  // One repaint in total, and already one at the start: it fell between the answer and the start
  // of the program.
  EXPECT_EQ(launcher.repaints_at_start, 1);
}

TEST_F(Offer_to_open, NamesTheFileTypeWhereTheSystemNamesNoProgram) {
  Set_open_command("/usr/bin/editor %1");
  EXPECT_TRUE(Offer());
  EXPECT_EQ(host.questions,
            std::vector<std::string>{"Voulez-vous ouvrir ce fichier avec le logiciel associé : "
                                     "\"text/plain\" ?"});
}

// The opening is 58 characters in 59 bytes, so 1024 - 58 = 966 characters of the 1005-character
// type are kept. The closing quote and question mark are lost. A cut counted in bytes would keep
// one character less.
TEST_F(Offer_to_open, CutsTheQuestionAfter1024Characters) {
  const std::string start = "Voulez-vous ouvrir ce fichier avec le logiciel associé : \"";
  const std::size_t start_characters = start.size() - 1;  // "é" is two bytes
  const std::string long_type = "text/" + std::string(1000, 'x');
  registry.file_types[".txt"] = long_type;
  registry.commands[long_type] = {std::nullopt, Key("/usr/bin/editor %1")};
  EXPECT_TRUE(Offer());
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], start + long_type.substr(0, 1024 - start_characters));
}

TEST_F(Offer_to_open, AnswerOtherThanYesStartsNothing) {
  host.answer_yes = false;
  Set_open_command("/usr/bin/editor %1");
  EXPECT_FALSE(Offer());
  EXPECT_EQ(host.questions.size(), 1u);
  // The repaint belongs to the start of the program, so a refusal does without it.
  EXPECT_EQ(host.repaints, 0);
  EXPECT_TRUE(launcher.started.empty());
}

TEST_F(Offer_to_open, FailedStartIsSilent) {
  launcher.start_succeeds = false;
  Set_open_command("/usr/bin/editor %1");
  EXPECT_FALSE(Offer());
  EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(Offer_to_open, NoFileTypeOrNoCommandAsksNothing) {
  EXPECT_FALSE(Offer_for_opening(host, registry, launcher, ".htm", "/l.htm"));
  EXPECT_EQ(registry.looked_up_extensions, std::vector<std::string>{".htm"});
  // With no file type for the extension, the search stops before asking for any commands.
  EXPECT_TRUE(registry.looked_up_file_types.empty());
  Expect_silently_declined(false);

  // A file type unknown to the registry, then one with neither an edit nor an open command.
  Expect_silently_declined(Offer());
  Set_commands({});
  Expect_silently_declined(Offer());
  // An open command that is present but unreadable ends the offer just as an absent one does.
  Set_commands({std::nullopt, Unreadable_key});
  Expect_silently_declined(Offer());
}

// The program is judged on the line before it is completed. "/usr/bin/editor%1" is refused
// although completion would put a space before the name and so split off a known program. In the
// fully quoted line the quotes make one word of program and placeholder, which is no program file
// either.
TEST_F(Offer_to_open, CommandThatNamesNoProgramFileAsksNothing) {
  for (const std::string line : {"wordpad.exe %1", "", "   ", "%1", "\"%1\" -x",
                                 "\"/usr/bin/editor %1\"", "/usr/bin/editor%1"}) {
    SCOPED_TRACE(line);
    Set_open_command(line);
    Expect_silently_declined(Offer());
  }
  EXPECT_EQ(launcher.checked.front(), "wordpad.exe");
}

TEST_F(Offer_to_open, PresentEditCommandIsTheOnlyOneUsed) {
  Set_commands({Key("/usr/bin/editor -e %1"), Key("/opt/ed/editor %1")});
  EXPECT_TRUE(Offer("/l.txt"));
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"/usr/bin/editor", "-e", "/l.txt"}));

  // An edit command that cannot be read or names no program ends the offer, however good
  // the open command is.
  launcher.started.clear();
  // The first offer left a question and a repaint behind, which would fail the checks for silence
  // below.
  host.questions.clear();
  host.repaints = 0;
  for (const auto& edit : {Unreadable_key, Key("wordpad.exe %1")}) {
    Set_commands({edit, Key("/opt/ed/editor %1")});
    Expect_silently_declined(Offer());
  }
  // The open command's program was not even checked, in this loop or in the first offer.
  EXPECT_EQ(std::count(launcher.checked.begin(), launcher.checked.end(), "/opt/ed/editor"), 0);
}

// With each word accepted as a program, the check on program files cannot stop these lines. The
// offer has to refuse them because their first word is the placeholder, which would otherwise turn
// the listing itself into the program to run.
TEST_F(Offer_to_open, LineThatBeginsWithThePlaceholderNeverStartsTheListingFile) {
  launcher.every_word_is_a_program = true;
  for (const std::string line : {"%1", "%1 -x", "\"%1\"", "  %1"}) {
    SCOPED_TRACE(line);
    Set_open_command(line);
    EXPECT_FALSE(Offer("/home/lea/liste.txt"));
    EXPECT_TRUE(launcher.started.empty());
  }
}

// Asked and launched are separate because a completed line that is too long is only noticed after
// the question: the user says yes and nothing starts.
struct Buffer_case {
  std::string command_line;
  std::size_t name_length;
  bool asked;
  bool launched;
};

TEST_F(Offer_to_open, EverythingHasToFitIn1024Bytes) {
  // "/usr/bin/editor  \"" before the name and "\"" after it: 19 bytes besides the name.
  const std::string placeholder_line = "/usr/bin/editor %1";
  // The placeholder line is 18 bytes, so this one is 1023, the longest that can be read. One more
  // space makes it 1024, and the offer ends before the question.
  const std::string long_line = placeholder_line + std::string(1023 - 18, ' ');
  // A name of 1004 bytes gives 1004 + 19 = 1023, which fits with one byte to spare; 1005 gives
  // 1024 and fails. The 900 letters after "/dde" are cut away and do not count.
  const std::vector<Buffer_case> cases = {
      {placeholder_line, 1004, true, true},
      {placeholder_line, 1005, true, false},
      {"/usr/bin/editor /dde" + std::string(900, 'x'), 1004, true, true},
      {"/usr/bin/editor /dde" + std::string(900, 'x'), 1005, true, false},
      // What follows "%1" is cut before the completion, but a command line longer than the
      // buffer cannot be read at all.
      {long_line, 1004, true, true},
      {long_line + " ", 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command_line.size());
    SCOPED_TRACE(c.name_length);
    host.questions.clear();
    launcher.started.clear();
    Set_open_command(c.command_line);
    // The slash takes one byte, so the name has exactly name_length bytes.
    const std::string name = "/" + std::string(c.name_length - 1, 'n');
    EXPECT_EQ(Offer(name), c.launched);
    EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(launcher.started.size(), c.launched ? 1u : 0u);
  }
}

}  // namespace
}  // namespace sorvane::testing
