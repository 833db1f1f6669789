#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"

namespace sorvane::testing {
namespace {

// One folder holding a document, a measurable track, a track no probe can measure and a name
// whose mixed-case extension makes it no track.
class Entry_lines : public Engine_test {
 protected:
  void SetUp() override {
    fakes.search.results["/m/*.*"] = {
        File_entry("a.txt", 10, {2024, 3, 7, 13, 5, 9}),
        File_entry("song.mp3", 4000, {2024, 3, 7, 0, 0, 0}),
        File_entry("broken.wav", 7, {2023, 1, 2, 3, 4, 5}),
        File_entry("Mix.Mp3", 1, {2023, 1, 2, 3, 4, 5}),
    };
    fakes.tracks.lengths["/m/song.mp3"] = 187'999;
    fakes.date_settings = {"dd/MM/yyyy", ":", false, true, "AM", "PM", false};
  }
  Listing_options Flags(Output_kind kind, bool ordered, bool size, bool date, bool duration) {
    auto options = Options(kind, "/m");
    options.Ordered = ordered;
    options.With_size = size;
    options.With_date = date;
    options.With_duration = duration;
    return options;
  }
};

TEST_F(Entry_lines, FileKinds) {
  const struct {
    Output_kind kind;
    bool ordered, duration;
    std::vector<std::string> lines;
  } cases[] = {
      {Output_kind::Text_file, false, false, {"a.txt", "song.mp3", "broken.wav", "Mix.Mp3"}},
      {Output_kind::Text_file, true, false, {"\ta.txt", "\tsong.mp3", "\tbroken.wav", "\tMix.Mp3"}},
      // Durations: tracks are tab-indented, other entries plain whatever the order box says,
      // and a track that cannot be measured gets no line.
      {Output_kind::Text_file, false, true, {"a.txt", "\tsong.mp3 3:07", "Mix.Mp3"}},
      {Output_kind::Text_file, true, true, {"a.txt", "\tsong.mp3 3:07", "Mix.Mp3"}},
      {Output_kind::Html_file,
       false,
       false,
       {"a.txt<br>", "song.mp3<br>", "broken.wav<br>", "Mix.Mp3<br>"}},
      {Output_kind::Html_file,
       true,
       false,
       {"\t<li>a.txt<br>", "\t<li>song.mp3<br>", "\t<li>broken.wav<br>", "\t<li>Mix.Mp3<br>"}},
      {Output_kind::Html_file, false, true, {"a.txt<br>", "song.mp3 3:07<br>", "Mix.Mp3<br>"}},
      {Output_kind::Html_file,
       true,
       true,
       {"\t<li>a.txt<br>", "\t<li>song.mp3 3:07<br>", "\t<li>Mix.Mp3<br>"}},
  };
  for (const auto& c : cases) {
    // Sizes and dates play no part in a listing file.
    auto options = Flags(c.kind, c.ordered, true, true, c.duration);
    auto lines = c.lines;
    if (c.kind == Output_kind::Html_file) {
      lines.insert(lines.begin(), {"//Le répertoire qui est énuméré : /m<br>",
                                   "//Avec le masque des caractères jokers suivant : *.*<br>"});
      if (c.ordered) {
        lines.insert(lines.begin() + 2, "<ol>");
        lines.push_back("</ol>");
      }
    }
    const bool html = c.kind == Output_kind::Html_file;
    EXPECT_EQ(Run_to_file(options), html ? Html(lines) : Crlf(lines))
        << "html=" << (c.kind == Output_kind::Html_file) << " ordered=" << c.ordered
        << " duration=" << c.duration;
    EXPECT_EQ(engine.Total_size().Text(), "0");
  }
}

TEST_F(Entry_lines, StringListLines) {
  const std::string count_line = "Nombre de fichier du répertoire /m est égal à 4";
  const struct {
    bool size, date, duration;
    std::vector<std::string> lines;
    std::int64_t total;
  } cases[] = {
      {false, false, false, {"a.txt", "song.mp3", "broken.wav", "Mix.Mp3", count_line}, 0},
      {true,
       false,
       false,
       {"a.txt Taille=10 Octet(s)", "song.mp3 Taille=4000 Octet(s)", "broken.wav Taille=7 Octet(s)",
        "Mix.Mp3 Taille=1 Octet(s)", count_line + " Avec une taille total = 4018 Octet(s)"},
       4018},
      {false,
       true,
       false,
       {"a.txt Avec une date 07/03/2024 13:05:09", "song.mp3 Avec une date 07/03/2024",
        "broken.wav Avec une date 02/01/2023 03:04:05", "Mix.Mp3 Avec une date 02/01/2023 03:04:05",
        count_line},
       0},
      {true,
       true,
       false,
       {"a.txt Avec une date 07/03/2024 13:05:09 taille=10 Octet(s)",
        "song.mp3 Avec une date 07/03/2024 taille=4000 Octet(s)",
        "broken.wav Avec une date 02/01/2023 03:04:05 taille=7 Octet(s)",
        "Mix.Mp3 Avec une date 02/01/2023 03:04:05 taille=1 Octet(s)",
        count_line + " Avec une taille total = 4018 Octet(s)"},
       4018},
      // Durations: only tracks get a line, one that cannot be measured ends in a space, the
      // count still counts every entry, and no size is added to the total.
      {false, false, true, {"song.mp3 3:07", "broken.wav ", count_line}, 0},
      {true,
       true,
       true,
       {"song.mp3 3:07", "broken.wav ", count_line + " Avec une taille total = 0 Octet(s)"},
       0},
  };
  for (const auto& c : cases) {
    Run_and_finish(engine, host, Flags(Output_kind::String_list, true, c.size, c.date, c.duration));
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(host.shown.back(), c.lines)
        << "size=" << c.size << " date=" << c.date << " duration=" << c.duration;
    EXPECT_EQ(engine.Total_size().Text(), std::to_string(c.total));
  }
}

// An entry whose date no listing can show gets the line of an entry listed without dates, in the
// window as on the command line, never another date; the run says it left dates out.
TEST_F(Entry_lines, ADateNoListingCanShowLeavesTheLineAsWithoutDates) {
  fakes.search.results["/m/*.*"] = {File_entry("far.txt", 10, {10000, 1, 1, 0, 0, 0}),
                                    File_entry("a.txt", 10, {2024, 3, 7, 13, 5, 9})};
  const std::string count_line = "Nombre de fichier du répertoire /m est égal à 2";
  const struct {
    bool size, date, duration;
    std::vector<std::string> lines;
    bool dates_left_out;
  } cases[] = {
      {false,
       true,
       false,
       {"far.txt", "a.txt Avec une date 07/03/2024 13:05:09", count_line},
       true},
      {true,
       true,
       false,
       {"far.txt Taille=10 Octet(s)", "a.txt Avec une date 07/03/2024 13:05:09 taille=10 Octet(s)",
        count_line + " Avec une taille total = 20 Octet(s)"},
       true},
      {true,
       false,
       false,
       {"far.txt Taille=10 Octet(s)", "a.txt Taille=10 Octet(s)",
        count_line + " Avec une taille total = 20 Octet(s)"},
       false},
      // With durations no date is shown at all.
      {false, true, true, {count_line}, false},
  };
  for (const auto& c : cases) {
    const auto result =
        engine.Run(Flags(Output_kind::String_list, false, c.size, c.date, c.duration), "");
    EXPECT_EQ(host.lines, c.lines) << "size=" << c.size << " date=" << c.date;
    EXPECT_EQ(result.dates_left_out, c.dates_left_out) << "size=" << c.size << " date=" << c.date;
  }
}

TEST_F(Entry_lines, TracksAreProbedAtTheFolderJoinedWithTheirName) {
  fakes.search.results["//*.*"] = {File_entry("root.wav")};
  auto options = Flags(Output_kind::String_list, false, false, false, true);
  options.Directory = "/";
  Run_and_finish(engine, host, options);
  EXPECT_EQ(fakes.tracks.probed, std::vector<std::string>{"//root.wav"});
}

// Control characters, C0 and C1 (U+009B, C2 9B or octal \302\233, opens a terminal's escape as
// ESC [ does), can neither break a line nor drive the terminal that shows it; bytes that are no
// part of UTF-8 (a lone 9B, a cut sequence) stay as the file system gives them.
TEST_F(Entry_lines, ControlCharactersInNamesCannotBreakALineNorDriveATerminal) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"two\nlines\r.txt", "two?lines?.txt"}, {"del\x7f", "del?"},
      {"\x1b[31mrouge", "?[31mrouge"},        {"csi\302\23331m", "csi?31m"},
      {"\xC2\x80 \xC2\x9F", "? ?"},           {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},
      {"lone\23331m", "lone\23331m"},         {"cut\xE9\x9B", "cut\xE9\x9B"},
      {"stray\xC3\xC2\x9B", "stray\xC3?"},    {"end\xC2", "end\xC2"},
  };
  std::vector<Search_entry> entries;
  std::vector<std::string> shown;
  std::vector<std::string> html = {"//Le répertoire qui est énuméré : /c<br>",
                                   "//Avec le masque des caractères jokers suivant : *.*<br>"};
  for (const auto& c : cases) {
    entries.push_back(File_entry(c.name));
    shown.push_back(c.shown);
    html.push_back(c.shown + "<br>");
  }
  fakes.search.results["/c/*.*"] = entries;
  Run_and_finish(engine, host, Options(Output_kind::String_list, "/c"));
  EXPECT_EQ(host.lines, [&] {
    auto lines = shown;
    lines.push_back("Nombre de fichier du répertoire /c est égal à 10");
    return lines;
  }());
  EXPECT_EQ(Run_to_file(Options(Output_kind::Text_file, "/c")), Crlf(shown));
  EXPECT_EQ(Run_to_file(Options(Output_kind::Html_file, "/c")), Html(html));
}

}  // namespace
}  // namespace sorvane::testing
