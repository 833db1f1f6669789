// The CSV and JSON listings: raw values that spreadsheets and scripts read, checked byte for
// byte and through strict readers of both formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/listing_error.h"
#include "support/record_parsers.h"

namespace sorvane::testing {
namespace {

// A music folder with names that a spreadsheet or a script could misread: a separator and
// quotes, a formula, a line feed, a Latin-1 byte, and dates on both sides of a change of clocks.
class Record_run : public Engine_test {
 protected:
  void SetUp() override {
    Search_entry album = Folder_entry("Albums", {2021, 1, 1, 12, 0, 0});
    album.utc_offset_minutes = 60;
    Search_entry track = File_entry("a;b \"live\".mp3", 3'000'000, {2024, 3, 7, 13, 5, 9});
    track.utc_offset_minutes = 60;
    Search_entry broken = File_entry("broken.wav", 10, {2022, 6, 1, 8, 30, 0});
    broken.utc_offset_minutes = 120;
    fakes.search.results["/music/*.*"] = With_dot_entries({
        album,
        track,
        broken,
        File_entry(".hidden"),
        File_entry("=1+2.txt", 7),
        File_entry("caf\xE9.txt", 5),
        File_entry("line\nfeed.txt", 6),
    });
    fakes.tracks.lengths["/music/a;b \"live\".mp3"] = 187'500;
  }
  Listing_options All_values(Output_kind kind) {
    auto options = Options(kind);
    options.With_size = options.With_date = options.With_duration = true;
    return options;
  }
};

TEST_F(Record_run, CsvHoldsAHeaderRowThenARowOfRawValuesForEachEntry) {
  const std::string csv = Run_to_file(All_values(Output_kind::Csv_file));
  // Folders and names are always quoted; an entry whose date is not known has none.
  EXPECT_EQ(csv, "\xEF\xBB\xBF" + Crlf({
                                      "dossier;nom;type;taille;date;duree_ms",
                                      R"("/music";"Albums";dossier;;2021-01-01T12:00:00+01:00;)",
                                      R"("/music";"a;b ""live"".mp3";fichier;3000000;)"
                                      R"(2024-03-07T13:05:09+01:00;187500)",
                                      R"("/music";"broken.wav";fichier;10;)"
                                      R"(2022-06-01T08:30:00+02:00;)",
                                      R"("/music";"'=1+2.txt";fichier;7;;)",
                                      "\"/music\";\"caf\xEF\xBF\xBD.txt\";fichier;5;;",
                                      R"("/music";"line?feed.txt";fichier;6;;)",
                                  }));
  const auto rows = Parse_csv(csv.substr(3));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[2][1], "a;b \"live\".mp3");
  for (const auto& row : rows) EXPECT_EQ(row.size(), 6u);
  EXPECT_EQ(host.dialogs.at(0).default_ext, ".csv");
  EXPECT_EQ(host.dialogs.at(0).filter, "*.csv");
  EXPECT_EQ(fakes.associations.looked_up, std::vector<std::string>{".csv"});
}

// The columns stay where they are whatever the options, so that a sheet's formulas and a
// script's columns hold from one listing to the next; what was not asked for is left empty,
// and costs no reading.
TEST_F(Record_run, ValuesNotAskedForAreEmptyAndNotRead) {
  const auto options = Options(Output_kind::Csv_file);
  const auto rows = Parse_csv(Run_to_file(options).substr(3));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[2],
            (std::vector<std::string>{"/music", "a;b \"live\".mp3", "fichier", "", "", ""}));
  EXPECT_EQ(fakes.search.requests.at(0).details, Entry_details::Names_only);
  EXPECT_TRUE(fakes.tracks.probed.empty());
  auto dated = Options(Output_kind::Json_file);
  dated.With_date = true;
  Run_to_file(dated);
  EXPECT_EQ(fakes.search.requests.back().details, Entry_details::Size_and_time);
}

TEST_F(Record_run, JsonHoldsTheFolderAndAnObjectOfRawValuesForEachEntryALineEach) {
  fakes.search.results["/music/*.*"] = With_dot_entries(
      {fakes.search.results["/music/*.*"][3], fakes.search.results["/music/*.*"][4]});
  EXPECT_EQ(Run_to_file(All_values(Output_kind::Json_file)),
            Crlf({
                R"({"repertoire":"/music","masque":"*.*","dossiers":[)",
                R"({"dossier":"/music","entrees":[)",
                R"({"nom":"a;b \"live\".mp3","type":"fichier","taille":3000000,)"
                R"("date":"2024-03-07T13:05:09+01:00","duree_ms":187500},)",
                R"({"nom":"broken.wav","type":"fichier","taille":10,)"
                R"("date":"2022-06-01T08:30:00+02:00","duree_ms":null})",
                "]}",
                "]}",
            }));
  EXPECT_EQ(host.dialogs.at(0).default_ext, ".json");
  EXPECT_EQ(host.dialogs.at(0).filter, "*.json");
  EXPECT_EQ(fakes.associations.looked_up, std::vector<std::string>{".json"});
}

TEST_F(Record_run, JsonGivesBackEveryNameExactly) {
  const auto listing = Parse_json(Run_to_file(All_values(Output_kind::Json_file)));
  const auto& folders = listing["dossiers"].items;
  ASSERT_EQ(folders.size(), 1u);
  const auto& entries = folders[0]["entrees"].items;
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0]["type"].text, "dossier");
  EXPECT_TRUE(entries[0]["taille"].Is_null());
  EXPECT_EQ(entries[1]["taille"].Integer(), 3'000'000);
  EXPECT_EQ(entries[1]["duree_ms"].Integer(), 187'500);
  EXPECT_EQ(entries[3]["nom"].text, "=1+2.txt");
  // A name that is not UTF-8 reads with U+FFFD, and its bytes come back from "nom_octets"; only
  // such a name has one.
  EXPECT_EQ(entries[4]["nom"].text, "caf\xEF\xBF\xBD.txt");
  EXPECT_EQ(Base64_decoded(entries[4]["nom_octets"].text), "caf\xE9.txt");
  EXPECT_FALSE(entries[3].Has("nom_octets"));
  EXPECT_EQ(entries[5]["nom"].text, "line\nfeed.txt");
}

// Names that would shift a row or compute in a spreadsheet. Calc's own import of a .csv splits
// on ",", ";" and Tab, and may be set to compute formulas, a quoted field's too: every row must
// keep its six cells, every name its own cell, and no cell may begin like a formula. The JSON
// gives each name back exactly, C1 controls escaped.
TEST_F(Record_run, HostileNamesKeepTheirCellAndComputeNothing) {
  const struct {
    std::string name;
    std::string field;  // as the CSV writes it
  } cases[] = {
      {"Hôtel, « chambre ».txt", R"("Hôtel, « chambre ».txt")"},
      {"x,=1+1", R"("x,=1+1")"},
      {"q,=HYPERLINK(CHAR(104))", R"c("q,=HYPERLINK(CHAR(104))")c"},
      {"=1+2.txt", R"("'=1+2.txt")"},
      {"+33 6 12.txt", R"("'+33 6 12.txt")"},
      {"-intro.txt", R"("'-intro.txt")"},
      {"@SUM(A1)", R"c("'@SUM(A1)")c"},
      {"  =1+1", R"("'  =1+1")"},
      {"\t=1+1", R"("?=1+1")"},
      {"tab\tcut", R"("tab?cut")"},
      {"a;b \"live\".mp3", R"("a;b ""live"".mp3")"},
      {"line\r\nfeed", R"("line??feed")"},
      {"csi\302\23331m rouge", R"("csi?31m rouge")"},
      {"nbsp\xC2\xA0kept", "\"nbsp\xC2\xA0kept\""},
      {"caf\xE9.txt", "\"caf\xEF\xBF\xBD.txt\""},
      {"'quoted", R"("'quoted")"},
  };
  std::vector<Search_entry> entries;
  for (const auto& c : cases) entries.push_back(File_entry(c.name, 1, {2024, 3, 7, 13, 5, 9}));
  const std::string folder = "/Hôtel, « suite »";
  fakes.search.results[folder + "/*.*"] = entries;
  auto options = Options(Output_kind::Csv_file, folder);
  options.With_size = options.With_date = true;
  const std::string csv = Run_to_file(options);
  std::vector<std::string> expected = {"dossier;nom;type;taille;date;duree_ms"};
  for (const auto& c : cases) {
    expected.push_back(R"("/Hôtel, « suite »";)" + c.field +
                       ";fichier;1;2024-03-07T13:05:09+00:00;");
  }
  EXPECT_EQ(csv, "\xEF\xBB\xBF" + Crlf(expected));
  for (const std::string_view separators : {";", ",;\t"}) {
    const auto rows = Parse_csv(std::string_view(csv).substr(3), separators);
    ASSERT_EQ(rows.size(), std::size(cases) + 1) << separators;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      SCOPED_TRACE(cases[i - 1].name);
      ASSERT_EQ(rows[i].size(), 6u) << separators;
      EXPECT_EQ(rows[i][0], "/Hôtel, « suite »");
      for (const auto& cell : rows[i]) {
        const auto first = cell.find_first_not_of(' ');
        EXPECT_TRUE(first == std::string::npos ||
                    std::string_view("=+-@").find(cell[first]) == std::string_view::npos)
            << cell;
      }
    }
  }
  options.Kind = Output_kind::Json_file;
  const std::string json = Run_to_file(options);
  EXPECT_EQ(json.find("\xC2\x9B"), std::string::npos);
  EXPECT_NE(json.find(R"("nom":"csi\u009b31m rouge")"), std::string::npos);
  const auto listed = Parse_json(json)["dossiers"].items.at(0)["entrees"].items;
  ASSERT_EQ(listed.size(), std::size(cases));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const auto& name = listed[i].Has("nom_octets") ? Base64_decoded(listed[i]["nom_octets"].text)
                                                   : listed[i]["nom"].text;
    EXPECT_EQ(name, cases[i].name);
  }
}

// A date that no listing can show (a year before 1 or after 9999; a time the system could not
// convert reaches the engine as none) is no date: an empty cell, null, never another date, and
// the run says it left dates out.
TEST_F(Record_run, ADateNoListingCanShowIsLeftOutAndSaidSo) {
  fakes.search.results["/far/*.*"] = {
      File_entry("ancient", 1, {0, 12, 31, 23, 0, 0}),
      File_entry("first", 2, {1, 1, 1, 0, 0, 0}),
      File_entry("last", 3, {9999, 12, 31, 23, 59, 59}),
      File_entry("beyond", 4, {10000, 1, 1, 0, 0, 0}),
      File_entry("unknown", 5),
  };
  auto options = Options(Output_kind::Csv_file, "/far");
  options.With_date = true;
  EXPECT_TRUE(engine.Run(options, listing_path).dates_left_out);
  EXPECT_EQ(Listing(),
            "\xEF\xBB\xBF" +
                Crlf({"dossier;nom;type;taille;date;duree_ms", R"("/far";"ancient";fichier;;;)",
                      R"("/far";"first";fichier;;0001-01-01T00:00:00+00:00;)",
                      R"("/far";"last";fichier;;9999-12-31T23:59:59+00:00;)",
                      R"("/far";"beyond";fichier;;;)", R"("/far";"unknown";fichier;;;)"}));
  options.Kind = Output_kind::Json_file;
  EXPECT_TRUE(engine.Run(options, listing_path).dates_left_out);
  const auto listed = Parse_json(Listing())["dossiers"].items.at(0)["entrees"].items;
  ASSERT_EQ(listed.size(), 5u);
  for (const std::size_t i : {0, 3, 4}) EXPECT_TRUE(listed[i]["date"].Is_null()) << i;
  EXPECT_EQ(listed[2]["date"].text, "9999-12-31T23:59:59+00:00");
  // Without dates asked for, nothing is left out.
  options.With_date = false;
  EXPECT_FALSE(engine.Run(options, listing_path).dates_left_out);
  fakes.search.results["/far/*.*"].erase(fakes.search.results["/far/*.*"].begin());
  fakes.search.results["/far/*.*"].pop_back();
  fakes.search.results["/far/*.*"].pop_back();
  options.With_date = true;
  EXPECT_FALSE(engine.Run(options, listing_path).dates_left_out);
}

TEST_F(Record_run, EachSubFolderIsAFolderOfTheListingAndAnUnreadableOneFailsTheRun) {
  fakes.search.results["/root/*.*"] =
      With_dot_entries({Folder_entry("Alpha"), Folder_entry("Beta"), Folder_entry("Gamma")});
  fakes.search.results["/root/Alpha/*.*"] = With_dot_entries({File_entry("a.txt")});
  fakes.search.results["/root/Gamma/*.*"] = With_dot_entries({File_entry("g.txt")});
  fakes.search.unreadable_folders["/root/Beta"] = 5;
  for (const auto kind : {Output_kind::Csv_file, Output_kind::Json_file}) {
    auto options = Options(kind, "/root");
    options.Browse_sub_folders = true;
    EXPECT_THROW(Run_to_file(options), Unreadable_entries_error);
    if (kind == Output_kind::Csv_file) {
      EXPECT_EQ(Listing(), "\xEF\xBB\xBF" + Crlf({"dossier;nom;type;taille;date;duree_ms",
                                                  R"("/root/Alpha";"a.txt";fichier;;;)",
                                                  R"("/root/Gamma";"g.txt";fichier;;;)"}));
    } else {
      const auto folders = Parse_json(Listing())["dossiers"].items;
      ASSERT_EQ(folders.size(), 3u);
      EXPECT_EQ(folders[1]["dossier"].text, "/root/Beta");
      EXPECT_EQ(folders[1]["erreur"].text, "Accès au fichier refusé.");
      EXPECT_TRUE(folders[1]["entrees"].items.empty());
      EXPECT_FALSE(folders[2].Has("erreur"));
      EXPECT_EQ(folders[2]["entrees"].items.at(0)["nom"].text, "g.txt");
    }
  }
  EXPECT_EQ(host.progress_steps.size(), 6u);
}

TEST_F(Record_run, AnUnreadableTrackKeepsItsRecordWithoutDurationAndFailsTheRun) {
  fakes.tracks.unreadable_tracks["/music/broken.wav"] = 5;
  EXPECT_THROW(Run_to_file(All_values(Output_kind::Csv_file)), Unreadable_entries_error);
  EXPECT_NE(Listing().find(R"("/music";"broken.wav";fichier;10;2022-06-01T08:30:00+02:00;)"
                           "\r\n"),
            std::string::npos);
  EXPECT_TRUE(fakes.associations.looked_up.empty());
}

TEST_F(Record_run, AFailingWriteOrCloseEndsTheRunAndLeavesTheEarlierListing) {
  for (const auto kind : {Output_kind::Csv_file, Output_kind::Json_file}) {
    for (const int failing_write : {1, 3, 7}) {
      fakes.files.files[listing_path] = "earlier";
      fakes.files.writes = 0;
      fakes.files.fail_at_write = failing_write;
      EXPECT_THROW(Run_to_file(Options(kind)), Listing_error) << failing_write;
      EXPECT_EQ(Listing(), "earlier");
    }
    fakes.files.fail_at_write.reset();
    fakes.files.close_error = 101;
    EXPECT_THROW(Run_to_file(Options(kind)), Listing_error);
    EXPECT_EQ(Listing(), "earlier");
    fakes.files.close_error.reset();
  }
  EXPECT_TRUE(fakes.associations.looked_up.empty());
}

TEST_F(Record_run, ACancelledDialogListsNothing) {
  Run_and_finish(engine, host, Options(Output_kind::Json_file));
  EXPECT_TRUE(fakes.search.requests.empty());
  EXPECT_TRUE(fakes.files.closed.empty());
}

// The readers these tests check the listings with let nothing pass that the formats forbid.
TEST(Record_parsers, RefuseWhatTheFormatsForbid) {
  for (const std::string json : {"{\"a\":1,}", "[1 2]", "{\"a\":1,\"a\":2}", "\"\x01\"",
                                 "\"\\ud800\"", "\"\xE9\"", "[1] x", "01", "{a:1}"}) {
    EXPECT_THROW(Parse_json(json), std::runtime_error) << json;
  }
  EXPECT_EQ(Parse_json(R"( {"a":[null,true,-1.5e3,"\u00e9\ud83c\udfb5"]} )")["a"].items[3].text,
            "é🎵");
  for (const std::string csv : {"a;b\n", "a;b", "a\"b;c\r\n", "\"a\"b;c\r\n", "\"a;b\r\n"}) {
    EXPECT_THROW(Parse_csv(csv), std::runtime_error) << csv;
  }
  EXPECT_EQ(Parse_csv("a;\"b;\"\"c\r\n\";\r\n"),
            (std::vector<std::vector<std::string>>{{"a", "b;\"c\r\n", ""}}));
  EXPECT_THROW(Base64_decoded("YQ="), std::runtime_error);
  EXPECT_EQ(Base64_decoded("Y2Fm6S4="), "caf\xE9.");
}

}  // namespace
}  // namespace sorvane::testing
