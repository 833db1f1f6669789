/*
 * Checks the small text helpers of a listing as plain input and output: durations, sizes, the
 * recognition of tracks by name, and the wording of errors. The table-driven tests stream the
 * input into the failure message, so a failing row names itself. The error helpers build on one
 * another: the sentence found for a code becomes the text of the exception, and comes back in
 * parentheses when several unreadable entries are joined into one message.
 */
#include "listing/entry_texts.h"

#include <gtest/gtest.h>

#include "listing/listing_error.h"

namespace sorvane {
namespace {

// Both parts are truncated toward zero and minutes run past 59: 3'725'000 ms is 3725 s, or 62 * 60
// + 5, shown as 62:05. A negative length puts the sign on both parts: -61'000 ms gives -1 minute
// and -1 second.
TEST(Duration_text, TruncatesToTheSecondAndHasNoHourField) {
  const struct {
    std::int64_t ms;
    const char* text;
  } cases[] = {
      {0, "0:00"},       {500, "0:00"},      {59'999, "0:59"},     {60'000, "1:00"},
      {187'000, "3:07"}, {187'999, "3:07"},  {3'725'000, "62:05"}, {600'000, "10:00"},
      {-1'500, "0:-1"},  {-61'000, "-1:-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Duration_text(c.ms), c.text) << c.ms;
}

// "x.wav.txt" counts because .wav is looked for anywhere in the name, while "a.flac.txt" does not
// because .flac has to come last. Either way the dot is part of the mark, and a mix of cases such
// as .Mp3 or .Flac is no match.
TEST(Is_track_name, KnowsTracksByOneCaseMarksAnywhereOrEndingsLast) {
  const struct {
    const char* name;
    bool track;
  } cases[] = {
      {"song.mp3", true},     {"SONG.MP3", true},    {"a.wma", true},        {"b.WAV", true},
      {"c.Mp3", false},       {"d.wAv", false},      {"x.wav.txt", true},    {"notes.txt", false},
      {"mp3", false},         {"folder.wav", true},  {".mp3", true},         {"", false},
      {"a.flac", true},       {"A.FLAC", true},      {"a.Flac", false},      {"a.fLAC", false},
      {"a.ogg", true},        {"a.oga", true},       {"a.opus", true},       {"a.m4a", true},
      {"a.m4b", true},        {"a.aac", true},       {"a.mp4", true},        {"a.m4v", true},
      {"a.mov", true},        {"a.mkv", true},       {"a.mka", true},        {"a.webm", true},
      {"a.avi", true},        {"a.aif", true},       {"a.aiff", true},       {"a.aifc", true},
      {"FILM.MKV", true},     {"FILM.AVI", true},    {"FILM.WEBM", true},    {"B.AIFF", true},
      {"a.flac.txt", false},  {"a.mkv.part", false}, {"flac", false},        {".flac", true},
      {"a.aiffx", false},     {"a.xflac", false},    {"a_flac", false},      {"a.mp4v", false},
      {"a.oggvorbis", false}, {"a.MKv", false},      {"film.mkv.wav", true}, {"a.mp3.mkv", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Is_track_name(c.name), c.track) << c.name;
}

TEST(Size_text, IsPlainDecimalWithoutGrouping) {
  EXPECT_EQ(Size_text(0), "0");
  EXPECT_EQ(Size_text(1234567), "1234567");
  // 3 * 1024^3 is above 2'147'483'647, so this row fails if a size is ever narrowed to a signed
  // 32-bit number.
  EXPECT_EQ(Size_text(3'221'225'472), "3221225472");  // 3 GiB keeps its real size
  EXPECT_EQ(Size_text(-5), "-5");
}

// A code without a sentence of its own, here 21 and 27, falls back to "Erreur E/S" and its number.
TEST(Default_error_report_text, FollowsTheTableAndTheFullStopRule) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {2, "Fichier introuvable."},
      {3, "Nom de fichier incorrect."},
      {4, "Trop de fichiers ouverts."},
      {5, "Accès au fichier refusé."},
      {100, "Lecture au-delà de la fin de fichier."},
      {101, "Disque plein."},
      {106, "Saisie numérique incorrecte."},
      {21, "Erreur E/S 21."},
      {27, "Erreur E/S 27."},
  };
  for (const auto& c : cases) EXPECT_EQ(Default_error_report_text(c.code), c.text) << c.code;
  EXPECT_EQ(Listing_error(101).Code(), 101);
  EXPECT_STREQ(Listing_error(101).what(), "Disque plein.");
}

// The stop is added only if the last byte is above '.' (0x2E). Space, '!', ')', ',' and '-' are
// below it; '7' is above. "é" ends in byte 0xA9, which has to be compared as unsigned: as a
// negative char it would get no stop.
TEST(With_full_stop, LeavesMessagesEndingAtOrBelowAFullStop) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},         {"Fin.", "Fin."}, {"Fin ", "Fin "}, {"Fin,", "Fin,"},      {"Fin-", "Fin-"},
      {"Fin!", "Fin!"}, {"(a)", "(a)"},   {"Fin", "Fin."},  {"code 7", "code 7."}, {"é", "é."},
  };
  for (const auto& c : cases) EXPECT_EQ(With_full_stop(c.message), c.shown) << c.message;
}

TEST(Unreadable_entries_error,
     NamesFoldersThenFilesWithTheirControlCharactersShownAsQuestionMarks) {
  // The path travels inside the error, and the joined message puts it before the sentence for code
  // 5.
  const auto refused = [](const char* path) {
    return Listing_error(5, Listing_error::Code_source::Report_table, path);
  };
  using Kind = Unreadable_entry::Kind;
  // What the window's error box shows: a name cannot add a line or a colour to it.
  EXPECT_STREQ(
      Unreadable_entries_error({{Kind::Folder, refused("/m/faux\n\x1b[31mrouge\x7f")}}).what(),
      "Dossiers illisibles : /m/faux??[31mrouge? (Accès au fichier refusé.)");
  EXPECT_STREQ(Unreadable_entries_error({{Kind::File, refused("/m/a.mp3")}}).what(),
               "Fichiers illisibles : /m/a.mp3 (Accès au fichier refusé.)");
  // Folders come first whatever the order given, while the two files keep theirs. The second
  // heading follows " ; " and so starts in lower case.
  EXPECT_STREQ(Unreadable_entries_error({{Kind::File, refused("/m/b/c.mp3")},
                                         {Kind::Folder, refused("/m/a")},
                                         {Kind::File, refused("/m/b/d.mp3")}})
                   .what(),
               "Dossiers illisibles : /m/a (Accès au fichier refusé.) ; fichiers illisibles : "
               "/m/b/c.mp3 (Accès au fichier refusé.), /m/b/d.mp3 (Accès au fichier refusé.)");
  // CR and LF are replaced one by one, hence two question marks, while both bytes of "é" stay.
  EXPECT_STREQ(Listing_error::With_text("ligne\r\nforgée").what(), "ligne??forgée");
  // A C1 control too, U+009B, which a terminal reads as ESC [; a stray byte stays as it is.
  EXPECT_STREQ(Listing_error::With_text("csi\302\23331mrouge\x9B").what(), "csi?31mrouge\x9B");
}

}  // namespace
}  // namespace sorvane
