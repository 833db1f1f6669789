/*
 * Turns JSON, CSV and base64 text into plain values for tests and throws on malformed input. The
 * JSON side is a recursive descent over one shared position: the text is first checked as UTF-8,
 * then each value is told apart by its first character, and nested values recurse. Numbers stay
 * text until a caller asks for an integer. The CSV and base64 functions are separate single
 * passes, and all three parsers report errors with a byte offset.
 */
#include "support/record_parsers.h"

#include <charconv>
#include <stdexcept>

#include "names/utf8_decoding.h"

namespace sorvane::testing {

namespace {

[[noreturn]] void Fail(std::string_view what, std::size_t at) {
  throw std::runtime_error(std::string(what) + " at byte " + std::to_string(at));
}

// Keeps only a view, so the text must outlive the reader. `at_` never passes the end of the text,
// so `substr(at_, ...)` cannot throw.
class Json_reader {
 public:
  explicit Json_reader(std::string_view text) : text_(text) {}

  Json_value Whole() {
    // This pass comes first because String() copies unescaped bytes unchanged and relies on them
    // being well-formed UTF-8 already.
    for (std::size_t at = 0; at < text_.size();) {
      const auto character = Decode_utf8(text_, at);
      if (Is_invalid_byte_character(character.value)) Fail("invalid UTF-8", at);
      at += character.length;
    }
    Json_value value = Value();
    Skip_space();
    if (at_ != text_.size()) Fail("text after the value", at_);
    return value;
  }

 private:
  void Skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  char Peek() {
    Skip_space();
    if (at_ >= text_.size()) Fail("unexpected end", at_);
    return text_[at_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'", at_);
    ++at_;
  }
  // Moves on only when the whole word matches, so a failed try leaves the position for the next
  // one. In `nullx` the `x` is refused by whoever reads on.
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  Json_value Value() {
    Json_value value;
    const char c = Peek();
    if (c == '{') {
      value.type = Json_value::Type::Object;
      ++at_;
      if (Peek() == '}') {
        ++at_;
        return value;
      }
      for (;;) {
        if (Peek() != '"') Fail("expected a member's name", at_);
        std::string key = String();
        if (value.Has(key)) Fail("duplicate member " + key, at_);
        Expect(':');
        value.members.emplace_back(std::move(key), Value());
        if (Peek() == '}') break;
        Expect(',');
      }
      ++at_;
    } else if (c == '[') {
      value.type = Json_value::Type::Array;
      ++at_;
      if (Peek() == ']') {
        ++at_;
        return value;
      }
      for (;;) {
        value.items.push_back(Value());
        if (Peek() == ']') break;
        Expect(',');
      }
      ++at_;
    } else if (c == '"') {
      value.type = Json_value::Type::String;
      value.text = String();
    } else if (Literal("null")) {
    } else if (Literal("true")) {
      value.type = Json_value::Type::Boolean;
      value.boolean = true;
    } else if (Literal("false")) {
      value.type = Json_value::Type::Boolean;
    } else {
      // A stray character ends up here too, as does the `]` after a trailing comma, and fails with
      // "expected a digit".
      value.type = Json_value::Type::Number;
      value.text = Number();
    }
    return value;
  }

  std::string Number() {
    const std::size_t start = at_;
    const auto digits = [&] {
      const std::size_t first = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      if (at_ == first) Fail("expected a digit", at_);
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // A leading zero stands alone: `01` ends after the `0`, and the `1` is then refused by the
    // caller as text it does not expect.
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else {
      digits();
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      digits();
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      digits();
    }
    return std::string(text_.substr(start, at_ - start));
  }

  unsigned Hex4() {
    if (at_ + 4 > text_.size()) Fail("short \\u escape", at_);
    unsigned value = 0;
    const auto result = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, value, 16);
    // from_chars takes neither a sign nor a `0x` prefix here and stops at the first character that
    // is no hex digit, so only four digits bring `ptr` to the end.
    if (result.ptr != text_.data() + at_ + 4) Fail("bad \\u escape", at_);
    at_ += 4;
    return value;
  }

  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) Fail("unterminated string", at_);
      const char c = text_[at_++];
      if (c == '"') return out;
      // The cast matters where char is signed: bytes of multi-byte UTF-8 would be negative and
      // count as control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string", at_ - 1);
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) Fail("unterminated escape", at_);
      const char escape = text_[at_++];
      const std::string_view simple = "\"\\/bfnrt";
      const std::string_view meant = "\"\\/\b\f\n\r\t";
      if (const auto found = simple.find(escape); found != std::string_view::npos) {
        out += meant[found];
      } else if (escape == 'u') {
        char32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) Fail("lone low surrogate", at_);
        if (code >= 0xD800 && code <= 0xDBFF) {
          if (!Literal("\\u")) Fail("lone high surrogate", at_);
          const char32_t low = Hex4();
          if (low < 0xDC00 || low > 0xDFFF) Fail("lone high surrogate", at_);
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        Append_utf8(code, out);
      } else {
        Fail("unknown escape", at_ - 1);
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

const Json_value& Json_value::operator[](std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return value;
  }
  throw std::runtime_error("no member " + std::string(key));
}

bool Json_value::Has(std::string_view key) const {
  for (const auto& member : members) {
    if (member.first == key) return true;
  }
  return false;
}

std::int64_t Json_value::Integer() const {
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at a `.` or an exponent, so `1.0` and `1e3` are refused although whole in
  // value. The type test refuses a string such as `"12"`.
  if (type != Type::Number || result.ptr != text.data() + text.size()) {
    throw std::runtime_error("not a whole number: " + text);
  }
  return value;
}

Json_value Parse_json(std::string_view text) {
  return Json_reader(text).Whole();
}

std::vector<std::vector<std::string>> Parse_csv(std::string_view text,
                                                std::string_view separators) {
  const auto is_separator = [&](std::size_t at) {
    return at < text.size() && separators.find(text[at]) != std::string_view::npos;
  };
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> row;
    // Each turn reads one field, then needs a separator or CR LF. An empty text gives no rows, a
    // bare CR LF one row with one empty field, and a separator just before CR LF adds an empty
    // last field.
    for (;;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
          if (at >= text.size()) Fail("unterminated quoted field", at);
          if (text[at] != '"') {
            field += text[at];
          } else if (at + 1 < text.size() && text[at + 1] == '"') {
            // Of a doubled quote one is kept and both are passed, the second by the loop's own
            // step: `"a""b"` gives `a"b`.
            field += '"';
            ++at;
          } else {
            ++at;
            break;
          }
        }
      } else {
        while (at < text.size() && !is_separator(at) && text[at] != '\r' && text[at] != '\n') {
          if (text[at] == '"') Fail("quote in an unquoted field", at);
          field += text[at++];
        }
      }
      row.push_back(std::move(field));
      if (is_separator(at)) {
        ++at;
        continue;
      }
      if (text.substr(at, 2) != "\r\n") Fail("a row that does not end in CR LF", at);
      at += 2;
      break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string Base64_decoded(std::string_view text) {
  static constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) Fail("base64 of a length that is no multiple of 4", text.size());
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); at += 4) {
    unsigned group = 0;
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      const bool last_group = at + 4 == text.size();
      // Padding is taken only in the last two places of the last group, and in the third only with
      // another in the fourth. Any other `=` fails the alphabet lookup below.
      if (c == '=' && last_group && i >= 2 && (i == 3 || text[at + 3] == '=')) {
        ++padding;
        group <<= 6;
        continue;
      }
      const auto digit = alphabet.find(c);
      if (digit == std::string_view::npos || padding > 0) Fail("not base64", at + i);
      group = group << 6 | static_cast<unsigned>(digit);
    }
    // Four digits make 24 bits, and each `=` adds six zero bits and drops one byte. `QQ==` gives
    // the group 0x410000, of which only 0x41, `A`, is written.
    bytes += static_cast<char>(group >> 16);
    if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) bytes += static_cast<char>(group & 0xFF);
  }
  return bytes;
}

}  // namespace sorvane::testing
