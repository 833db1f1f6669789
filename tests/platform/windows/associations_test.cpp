/*
 * Checks the Windows side of offering to open a finished listing. The registry turns an extension
 * into a file type and that type into its commands; the launcher then judges the program named
 * there, quotes the arguments and starts it. The registry tests use the real registry and expect
 * the entries of a Wine prefix, apart from one key that a test creates and deletes itself. The
 * offer is run end to end with only the start of the program replaced by a recording.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/offer_to_open.h"
#include "platform/windows/registry_associations.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_program_launcher.h"
#include "support/recording_host.h"

namespace sorvane {
namespace {

// Wine's registry, as every new prefix has it: .txt is a "txtfile" that notepad opens, .htm an
// "htmlfile" that winebrowser opens; neither has an edit command.
TEST(Registry_associations, ReadTheFileTypeAndItsCommandsAsWritten) {
  Registry_association_registry registry;
  EXPECT_EQ(registry.File_type_of_extension(".txt"), "txtfile");
  EXPECT_EQ(registry.File_type_of_extension(".htm"), "htmlfile");
  // An unknown extension gives no value at all, which differs from an empty type name.
  EXPECT_EQ(registry.File_type_of_extension(".sorvane-inconnue"), std::nullopt);

  const auto text = registry.Commands_of_file_type("txtfile");
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->edit);
  ASSERT_TRUE(text->open);
  // The quotes and the "%1" come back untouched; the file name takes the place of "%1" only when
  // the offer is made.
  EXPECT_EQ(text->open->value, "\"C:\\windows\\system32\\notepad.exe\" \"%1\"");
  const auto html = registry.Commands_of_file_type("htmlfile");
  ASSERT_TRUE(html && html->open);
  EXPECT_EQ(html->open->value, "\"C:\\windows\\system32\\winebrowser.exe\" \"%1\"");
  EXPECT_EQ(registry.Commands_of_file_type("sorvane-type-inconnu"), std::nullopt);
}

// A file type of the test's own, its open command written as Windows writes notepad's: an
// expandable value whose variables are filled in when read.
TEST(Registry_associations, FillInTheVariablesOfAnExpandableCommand) {
  const std::wstring type = L"sorvane-test-type";
  HKEY command = nullptr;
  // Creates the missing keys along the path as well, which is why the cleanup deletes the whole
  // tree under the type and not just this key.
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, (type + L"\\shell\\open\\command").c_str(), 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &command, nullptr),
            ERROR_SUCCESS);
  const std::wstring value = L"%SystemRoot%\\system32\\NOTEPAD.EXE %1";
  // The size is in bytes and includes the terminating null: 36 characters plus one, at two bytes
  // each, make 74. The result is kept and not asserted here, because a failed ASSERT leaves the
  // test at once and would skip the cleanup below.
  const LONG written = ::RegSetValueExW(command, nullptr, 0, REG_EXPAND_SZ,
                                        reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(command);

  // The commands are read before the key is deleted, and the checks wait until it is gone.
  const auto commands = Registry_association_registry().Commands_of_file_type(Utf8(type));
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, type.c_str());
  ASSERT_EQ(written, ERROR_SUCCESS);
  ASSERT_TRUE(commands && commands->open);
  // "%SystemRoot%" is filled in, while "%1" survives because no closing percent sign makes it a
  // variable.
  EXPECT_EQ(commands->open->value, "C:\\windows\\system32\\NOTEPAD.EXE %1");
}

// The real registry and the real program check, with a launcher that records instead of
// starting notepad.
class Recording_launcher final : public Program_launcher {
 public:
  bool Is_program_file(const std::string& word) override { return real_.Is_program_file(word); }
  bool Start_detached(const std::vector<std::string>& arguments) override {
    started.push_back(arguments);
    // Reports success, so the offer goes on as if the program had started.
    return true;
  }
  // One element for each start, holding the program first and then its arguments.
  std::vector<std::vector<std::string>> started;

 private:
  Windows_program_launcher real_;
};

TEST(Registry_associations, TheOfferToOpenATextListingStartsNotepadWithItsName) {
  Registry_association_registry registry;
  Recording_launcher launcher;
  testing::Recording_host host;
  host.answer_yes = true;
  // Spaces, accents and quotes would break the name apart if it were pasted into the command and
  // split afterwards. No such file is needed, since nothing is started.
  const std::string listing = "C:\\users\\Anne Été\\catalogue \"1\".txt";
  EXPECT_TRUE(Offer_for_opening(host, registry, launcher, ".txt", listing));
  ASSERT_EQ(host.questions.size(), 1U);
  EXPECT_EQ(host.questions[0],
            "Voulez-vous ouvrir ce fichier avec le logiciel associé : \"txtfile\" ?");
  ASSERT_EQ(launcher.started.size(), 1U);
  // The registered command becomes exactly two arguments, the program without its quotes and the
  // whole listing name in place of "%1".
  EXPECT_EQ(launcher.started[0],
            (std::vector<std::string>{"C:\\windows\\system32\\notepad.exe", listing}));
}

TEST(Windows_program_launcher, QuotesEachArgumentSoThatTheProgramReadsItBack) {
  // Windows' own parser must give back the same list. An empty argument vanishes unless quoted,
  // and the last backslash of "fin avec espace\" must be doubled or it would escape the closing
  // quote. Quotes appear only after the first word, because the parser reads the program name by
  // simpler rules without escapes.
  const std::vector<std::vector<std::string>> cases = {
      {"C:\\windows\\system32\\notepad.exe", "C:\\Musique\\catalogue.txt"},
      {"C:\\Program Files\\Lecteur\\lecteur.exe", "C:\\Mes documents\\Été 音楽.htm"},
      {"prog.exe", "", "a\"b", "fin\\", "fin avec espace\\", "\\\\serveur\\partage\\x"},
      {"prog.exe", "trois\\\\\"guillemets", "\ttab", "--fichier=C:\\a b\\c.txt"},
  };
  for (const auto& arguments : cases) {
    const std::wstring line = Command_line_of(arguments);
    int count = 0;
    // The array and its strings are one block, released by a single LocalFree once they are
    // copied.
    wchar_t** read = ::CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(read, nullptr);
    std::vector<std::string> read_back;
    for (int i = 0; i < count; ++i) read_back.push_back(Utf8(read[i]));
    ::LocalFree(read);
    EXPECT_EQ(read_back, arguments) << Utf8(line);
  }
  // The round trip would also accept needless quotes, so this checks that plain words stay bare.
  EXPECT_EQ(Command_line_of({"notepad.exe", "C:\\a.txt"}), L"notepad.exe C:\\a.txt");
}

TEST(Windows_program_launcher, AProgramFileIsAnExeFoundAsGivenOrInTheSystemsFolders) {
  Windows_program_launcher launcher;
  EXPECT_TRUE(launcher.Is_program_file("C:\\windows\\system32\\notepad.exe"));
  EXPECT_TRUE(launcher.Is_program_file("notepad.exe"));
  EXPECT_TRUE(launcher.Is_program_file("NOTEPAD.EXE"));
  // The command must say ".exe" or ".EXE", as the offer has always required.
  EXPECT_FALSE(launcher.Is_program_file("notepad"));
  // Refused for its mixed-case ending alone, as the same program is accepted under the two
  // spellings above.
  EXPECT_FALSE(launcher.Is_program_file("notepad.Exe"));
  EXPECT_FALSE(launcher.Is_program_file("C:\\windows\\system32\\absent.exe"));
  EXPECT_FALSE(launcher.Is_program_file("C:\\windows\\system32.exe"));
}

TEST(Windows_program_launcher, StartsAProgramWithoutAShellAndSaysWhenItCannot) {
  Windows_program_launcher launcher;
  // Here cmd.exe is simply a program that exits at once, so the test leaves nothing running.
  EXPECT_TRUE(launcher.Start_detached({"cmd.exe", "/c", "exit"}));
  EXPECT_FALSE(launcher.Start_detached({"C:\\windows\\system32\\absent.exe", "x"}));
  // An empty list names no program and is reported as a failed start.
  EXPECT_FALSE(launcher.Start_detached({}));
}

}  // namespace
}  // namespace sorvane
