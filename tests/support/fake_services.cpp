/*
 * Keeps in memory what the engine writes to its files and asks of its tracks, and builds made-up
 * search entries. The file and folder objects hold references to their creators, which must
 * outlive them: the settings are read and the results recorded there, where a test can reach them.
 */
#include "support/fake_services.h"

#include <utility>

namespace sorvane::testing {

namespace {

class Fake_file : public Listing_file {
 public:
  Fake_file(Fake_file_creator& owner, std::string path) : owner_(owner), path_(std::move(path)) {}

  void Write_line(std::string_view line) override {
    // The count runs on over the creator's files, and is raised before the check: with
    // fail_at_write 3, two lines pass and the third and later ones throw.
    ++owner_.writes;
    if (owner_.fail_at_write && owner_.writes >= *owner_.fail_at_write) {
      throw Listing_error(owner_.write_error);
    }
    pending_.append(line).append("\r\n");
  }
  void Close() override {
    // Thrown before the move, so a failed close leaves the earlier bytes under this path as they
    // were.
    if (owner_.close_error) throw Listing_error(*owner_.close_error);
    owner_.files[path_] = std::move(pending_);
    owner_.closed.push_back(path_);
  }

 private:
  Fake_file_creator& owner_;
  std::string path_;
  std::string pending_;
};

}  // namespace

class Fake_track_lengths::Folder : public Track_folder {
 public:
  Folder(Fake_track_lengths& owner, std::string path) : owner_(owner), path_(std::move(path)) {}

  std::optional<std::int64_t> Length_ms(std::string_view name) const override {
    const std::string path = path_ + "/" + std::string(name);
    {
      // The engine measures several tracks at once.
      const std::lock_guard lock(owner_.mutex_);
      // Recorded before the outcome is known, so failed and unmeasurable tracks count too; with
      // several threads the order is not fixed.
      owner_.probed.push_back(path);
    }
    if (const auto failing = owner_.unreadable_tracks.find(path);
        failing != owner_.unreadable_tracks.end()) {
      throw Listing_error(failing->second, Listing_error::Code_source::Report_table, path);
    }
    const auto found = owner_.lengths.find(path);
    if (found == owner_.lengths.end()) return std::nullopt;
    return found->second;
  }

 private:
  Fake_track_lengths& owner_;
  std::string path_;
};

std::unique_ptr<const Track_folder> Fake_track_lengths::Open_folder(const std::string& folder) {
  return std::make_unique<Folder>(*this, folder);
}

std::unique_ptr<Listing_file> Fake_file_creator::Create(const std::string& path) {
  if (create_error) throw Listing_error(*create_error);
  return std::make_unique<Fake_file>(*this, path);
}

Search_entry File_entry(std::string name, std::int64_t size) {
  Search_entry entry;
  entry.name = std::move(name);
  entry.size = size;
  // A leading dot hides an entry, as is the custom on Unix, except in "." and ".."; Folder_entry
  // passes through here, so this holds for folders too.
  if (!entry.name.empty() && entry.name.front() == '.' && entry.name != "." && entry.name != "..") {
    entry.attributes |= Attribute_hidden;
  }
  return entry;
}

Search_entry File_entry(std::string name, std::int64_t size, Local_date_time when) {
  Search_entry entry = File_entry(std::move(name), size);
  entry.last_write = when;
  return entry;
}

Search_entry Folder_entry(std::string name) {
  Search_entry entry = File_entry(std::move(name));
  entry.attributes |= Attribute_folder;
  return entry;
}

Search_entry Folder_entry(std::string name, Local_date_time when) {
  Search_entry entry = Folder_entry(std::move(name));
  entry.last_write = when;
  return entry;
}

Search_entry Folder_link_entry(std::string name) {
  Search_entry entry = Folder_entry(std::move(name));
  // Added to the folder attribute, not put in its place, so both are set.
  entry.attributes |= Attribute_link;
  return entry;
}

std::vector<Search_entry> With_dot_entries(std::vector<Search_entry> entries) {
  entries.insert(entries.begin(), {Folder_entry("."), Folder_entry("..")});
  return entries;
}

}  // namespace sorvane::testing
