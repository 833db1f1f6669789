#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "listing/directory_search.h"
#include "listing/listing_file.h"
#include "support/temp_folder.h"

namespace sorvane::testing {

// What the contract that both systems' searches and listing files keep needs of a system: its
// own search and listing files, and the ways of its file system to make what the cases need.
// Each system's tests give one (platform/posix/, platform/windows/), so that one suite holds
// both to the same cases and the two cannot drift apart.
class Contract_system {
 public:
  virtual ~Contract_system() = default;

  virtual std::unique_ptr<Directory_search> Search() const = 0;
  virtual std::unique_ptr<Listing_file> Create_listing_file(const std::string& path) const = 0;
  // A listing file on a disk that fills up once `bytes` are written: the write that crosses the
  // mark stores what fits, the next one is refused.
  virtual std::unique_ptr<Listing_file> Create_listing_file_filling_the_disk_after(
      const std::string& path, std::size_t bytes) const = 0;

  // The path of `name` in `folder`, in the system's form.
  virtual std::string Joined(const std::string& folder, const std::string& name) const = 0;
  // Makes a file, or a folder, that the system holds for hidden, from `name`; returns the name
  // the search gives it.
  virtual std::string Make_hidden(Temp_folder& folder, const std::string& name,
                                  bool is_folder) const = 0;
  // Makes a file whose name is not well-formed text in the system's own encoding, with `before`
  // and `after` around the odd part; returns the name the search gives it, or none where the
  // file system holds no such name.
  virtual std::optional<std::string> Make_file_with_unrepresentable_name(
      Temp_folder& folder, const std::string& before, const std::string& after) const = 0;
  // Takes the reading of a folder away; false where the runner reads every folder whatever
  // its rights.
  virtual bool Make_unreadable_folder(Temp_folder& folder, const std::string& name) const = 0;
  // Makes an existing file one that the runner of Without_privileges may not write, in a folder
  // where they could put a new file in its place.
  virtual void Make_read_only(Temp_folder& folder, const std::string& name) const = 0;
  // Runs `action` as a runner without special rights (it may run in a process of its own) and
  // gives what it returns, 0 to 254.
  virtual int Without_privileges(const std::function<int()>& action) const = 0;

  // The report of a search of a folder that is not there, and of one that is a file, where the
  // system's versions agree on it.
  virtual std::string Missing_folder_report() const = 0;
  virtual std::optional<std::string> File_as_folder_report() const = 0;
};

// The system whose platform layer the tests are built with.
const Contract_system& This_system();

}  // namespace sorvane::testing
