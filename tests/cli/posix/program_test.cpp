// The built sorvane-liste as a script runs it: through a shell pipe, with its exit statuses.
#include <stdio.h>

#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "support/golden_fixture.h"
#include "support/posix/far_times.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// The standard output of a shell command line.
std::string Shell_output(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed");
  std::string text;
  char buffer[4096];
  while (const auto got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return text;
}

class Sorvane_liste_program : public ::testing::Test {
 protected:
  Temp_folder fixture;
  std::string program = Shell_quoted(SORVANE_LISTE_PROGRAM);

  void SetUp() override { Make_golden_folder(fixture); }
};

TEST_F(Sorvane_liste_program, ItsListingFeedsAnotherProcess) {
  const auto dir = Shell_quoted(fixture.Directory());
  // Six entries and the count line.
  EXPECT_EQ(Shell_output(program + " --liste " + dir + " | wc -l"), "7\n");
  EXPECT_EQ(Shell_output(program + " --liste --masque '*.wav' --duree " + dir + " | head -n 1"),
            "Morceau.wav 3:07\n");
  EXPECT_EQ(Shell_output(program + " --sortie - --duree --masque '*.wav' " + dir + " | od -An -c"),
            Shell_output("printf '\\tMorceau.wav 3:07\\r\\n' | od -An -c"));
}

TEST_F(Sorvane_liste_program, ExitStatusesAndTheirMessages) {
  struct Case {
    std::vector<std::string> arguments;
    Program_output output;
    int status;
    std::string err_begins;
  };
  const auto dir = fixture.Directory();
  const Case cases[] = {
      {{"--version"}, Program_output::Captured, 0, ""},
      {{"--liste", dir}, Program_output::Captured, 0, ""},
      {{"--texte", "--sortie", "/dev/full", dir},
       Program_output::Captured,
       1,
       "sorvane-liste: /dev/full: Disque plein.\n"},
      {{"--html", "--sortie", "-", dir},
       Program_output::Dev_full,
       1,
       "sorvane-liste: Disque plein.\n"},
      {{"--html", "--sortie", dir + "/manque/l.htm", dir},
       Program_output::Captured,
       1,
       "sorvane-liste: " + dir + "/manque/l.htm: Fichier introuvable.\n"},
      // The reader of the standard output has gone: the run ends quietly, not by SIGPIPE.
      {{"--liste", dir}, Program_output::Pipe_without_reader, 1, ""},
      {{"--html", "--sortie", "-", dir}, Program_output::Pipe_without_reader, 1, ""},
      {{"--help"}, Program_output::Pipe_without_reader, 1, ""},
      {{"--liste", "--bavard", dir},
       Program_output::Captured,
       2,
       "sorvane-liste: option inconnue : --bavard\nUsage : sorvane-liste [options] [DOSSIER]\n"},
      {{"--texte", dir}, Program_output::Captured, 2, "sorvane-liste: --texte demande --sortie"},
  };
  for (const auto& c : cases) {
    const auto result = Run_program(c.arguments, c.output);
    EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.arguments);
    if (c.err_begins.empty()) {
      EXPECT_EQ(result.err, "") << ::testing::PrintToString(c.arguments);
    } else {
      EXPECT_TRUE(result.err.starts_with(c.err_begins))
          << ::testing::PrintToString(c.arguments) << " wrote " << result.err;
    }
    if (c.status != 0) {
      EXPECT_EQ(result.out, "") << ::testing::PrintToString(c.arguments);
    }
  }
}

// A listing far larger than a pipe holds, so that the program is still writing when its reader
// leaves after the first byte.
TEST_F(Sorvane_liste_program, AReaderLeavingEarlyEndsTheRunQuietlyUnlessItReadsANamedFile) {
  Temp_folder many;
  const std::string long_name(120, 'n');
  for (int i = 0; i < 2000; ++i) many.Write_file(long_name + std::to_string(i));
  Temp_folder pipes;
  const auto fifo = (pipes.Path() / "tube").string();
  const auto dir = Shell_quoted(many.Directory());
  // The error text and the exit status of the listing's side of the pipe.
  const auto run = [&](const std::string& script) {
    return Shell_output("bash -c " + Shell_quoted("set -o pipefail; " + script + "; echo \" $?\""));
  };
  const auto into_head = [&](const std::string& options) {
    return run("{ " + program + " " + options + " " + dir + " 2>&3 | head -c 1 >/dev/null; } 3>&1");
  };
  EXPECT_EQ(into_head("--liste"), " 1\n");
  EXPECT_EQ(into_head("--texte --sortie -"), " 1\n");
  // A FIFO named as the listing file, read by head: the reader holds it open from the start, so
  // the program finds it there, and leaves after the first byte.
  const auto into_fifo = "mkfifo " + Shell_quoted(fifo) + " && exec 4<>" + Shell_quoted(fifo) +
                         " && { head -c 1 <&4 >/dev/null & } && exec 4<&- && " + program +
                         " --texte --sortie " + Shell_quoted(fifo) + " " + dir + " 2>&1";
  EXPECT_EQ(run(into_fifo), "sorvane-liste: " + fifo + ": Tube brisé.\n 1\n");
}

// The names of the standard streams and of the kernel's own files: a pipe is written as the
// lines come, a file that a stream was sent to is replaced like any other, and /proc/self/comm
// takes what it takes. None is "Fichier introuvable.".
TEST_F(Sorvane_liste_program, TheStandardStreamsAndTheKernelsFilesCanBeNamedAsTheListingFile) {
  const std::vector<std::string> options = {"--masque", "*.wav", "--duree", fixture.Directory()};
  const auto with = [&](std::string name) {
    std::vector<std::string> arguments = {"--sortie", std::move(name)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
  };
  const std::string listing = Run_program(with("-")).out;
  ASSERT_EQ(listing, "\tMorceau.wav 3:07\r\n");
  EXPECT_EQ(Run_program(with("/dev/stdout")).out, listing);
  EXPECT_EQ(Run_program(with("/dev/stderr")).err, listing);
  const auto comm = Run_program(with("/proc/self/comm"));
  EXPECT_EQ(comm.status, 0) << comm.err;

  std::string quoted;
  for (const auto& option : options) quoted += " " + Shell_quoted(option);
  const auto into_a_pipe = [&](const std::string& name, const std::string& redirections) {
    return Shell_output("bash -c " + Shell_quoted("set -o pipefail; " + program + " --sortie " +
                                                  name + quoted + " " + redirections + " | cat"));
  };
  EXPECT_EQ(into_a_pipe("/dev/stdout", ""), listing);
  EXPECT_EQ(into_a_pipe("/dev/fd/1", ""), listing);
  EXPECT_EQ(into_a_pipe("/dev/stderr", "2>&1 >/dev/null"), listing);
}

// A file time that no listing can show (2^62 seconds, which a tmpfs keeps; the year 10000) is left
// out as for an entry without a date, never shown as another date, and said once on standard
// error; the run still succeeds.
TEST(Sorvane_liste_program_dates, ADateThatCannotBeShownIsLeftOutAndSaidOnce) {
  const auto folder = Folder_keeping_any_time();
  if (!folder) GTEST_SKIP() << "no file system here keeps such times";
  folder->Write_file("far", "x");
  folder->Write_file("future", "xy");
  folder->Write_file("now", "xyz");
  if (!Set_far_time(*folder, "far", std::int64_t{1} << 62) ||
      !Set_far_time(*folder, "future", 253'402'300'800) ||  // 10000-01-01 00:00:00 UTC
      !Set_far_time(*folder, "now", 1'709'813'109)) {       // 2024-03-07 12:05:09 UTC
    GTEST_SKIP() << "the file system does not keep such times";
  }
  const std::string dir = folder->Directory();
  const std::string notice =
      "sorvane-liste: des dates de modification hors des années 1 à 9999 ne sont pas "
      "indiquées.\n";
  const std::vector<std::string> paris = {"TZ=Europe/Paris", "LC_ALL=C"};
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"--liste", "--date", "--taille", dir},
       "far Taille=1 Octet(s)\nfuture Taille=2 Octet(s)\n"
       "now Avec une date 07/03/2024 13:05:09 taille=3 Octet(s)\n"
       "Nombre de fichier du répertoire " +
           dir + " est égal à 3 Avec une taille total = 6 Octet(s)\n",
       notice},
      {{"--csv", "--date", "--sortie", "-", dir},
       "\xEF\xBB\xBF" +
           With_line_ends({"dossier;nom;type;taille;date;duree_ms",
                           "\"" + dir + R"(";"far";fichier;;;)",
                           "\"" + dir + R"(";"future";fichier;;;)",
                           "\"" + dir + R"(";"now";fichier;;2024-03-07T13:05:09+01:00;)"}),
       notice},
      {{"--json", "--date", "--sortie", "-", dir},
       With_line_ends(
           {R"({"repertoire":")" + dir + R"(","masque":"*.*","dossiers":[)",
            R"({"dossier":")" + dir + R"(","entrees":[)",
            R"({"nom":"far","type":"fichier","taille":null,"date":null,"duree_ms":null},)",
            R"({"nom":"future","type":"fichier","taille":null,"date":null,)"
            R"("duree_ms":null},)",
            R"({"nom":"now","type":"fichier","taille":null,)"
            R"("date":"2024-03-07T13:05:09+01:00","duree_ms":null})",
            "]}", "]}"}),
       notice},
      // No date asked for, none left out.
      {{"--liste", "--taille", dir},
       "far Taille=1 Octet(s)\nfuture Taille=2 Octet(s)\nnow Taille=3 Octet(s)\n"
       "Nombre de fichier du répertoire " +
           dir + " est égal à 3 Avec une taille total = 6 Octet(s)\n",
       ""},
  };
  for (const auto& c : cases) {
    const auto result = Run_program(c.arguments, Program_output::Captured, paris);
    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.err, c.err) << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace sorvane::testing
