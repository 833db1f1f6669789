/*
 * Checks the conversion of names between UTF-16 and UTF-8. Names that came from UTF-16 survive the
 * way there and back, even with surrogates that have no partner, while bytes that are not UTF-8
 * become replacement characters and cannot be recovered.
 */
#include "names/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane {
namespace {

struct Conversion_case {
  const char* description;
  std::u16string utf16;
  std::string utf8;
};

TEST(Utf16_text, ConvertsBothWaysWithoutLosingAName) {
  // A lone surrogate is written as three bytes, as if it were an ordinary character: 0xD83C
  // becomes ED A0 BC. A proper pair becomes one four-byte sequence.
  const Conversion_case cases[] = {
      {"ASCII", u"Musique\\Jazz", "Musique\\Jazz"},
      {"accented Latin", u"Été à Noël.mp3", "\xC3\x89t\xC3\xA9 \xC3\xA0 No\xC3\xABl.mp3"},
      {"non-Latin scripts", u"Музыка 音楽",
       "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0 "
       "\xE9\x9F\xB3\xE6\xA5\xBD"},
      {"a pair of surrogates is one character", u"\U0001F3B5.wav", "\xF0\x9F\x8E\xB5.wav"},
      {"a lone high surrogate", std::u16string{u'a', char16_t(0xD83C), u'b'},
       "a\xED\xA0\xBC"
       "b"},
      {"a lone low surrogate at the end", std::u16string{u'a', char16_t(0xDFB5)}, "a\xED\xBE\xB5"},
      {"a low surrogate before a high one", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
       "\xED\xB0\x80\xED\xA0\x80"},
      {"empty", u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(Utf8_of_utf16(c.utf16), c.utf8);
    EXPECT_EQ(Utf16_of_utf8(c.utf8), c.utf16);
  }
}

TEST(Utf16_text, TurnsBytesOutsideUtf8IntoTheReplacementCharacter) {
  EXPECT_EQ(Utf16_of_utf8("caf\xE9"), u"caf\uFFFD");
  // One replacement for each stray byte, not one for the whole broken sequence.
  EXPECT_EQ(Utf16_of_utf8("\xF0\x9F"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf16_of_utf8("\xC0\xAF"), u"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace sorvane
