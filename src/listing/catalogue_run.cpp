// The catalogue run: every root given and every folder below each, walked as the recursive run
// walks them, into one page that browses and searches them all.
#include <set>
#include <utility>
#include <vector>

#include "listing/catalogue_destination.h"
#include "listing/listing_engine.h"

namespace sorvane {

// Every root is read before the page's file is made: a root that cannot be read ends the run
// with its error, as the selected folder does in the other runs, and the earlier page stays.
// Below them, a folder that cannot be read keeps its place, is named in the page and ends the
// run as a failure once the rest is catalogued. A folder given twice as a root is catalogued
// once, where it was first given.
void Listing_engine::Catalogue_run(const Listing_options& asked) {
  Listing_options options = asked;
  options.With_size = true;
  options.With_date = true;
  options.Browse_recursively = true;
  options.Browse_sub_folders = false;
  std::vector<std::string> roots{options.Directory};
  roots.insert(roots.end(), options.Catalogue.further_roots.begin(),
               options.Catalogue.further_roots.end());
  std::vector<Walked_folder> tops;
  std::set<Folder_identity> root_identities;
  std::vector<std::string> kept_roots;
  for (const auto& root : roots) {
    auto top = Read_walked_folder(options, root, Folder_link::Followed);
    if (top.listing.failure) throw *top.listing.failure;
    if (top.identity && !root_identities.insert(*top.identity).second) continue;
    kept_roots.push_back(root);
    tops.push_back(std::move(top));
  }
  Catalogue_facts facts{kept_roots,
                        options.Mask,
                        services_.path_separator,
                        options.Catalogue.made_at,
                        options.Catalogue.made_at_utc_offset_minutes,
                        options.With_duration};
  Catalogue_destination catalogue(services_.files.Create(listing_file_name_), std::move(facts));
  for (auto& top : tops) {
    catalogue.Begin_root();
    Walk_tree(options, std::move(top),
              [&](Sub_folder_entries& folder) { Write_records(options, catalogue, folder); });
  }
  Stop_if_requested();
  catalogue.Close();
  Listing_put_in_place();
}

}  // namespace sorvane
