#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_error.h"
#include "listing/search_entry.h"

namespace sorvane {

// One entry of a search result as the runs read it: the name points into the result, which
// must outlive it.
struct Search_entry_view {
  std::string_view name;
  std::uint32_t attributes = 0;
  std::int64_t size = 0;
  std::optional<Local_date_time> last_write{};  // none where no date can be shown
  int utc_offset_minutes = 0;                   // as Search_entry has it

  bool Is_folder() const { return (attributes & Attribute_folder) != 0; }
  bool Is_hidden_or_system() const {
    return (attributes & (Attribute_hidden | Attribute_system)) != 0;
  }
  bool Is_link() const { return (attributes & Attribute_link) != 0; }
  bool Details_unknown() const { return (attributes & Attribute_details_unknown) != 0; }
};

// The entries one search yields, in the search's order, packed for folders of a million
// entries: the names share one buffer, and an entry costs eight bytes besides its name (sixteen
// more when sizes and times were asked for), instead of a string and a record of its own.
// A result either holds its arrays itself or points into arrays that a search made and hands
// over with their owner; copies share those.
class Search_result {
 public:
  // Where an entry's name lies in the text, and its attribute bits.
  struct Record {
    std::uint32_t name_offset;
    std::uint16_t name_length;
    std::uint16_t attributes;
  };
  // A last-write time packed into eight bytes: the year in the high 26 bits, then the offset
  // from UTC in minutes in 12 bits (signed), then month, day, hour, minute and second in 4, 5,
  // 5, 6 and 6 bits. No_date, whose month is 0, stands for a time that no listing can show.
  using Packed_time = std::uint64_t;
  static constexpr Packed_time No_date = 0;
  struct Details {
    std::int64_t size;
    Packed_time last_write;
  };

  Search_result() = default;
  // Takes a text that holds every name (and may hold other bytes between them), the entries'
  // records in order and, when the search read them, their details in the same order.
  Search_result(std::string text, std::vector<Record> records, std::vector<Details> details);
  // Points into arrays that `storage` keeps alive: the records' names lie in `text`, and
  // `details` is empty or holds one for each record.
  Search_result(std::shared_ptr<const void> storage, const char* text,
                std::span<const Record> records, std::span<const Details> details);

  // Adds an entry at the end of a result that holds its arrays, with or without its size and
  // time. The first entry decides: a result holds details for all of its entries or for none.
  void Add(std::string_view name, std::uint32_t attributes);
  void Add(const Search_entry& entry);

  std::size_t size() const { return storage_ ? records_view_.size() : records_.size(); }

  // How many reads of the folder's files are worth having in flight at once, as the search
  // judged from the file system that holds it: one for each core on a local disk, many on a
  // network share, where each read waits on a round trip.
  unsigned Reads_in_flight() const { return reads_in_flight_; }
  void Set_reads_in_flight(unsigned reads) { reads_in_flight_ = reads < 1 ? 1 : reads; }
  bool empty() const { return size() == 0; }

  // The entries whose size and time could not be read (Attribute_details_unknown), each with
  // its failure, which names it; in the result's order.
  struct Unreadable_details {
    std::size_t position;
    Listing_error failure;
  };
  const std::vector<Unreadable_details>& Details_not_read() const;
  void Set_details_not_read(std::vector<Unreadable_details> unreadable);

  Search_entry_view operator[](std::size_t position) const;
  // The length of an entry's name, without the rest of the entry.
  std::size_t Name_length(std::size_t position) const {
    return storage_ ? records_view_[position].name_length : records_[position].name_length;
  }

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Search_entry_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Search_entry_view;

    const_iterator() = default;
    const_iterator(const Search_result* result, std::size_t position)
        : result_(result), position_(position) {}
    Search_entry_view operator*() const { return (*result_)[position_]; }
    const_iterator& operator++() {
      ++position_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++position_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.position_ == b.position_;
    }

   private:
    const Search_result* result_ = nullptr;
    std::size_t position_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // A time whose year no listing can show packs as No_date (see Shown_date), so that every
  // result, a system's search or a made-up one, holds only dates that can be shown.
  static Packed_time Pack(const std::optional<Local_date_time>& when, int utc_offset_minutes = 0);
  static std::optional<Local_date_time> Unpack(Packed_time when);
  static int Utc_offset_minutes(Packed_time when);

 private:
  void Add_name(std::string_view name, std::uint32_t attributes);

  unsigned reads_in_flight_ = 1;
  // Shared by copies; none in the usual case.
  std::shared_ptr<const std::vector<Unreadable_details>> details_not_read_;
  // Held here...
  std::string text_;
  std::vector<Record> records_;
  std::vector<Details> details_;  // empty, or one for each record
  // ...or handed over by a search.
  std::shared_ptr<const void> storage_;
  const char* text_view_ = nullptr;
  std::span<const Record> records_view_;
  std::span<const Details> details_view_;
};

}  // namespace sorvane
