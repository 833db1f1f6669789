#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/catalogue_page.h"
#include "listing/catalogue_tables.h"
#include "listing/listing_file.h"
#include "listing/record_destination.h"

namespace sorvane {

// The catalogue as the walk makes it: each folder's entries packed into the catalogue's tables
// as they come, and the page written from them once every root has been walked. A folder's
// place in the tree is told by its path, which the walk makes by joining its parent's and its
// name: the folders open above it are those whose path and a separator begin its own.
class Catalogue_destination final : public Record_destination {
 public:
  Catalogue_destination(std::unique_ptr<Listing_file> file, Catalogue_facts facts);

  // The next folder begun is a root, a top entry of the page named by its whole path.
  void Begin_root() { root_due_ = true; }

  void Begin_folder(std::string_view folder, const Listing_error* failure) override;
  void Write_entry(const Entry_record& entry) override;
  void End_folder() override;
  // Writes the page, then closes its file, which puts it in place.
  void Close() override;

  const Catalogue_tables& Tables() const { return tables_; }

 private:
  struct Open_folder {
    std::string path;
    std::size_t index;
  };
  void Add_to_kind_runs(bool folder);
  void Add_date(const Entry_record& entry);

  std::unique_ptr<Listing_file> file_;
  Catalogue_facts facts_;
  Catalogue_tables tables_;
  // The folder being listed and those above it, up to its root.
  std::vector<Open_folder> open_folders_;
  bool root_due_ = true;
  std::size_t folder_entries_ = 0;
  // The run of entries of one kind being counted.
  bool run_of_folders_ = false;
  std::uint64_t run_length_ = 0;
  // The date column's last date and the run of its offset from UTC.
  std::int64_t last_local_seconds_ = 0;
  std::size_t offset_index_ = 0;
  std::uint64_t offset_run_ = 0;
};

}  // namespace sorvane
