// The recursive run: the selected folder and every folder below it, depth first, each under a
// header as the sub-folder run writes them, in every kind.
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "listing/listing_engine.h"
#include "parallel/tree_in_order.h"

namespace sorvane {

// A folder that cannot be read at the top ends the run before any listing file is made, as in
// the other runs; below it, a folder that cannot be read (access refused, gone since its parent
// was read) keeps its header, and the run lists the rest and ends as a failure that names it.
void Listing_engine::Recurse_whole_tree(const Listing_options& options) {
  const Output_kind kind = options.Kind;
  const auto read_top = [&] {
    // The folder chosen may be a link; the ones below it are entered as folders only.
    auto top = Read_walked_folder(options, options.Directory, Folder_link::Followed);
    if (top.listing.failure) throw *top.listing.failure;
    return top;
  };
  if (kind == Output_kind::String_list) {
    auto top = read_top();
    host_.Clear_listing_lines();
    Listing_lines_destination destination(host_);
    Walk_tree(options, std::move(top),
              [&](Sub_folder_entries& folder) { List_sub_folder(options, destination, folder); });
    Stop_if_requested();
    result_.show_listing_lines = true;
    Report_unreadable_entries();
    return;
  }
  auto top = read_top();
  if (Is_record_kind(kind)) {
    auto records = Create_record_listing(options);
    Walk_tree(options, std::move(top),
              [&](Sub_folder_entries& folder) { Write_records(options, *records, folder); });
    Stop_if_requested();
    records->Close();
    Listing_put_in_place();
    return;
  }
  auto listing = Create_listing_file(kind);
  auto& destination = *listing;
  Write_sub_folder_run_header(options, destination);
  Walk_tree(options, std::move(top),
            [&](Sub_folder_entries& folder) { List_sub_folder(options, destination, folder); });
  Close(destination);
}

Listing_engine::Walked_folder Listing_engine::Read_walked_folder(const Listing_options& options,
                                                                 std::string folder,
                                                                 Folder_link link) {
  Walked_folder walked{{std::move(folder), {}, std::nullopt}, std::nullopt, {}, nullptr};
  const std::string& path = walked.listing.folder;
  try {
    auto read = Walk_entries(options, path, link);
    walked.identity = read.below.identity;
    walked.sub_folders = std::move(read.below.names);
    walked.listing.entries = std::move(read.entries);
  } catch (const Listing_error& error) {
    walked.listing.failure = error;
  }
  return walked;
}

// The next folders are read while the one before is listed, as many at once as the selected
// folder's file system suits (on a share each reading waits on round trips), and listed
// strictly in the order of a walk made a folder at a time. A folder reached a second time (a
// bind mount of a folder into itself or into the tree) is listed only where the walk first met
// it: which one that is follows from the order of the walk, not from the order of the reads.
void Listing_engine::Walk_tree(const Listing_options& options, Walked_folder top,
                               const Folder_lister& list_folder) {
  const unsigned reads = top.listing.entries.Reads_in_flight();
  std::set<Folder_identity> listed;
  using Place = std::shared_ptr<const Walk_place>;
  top.place = std::make_shared<const Walk_place>(Walk_place{nullptr, top.listing.folder});
  const Tree_walk<Place, Walked_folder> walk{
      [&](const Place& place) {
        auto folder = Read_walked_folder(options, Path_of(*place), Folder_link::Refused);
        folder.place = place;
        return folder;
      },
      [&](const Walked_folder& folder) {
        std::vector<Place> places;
        places.reserve(folder.sub_folders.size());
        for (auto& name : folder.sub_folders) {
          places.push_back(std::make_shared<const Walk_place>(Walk_place{folder.place, name}));
        }
        return places;
      },
      [&](Walked_folder& folder) {
        if (folder.identity && !listed.insert(*folder.identity).second) return false;
        Stop_if_requested();
        list_folder(folder.listing);
        return true;
      }};
  // Threads of the walk's own: they wait on the listing while they hold what they read ahead,
  // and must leave the engine's pool to the tracks of the folder being listed.
  Thread_pool readers(reads);
  Make_tree_in_order(readers, std::move(top), reads, 2 * std::size_t{reads}, walk,
                     {[](const Walked_folder& folder) { return folder.listing.entries.size(); },
                      Least_entries_read_ahead});
}

// The names joined as Joined_path joins a folder and a name, from the folder chosen down.
std::string Listing_engine::Path_of(const Walk_place& place) const {
  std::vector<const Walk_place*> up;
  std::size_t size = 0;
  for (const Walk_place* at = &place; at != nullptr; at = at->parent.get()) {
    up.push_back(at);
    size += at->name.size() + 1;
  }
  std::string path;
  path.reserve(size);
  path = up.back()->name;
  for (auto at = std::next(up.rbegin()); at != up.rend(); ++at) {
    path += services_.path_separator;
    path += (*at)->name;
  }
  return path;
}

}  // namespace sorvane
