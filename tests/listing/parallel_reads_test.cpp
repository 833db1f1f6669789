// Reads made many at once give the bytes and the failures of reads made one after the other,
// whatever order they end in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/listing_error.h"

namespace sorvane::testing {
namespace {

// The number at the end of a path ("/root/d7/t12.wav" gives 12): the later an item comes, the
// sooner it is answered, so that reads in flight end in the reverse of their order.
int Number_in(const std::string& path) {
  // Takes the last run of digits wherever it stands, so names used here must have no digit in
  // their extension: "t12.mp3" would give 3. A path without digits gives 0.
  const auto digits = path.find_last_of("0123456789");
  if (digits == std::string::npos) return 0;
  auto first = digits;
  while (first > 0 && std::isdigit(static_cast<unsigned char>(path[first - 1]))) --first;
  return std::stoi(path.substr(first, digits - first + 1));
}

void Pause_reversed(const std::string& path) {
  // The factor runs from 40 down to 1, so the pause is 2000 to 50 microseconds: t0 waits 2000 and
  // t29 waits (40 - 29) * 50 = 550. The remainder keeps it positive for numbers of 40 and more.
  std::this_thread::sleep_for(std::chrono::microseconds((40 - Number_in(path) % 40) * 50));
}

// Delays each search by the folder's number, then passes it on unchanged, so only the order in
// which answers arrive differs from the fake's.
class Reversing_search : public Directory_search {
 public:
  explicit Reversing_search(Directory_search& fakes) : fakes_(fakes) {}
  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override {
    Pause_reversed(std::string(folder));
    return fakes_.Search(folder, mask, filter, details);
  }

 private:
  Directory_search& fakes_;
};

// Tracks whose number ends in 3 cannot be timed; those ending in 7 make a reader throw, and
// those ending in 9 cannot be read.
class Reversing_folder : public Track_folder {
 public:
  explicit Reversing_folder(std::string path) : path_(std::move(path)) {}
  std::optional<std::int64_t> Length_ms(std::string_view name) const override {
    const std::string path = path_ + "/" + std::string(name);
    // The pause comes before the failures too, so errors also arrive out of order.
    Pause_reversed(path);
    const int number = Number_in(path);
    if (number % 10 == 7) throw std::runtime_error("content that no reader makes sense of");
    if (number % 10 == 9) throw Listing_error(5, Listing_error::Code_source::Report_table, path);
    if (number % 10 == 3) return std::nullopt;
    // Track 12 gives 12'500 ms, listed as 0:12; the extra half second is truncated.
    return 1000 * number + 500;
  }

 private:
  std::string path_;
};

class Reversing_probe : public Track_length_probe {
 public:
  std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) override {
    return std::make_unique<Reversing_folder>(folder);
  }
};

class Parallel_reads : public Engine_test {
 protected:
  void SetUp() override {
    std::vector<Search_entry> folders = {Folder_entry("."), Folder_entry("..")};
    for (int d = 0; d < 12; ++d) {
      folders.push_back(Folder_entry("d" + std::to_string(d)));
      std::vector<Search_entry> tracks = {Folder_entry("."), Folder_entry("..")};
      for (int t = 0; t < 30; ++t) {
        tracks.push_back(File_entry("t" + std::to_string(t) + ".wav", t));
        // Eight text files among the thirty tracks of each folder: lines that need no length have
        // to keep their place between lines that wait for one.
        if (t % 4 == 0) tracks.push_back(File_entry("note" + std::to_string(t) + ".txt", 1));
      }
      fakes.search.results["/root/d" + std::to_string(d) + "/*.*"] = tracks;
    }
    fakes.search.results["/root/*.*"] = folders;
    // d5 has entries like the others but is refused with code 5, which puts an unreadable folder
    // in the middle of the listing.
    fakes.search.unreadable_folders["/root/d5"] = 5;
  }

  // The listing's bytes, or the lines shown, and the failure's text, for reads one at a time
  // or many at once.
  std::pair<std::string, std::string> Run(Listing_options options, unsigned reads) {
    // Each run has its own host, services and engine, and takes only the search data and the
    // failing write from the fixture. The number of reads in flight is then the only difference
    // between two runs with the same options.
    Recording_host run_host;
    Fake_services services;
    services.search.results = fakes.search.results;
    services.search.unreadable_folders = fakes.search.unreadable_folders;
    services.search.reads_in_flight = reads;
    services.files.fail_at_write = fakes.files.fail_at_write;
    Reversing_search search(services.search);
    Reversing_probe probe;
    // The engine is wired by hand so that the delaying search and probe replace the plain fakes,
    // while the other services stay as they are.
    auto wired = services.Services();
    Listing_engine parallel(
        run_host,
        Listing_services{search, wired.files, probe, wired.associations, wired.launcher, {}});
    // Answers the save dialog; without it a run that writes a file would be cancelled.
    run_host.file_names.push_back(listing_path);
    std::string failure;
    try {
      Run_and_finish(parallel, run_host, options);
    } catch (const Listing_error& error) {
      failure = error.what();
    }
    // A listing that was not put in place reads as empty here, so after a failed write the
    // comparison rests on the number of writes and the failure's text.
    std::string result = services.files.files[listing_path];
    for (const auto& shown : run_host.shown) {
      for (const auto& line : shown) result += line + "\n";
    }
    // The number of writes is part of the result, so a run that goes on writing after a failure
    // differs even where the bytes agree.
    return {result + "writes=" + std::to_string(services.files.writes), failure};
  }
};

TEST_F(Parallel_reads, GiveTheBytesAndFailuresOfReadsOneAfterTheOther) {
  for (const auto kind :
       {Output_kind::Text_file, Output_kind::Html_file, Output_kind::String_list}) {
    for (const bool sub_folders : {false, true}) {
      auto options = Options(kind, sub_folders ? "/root" : "/root/d3");
      options.Browse_sub_folders = sub_folders;
      options.With_duration = true;
      options.Ordered = true;
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (sub_folders ? " sub-folders" : ""));
      const auto one_at_a_time = Run(options, 1);
      // Makes sure that the reference run listed timed tracks; otherwise two empty results would
      // count as equal.
      EXPECT_NE(one_at_a_time.first.find("t12.wav 0:12"), std::string::npos);
      // Repeated because thread timing varies, and a wrong order may not show in a single round.
      for (int round = 0; round < 3; ++round) EXPECT_EQ(Run(options, 16), one_at_a_time);
      // The unreadable tracks are named in the listing's order, after the folders.
      const std::string refused = " (Accès au fichier refusé.)";
      if (sub_folders) {
        EXPECT_TRUE(one_at_a_time.second.starts_with(
            "Dossiers illisibles : /root/d5" + refused +
            " ; fichiers illisibles : /root/d0/t9.wav" + refused + ", /root/d0/t19.wav" + refused +
            ", /root/d0/t29.wav" + refused + ", /root/d1/t9.wav"))
            << one_at_a_time.second;
      } else {
        // Only 9, 19 and 29 are named. Tracks ending in 3, which have no length, and those ending
        // in 7, whose reader throws another kind of exception, add nothing to the failure.
        EXPECT_EQ(one_at_a_time.second, "Fichiers illisibles : /root/d3/t9.wav" + refused +
                                            ", /root/d3/t19.wav" + refused + ", /root/d3/t29.wav" +
                                            refused);
      }
    }
  }
}

// The failure's text is the write's alone: t9 of the first folder is unreadable, but such tracks
// are not reported once a write has ended the run. The number of writes must match as well, so
// reads made ahead may not lead to further lines.
TEST_F(Parallel_reads, AWriteThatFailsPartWayStopsWhereItWouldOneAfterTheOther) {
  auto options = Options(Output_kind::Text_file, "/root");
  options.Browse_sub_folders = true;
  options.With_duration = true;
  for (const int failing_write : {2, 40, 150}) {
    fakes.files.fail_at_write = failing_write;
    const auto one_at_a_time = Run(options, 1);
    EXPECT_EQ(one_at_a_time.second, "Disque plein.");
    EXPECT_EQ(Run(options, 16), one_at_a_time) << "failing at write " << failing_write;
  }
}

// A share of large sub-folders whose search results count the entries they hold while they
// live, and the most they ever held at once.
class Counting_search : public Directory_search {
 public:
  static constexpr std::size_t Sub_folders = 12;
  static constexpr std::size_t Entries = 100'000;

  Search_result Search(std::string_view folder, std::string_view, Search_filter,
                       Entry_details) override {
    // The result shares ownership of this block, so its entries count as held until the last copy
    // of the result is gone.
    auto held = std::make_shared<Held_entries>(*this);
    if (folder == "/share") {
      for (std::size_t i = 0; i < Sub_folders; ++i) {
        held->Add("d" + std::to_string(i), Attribute_folder);
      }
    } else {
      for (std::size_t i = 0; i < Entries; ++i) held->Add("f" + std::to_string(i), 0);
    }
    // Counted once all entries are added. The destructor subtracts the size of records, so the
    // list must not change after this.
    held->Count();
    // The pointer to the text is taken after the last Add, since a growing string can move its
    // characters.
    Search_result result(held, held->text.data(), held->records, {});
    // Allows 32 reads at once, more than there are sub-folders, so this number alone would let all
    // twelve be held together. Whatever keeps the count lower has to come from the engine.
    result.Set_reads_in_flight(Remote_reads);
    return result;
  }

  std::size_t Most_held() {
    const std::lock_guard lock(mutex_);
    return most_;
  }

 private:
  static constexpr unsigned Remote_reads = 32;

  struct Held_entries {
    explicit Held_entries(Counting_search& owner) : owner(owner) {}
    ~Held_entries() {
      // Results may be released on another thread than the one that searched, so the shared counts
      // change only under the lock.
      const std::lock_guard lock(owner.mutex_);
      owner.held_ -= records.size();
    }
    void Add(const std::string& name, std::uint16_t attributes) {
      // The offset is the text's length before the name is appended: "d0" is at 0 with length 2,
      // and "d1" follows at 2.
      records.push_back({static_cast<std::uint32_t>(text.size()),
                         static_cast<std::uint16_t>(name.size()), attributes});
      text += name;
    }
    void Count() {
      const std::lock_guard lock(owner.mutex_);
      owner.held_ += records.size();
      owner.most_ = std::max(owner.most_, owner.held_);
    }
    Counting_search& owner;
    std::string text;
    std::vector<Search_result::Record> records;
  };

  std::mutex mutex_;
  std::size_t held_ = 0;
  std::size_t most_ = 0;
};

TEST_F(Parallel_reads, LargeSubFoldersReadAheadHoldAboutTwoOfThemAtOnce) {
  // 64 sub-folders read ahead once held 909 MB on a share where one needed 40 MB.
  Counting_search search;
  Recording_host run_host;
  run_host.file_names.push_back(listing_path);
  auto wired = fakes.Services();
  Listing_engine engine_on_share(
      run_host,
      Listing_services{search, wired.files, wired.tracks, wired.associations, wired.launcher, {}});
  auto options = Options(Output_kind::Text_file, "/share");
  options.Browse_sub_folders = true;
  Run_and_finish(engine_on_share, run_host, options);
  // The last sub-folder's header followed by its first entry shows that the run got to the end, so
  // the low count is not due to stopping early.
  EXPECT_NE(fakes.files.files[listing_path].find("Nom du disque : /share/d11\r\nf0\r\n"),
            std::string::npos);
  // Two sub-folders of 100'000 entries plus the 12 entries of the share itself, whose result may
  // still be held while they are read: 200'012 at most.
  EXPECT_LE(search.Most_held(), 2 * Counting_search::Entries + Counting_search::Sub_folders);
}

}  // namespace
}  // namespace sorvane::testing
