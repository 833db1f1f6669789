/*
 * Stores a folder's entries as parallel arrays over one shared name buffer and builds a view of an
 * entry when it is asked for. Whether storage_ is set decides, at each read, between the arrays
 * held here and those handed over by a search; only the former can grow. Times travel as one
 * 64-bit word, made by Pack and taken apart by Unpack and Utc_offset_minutes, which must agree on
 * the field positions.
 */
#include "listing/search_result.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace sorvane {

Search_result::Search_result(std::string text, std::vector<Record> records,
                             std::vector<Details> details)
    : text_(std::move(text)), records_(std::move(records)), details_(std::move(details)) {}

// `storage` must not be null: it is also the mark that the views are in use, and without it the
// result would read its own empty arrays.
Search_result::Search_result(std::shared_ptr<const void> storage, const char* text,
                             std::span<const Record> records, std::span<const Details> details)
    : storage_(std::move(storage)),
      text_view_(text),
      records_view_(records),
      details_view_(details) {}

void Search_result::Add_name(std::string_view name, std::uint32_t attributes) {
  if (storage_) throw std::logic_error("a search's own result takes no more entries");
  // Checked before anything changes, so a refused name leaves the result as it was. A record has
  // 16 bits for the length and 32 for the offset.
  if (name.size() > std::numeric_limits<std::uint16_t>::max() ||
      text_.size() + name.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many or too long names in one search result");
  }
  // The offset is the text's size before the name is appended, so the record has to come first.
  // Only the low 16 attribute bits are kept.
  records_.push_back({static_cast<std::uint32_t>(text_.size()),
                      static_cast<std::uint16_t>(name.size()),
                      static_cast<std::uint16_t>(attributes)});
  text_.append(name);
}

void Search_result::Add(std::string_view name, std::uint32_t attributes) {
  Add_name(name, attributes);
  // Keeps details_ in step with records_ once earlier entries have details.
  if (!details_.empty()) details_.push_back({0, No_date});
}

void Search_result::Add(const Search_entry& entry) {
  // Entries came before without details, so this one's size and time are dropped: a details array
  // shorter than the records would be indexed past its end.
  if (!records_.empty() && details_.empty()) {
    Add(entry.name, entry.attributes);
    return;
  }
  Add_name(entry.name, entry.attributes);
  details_.push_back({entry.size, Pack(entry.last_write, entry.utc_offset_minutes)});
}

const std::vector<Search_result::Unreadable_details>& Search_result::Details_not_read() const {
  static const std::vector<Unreadable_details> none;
  return details_not_read_ ? *details_not_read_ : none;
}

void Search_result::Set_details_not_read(std::vector<Unreadable_details> unreadable) {
  // An empty list is stored as null, and Details_not_read then answers with its static empty
  // vector.
  details_not_read_ =
      unreadable.empty()
          ? nullptr
          : std::make_shared<const std::vector<Unreadable_details>>(std::move(unreadable));
}

// The position is not checked, and the view's name points into the buffer, so adding an entry may
// leave it dangling.
Search_entry_view Search_result::operator[](std::size_t position) const {
  const char* const text = storage_ ? text_view_ : text_.data();
  const Record& record = storage_ ? records_view_[position] : records_[position];
  Search_entry_view view{{text + record.name_offset, record.name_length}, record.attributes};
  const std::span<const Details> details = storage_ ? details_view_ : details_;
  if (!details.empty()) {
    view.size = details[position].size;
    view.last_write = Unpack(details[position].last_write);
    view.utc_offset_minutes = Utc_offset_minutes(details[position].last_write);
  }
  return view;
}

namespace {

constexpr int Offset_shift = 26;
constexpr int Offset_bits = 12;
// The year starts at bit 38 and takes the 26 bits left. The offset sits above the month, so packed
// words do not sort by time.
constexpr int Year_shift = Offset_shift + Offset_bits;
constexpr int Year_bits = 64 - Year_shift;

std::uint64_t Field(std::int64_t value, int bits) {
  return static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << bits) - 1);
}

// A signed field: the value nearest to `value` that its bits can hold.
std::uint64_t Signed_field(std::int64_t value, int bits) {
  // For 12 bits the range is -2048 to 2047; clamping keeps a larger offset from wrapping to the
  // other sign.
  const std::int64_t most = (std::int64_t{1} << (bits - 1)) - 1;
  return Field(std::clamp(value, -most - 1, most), bits);
}

std::int64_t Signed_value(std::uint64_t field, int bits) {
  const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
  // Flipping the sign bit and subtracting it extends the sign: -60 is stored as 0xFC4, which flips
  // to 0x7C4 (1988), and 1988 - 2048 is -60 again.
  return static_cast<std::int64_t>(field ^ sign) - static_cast<std::int64_t>(sign);
}

}  // namespace

Search_result::Packed_time Search_result::Pack(const std::optional<Local_date_time>& when,
                                               int utc_offset_minutes) {
  const auto shown = Shown_date(when);
  if (!shown) return No_date;
  return Field(shown->year, Year_bits) << Year_shift |
         Signed_field(utc_offset_minutes, Offset_bits) << Offset_shift |
         Field(shown->month, 4) << 22 | Field(shown->day, 5) << 17 | Field(shown->hour, 5) << 12 |
         Field(shown->minute, 6) << 6 | Field(shown->second, 6);
}

std::optional<Local_date_time> Search_result::Unpack(Packed_time when) {
  const auto field = [when](int shift, int bits) {
    return static_cast<int>((when >> shift) & ((std::uint64_t{1} << bits) - 1));
  };
  // A real month is at least 1, so a zero month alone marks No_date.
  if (field(22, 4) == 0) return std::nullopt;
  return Local_date_time{static_cast<int>(when >> Year_shift),
                         field(22, 4),
                         field(17, 5),
                         field(12, 5),
                         field(6, 6),
                         field(0, 6)};
}

int Search_result::Utc_offset_minutes(Packed_time when) {
  return static_cast<int>(
      Signed_value((when >> Offset_shift) & ((std::uint64_t{1} << Offset_bits) - 1), Offset_bits));
}

}  // namespace sorvane
