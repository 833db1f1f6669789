#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "listing/associations.h"
#include "listing/directory_search.h"
#include "listing/listing_error.h"
#include "listing/listing_file.h"
#include "listing/listing_services.h"
#include "listing/track_length.h"

namespace sorvane::testing {

// A made-up file system: each search pattern, the folder, "/" and the mask, yields the entries
// the test gave it, in order; a folder given an error code cannot be read.
class Fake_directory_search : public Directory_search {
 public:
  std::map<std::string, std::vector<Search_entry>> results;
  std::map<std::string, int> unreadable_folders;  // folder -> the code its search fails with
  struct Request {
    std::string pattern;
    Search_filter filter;
    Entry_details details;
  };
  std::vector<Request> requests;

  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override {
    const std::string pattern = std::string(folder) + "/" + std::string(mask);
    {
      // The engine may read several folders at once.
      const std::lock_guard lock(mutex_);
      requests.push_back({pattern, filter, details});
    }
    if (const auto failing = unreadable_folders.find(std::string(folder));
        failing != unreadable_folders.end()) {
      throw Listing_error(failing->second, Listing_error::Code_source::Report_table,
                          std::string(folder));
    }
    Search_result result;
    std::vector<Search_result::Unreadable_details> not_read;
    const auto found = results.find(pattern);
    if (found != results.end()) {
      for (auto entry : found->second) {
        const std::string path = std::string(folder) + "/" + entry.name;
        const auto unknown = unreadable_details.find(path);
        if (details == Entry_details::Size_and_time && unknown != unreadable_details.end()) {
          entry.attributes |= Attribute_details_unknown;
          entry.size = 0;
          entry.last_write = {};
          not_read.push_back(
              {result.size(),
               Listing_error(unknown->second, Listing_error::Code_source::Report_table, path)});
        }
        result.Add(entry);
      }
    }
    result.Set_details_not_read(std::move(not_read));
    result.Set_reads_in_flight(reads_in_flight);
    return result;
  }

  // The entries (the folder, "/" and the name) whose size and date cannot be read, with the
  // code their reading fails with: a search with details lists them without.
  std::map<std::string, int> unreadable_details;

  // What the searches tell the engine of the reads worth having in flight.
  unsigned reads_in_flight = 1;

  // Where each folder lies, as the walk down a tree is told: two folders given one identity are
  // the same folder reached twice.
  std::map<std::string, Folder_identity> identities;
  Folders_to_walk Sub_folders_to_walk(std::string_view folder) override {
    auto found = Directory_search::Sub_folders_to_walk(folder);
    if (const auto known = identities.find(std::string(folder)); known != identities.end()) {
      found.identity = known->second;
    }
    return found;
  }

 private:
  std::mutex mutex_;
};

// Listing files kept in memory, replaced whole as real ones are: a file's bytes reach `files`
// only when it is closed. A file can be made to fail at a given write.
class Fake_file_creator : public Listing_file_creator {
 public:
  std::map<std::string, std::string> files;  // the bytes of each file closed
  std::optional<int> create_error;           // Create throws this code
  std::optional<int> fail_at_write;          // the n-th Write_line (from 1) throws...
  int write_error = 101;                     // ...this code
  std::optional<int> close_error;
  int writes = 0;
  std::vector<std::string> closed;

  std::unique_ptr<Listing_file> Create(const std::string& path) override;
};

// Track lengths by path (the folder, "/" and the name); a path not given has no measurable
// audio, and one given an error code cannot be read.
class Fake_track_lengths : public Track_length_probe {
 public:
  std::map<std::string, std::int64_t> lengths;
  std::map<std::string, int> unreadable_tracks;  // path -> the code its reading fails with
  std::vector<std::string> probed;

  std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) override;

 private:
  class Folder;
  std::mutex mutex_;
};

// No association at all: the offer to open never asks.
class No_associations : public Association_registry {
 public:
  std::vector<std::string> looked_up;
  std::optional<std::string> File_type_of_extension(std::string_view extension) override {
    looked_up.emplace_back(extension);
    return std::nullopt;
  }
  std::optional<File_type_commands> Commands_of_file_type(std::string_view) override {
    return std::nullopt;
  }
};

using No_launcher = No_program_launcher;

// The fakes together, ready to hand to an engine.
struct Fake_services {
  Fake_directory_search search;
  Fake_file_creator files;
  Fake_track_lengths tracks;
  No_associations associations;
  No_launcher launcher;
  Regional_date_settings date_settings;

  Listing_services Services() {
    return Listing_services{search, files, tracks, associations, launcher, date_settings};
  }
};

// Shorthands for made-up entries, without a date unless one is given.
Search_entry File_entry(std::string name, std::int64_t size = 0);
Search_entry File_entry(std::string name, std::int64_t size, Local_date_time when);
Search_entry Folder_entry(std::string name);
Search_entry Folder_entry(std::string name, Local_date_time when);
// A symbolic link to a folder.
Search_entry Folder_link_entry(std::string name);
// "." and ".." as a search yields them first in a folder that is not the root.
std::vector<Search_entry> With_dot_entries(std::vector<Search_entry> entries);

}  // namespace sorvane::testing
