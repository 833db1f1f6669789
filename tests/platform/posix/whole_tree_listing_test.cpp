// The run over a whole tree through the real search and files: a folder that vanishes once its
// parent has named it, and the same bytes whether folders are read ahead or one at a time.
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "listing/listing_error.h"
#include "real_services.h"
#include "support/posix/deep_folder.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// The real search, except that `changing` is changed just before the walk reads it, as if
// another program changed it once its parent had been read.
class Changing_search : public Directory_search {
 public:
  Changing_search(Directory_search& real, std::filesystem::path changing,
                  std::function<void(const std::filesystem::path&)> change)
      : real_(real), changing_(std::move(changing)), change_(std::move(change)) {}
  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override {
    return real_.Search(folder, mask, filter, details);
  }
  Walked_entries Walk_folder(std::string_view folder, Folder_link link, std::string_view mask,
                             Search_filter filter, Entry_details details) override {
    if (std::filesystem::path(folder) == changing_) change_(changing_);
    return real_.Walk_folder(folder, link, mask, filter, details);
  }
  std::unique_ptr<Search_run> Begin_run() override { return real_.Begin_run(); }

 private:
  Directory_search& real_;
  std::filesystem::path changing_;
  std::function<void(const std::filesystem::path&)> change_;
};

class Whole_tree_listing : public ::testing::Test {
 protected:
  Temp_folder tree;
  Temp_folder output;
  Real_services real;

  std::string Run(Directory_search& search, const Listing_options& options, std::string& failure) {
    Recording_host host;
    auto services = real.Services("fr_FR", &search);
    Listing_engine engine(host, services);
    const auto path = (output.Path() / "listing").string();
    host.file_names.push_back(path);
    failure.clear();
    try {
      Run_and_finish(engine, host, options);
    } catch (const Listing_error& error) {
      failure = error.what();
    }
    if (options.Kind == Output_kind::String_list) return Joined_lines(host.shown.at(0));
    return Read_file(path);
  }
  Listing_options Whole_tree(Output_kind kind) const {
    Listing_options options;
    options.Kind = kind;
    options.Directory = tree.Directory();
    options.Browse_recursively = true;
    return options;
  }
};

// A folder that is gone, or that a link to another tree has taken the place of, once its
// parent was read keeps its header and fails the run: the walk never lists another tree.
TEST_F(Whole_tree_listing, AFolderThatVanishedOrBecameALinkKeepsItsHeaderAndFailsTheRun) {
  Temp_folder elsewhere;
  elsewhere.Write_file("secret.txt");
  struct Case {
    const char* change;
    std::function<void(const std::filesystem::path&)> apply;
    const char* failure;
  };
  const Case cases[] = {
      {"removed", [](const auto& path) { std::filesystem::remove_all(path); },
       "Fichier introuvable."},
      {"a link to another tree",
       [&](const auto& path) {
         std::filesystem::remove_all(path);
         std::filesystem::create_directory_symlink(elsewhere.Path(), path);
       },
       "Nom de fichier incorrect."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    std::filesystem::remove_all(tree.Path() / "b");
    tree.Write_file("a/one.txt");
    tree.Write_file("b/gone/two.txt");
    tree.Write_file("c/three.txt");
    Changing_search search(real.search, tree.Path() / "b" / "gone", c.apply);
    std::string failure;
    const auto dir = tree.Directory();
    EXPECT_EQ(Run(search, Whole_tree(Output_kind::String_list), failure),
              "Nom du disque : " + dir + "\na\nb\nc\nNom du disque : " + dir +
                  "/a\none.txt\nNom du disque : " + dir + "/b\ngone\nNom du disque : " + dir +
                  "/b/gone\nNom du disque : " + dir + "/c\nthree.txt\n");
    EXPECT_EQ(failure, "Dossiers illisibles : " + dir + "/b/gone (" + c.failure + ")");
  }
}

// However deep the tree, each folder costs the same: it is opened once, from its parent's
// descriptor, and its tracks from the same folder. Opened by its whole path, each folder past
// PATH_MAX was walked to from the root a name at a time, a time in the square of the depth.
int opens = 0;
int Counting_open_at(int folder, const char* name, int flags, mode_t mode) {
  ++opens;
  return Real_system_calls().open_at(folder, name, flags, mode);
}

TEST_F(Whole_tree_listing, EachFolderOfAChainPastThePathLimitIsOpenedOnce) {
  Deep_folder chain(tree.Path(), PATH_MAX + 2000, 8);
  const std::size_t levels = chain.Levels();
  const int sub_folders = 20;
  for (int i = 0; i < sub_folders; ++i) chain.Add("album " + std::to_string(i), {}, true);
  chain.Add("piste.wav", Silent_wav(1000, 2500));
  System_calls counting = Real_system_calls();
  counting.open_at = &Counting_open_at;
  Posix_directory_search search(counting);
  Exact_track_length_probe tracks(counting, search.Folders());
  struct Case {
    const char* run;
    std::string folder;
    int most_opens;
  };
  const Case cases[] = {
      // A folder each and the track. The folder chosen, past the path limit, is walked to once.
      {"whole tree", tree.Directory(), static_cast<int>(levels) + sub_folders + 4},
      {"sub-folders", chain.Path(), static_cast<int>(levels) + sub_folders + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    Recording_host host;
    auto services = real.Services("fr_FR", &search);
    Listing_engine engine(host,
                          Listing_services{search, services.files, tracks, services.associations,
                                           services.launcher, services.date_settings});
    Listing_options options;
    options.Kind = Output_kind::Text_file;
    options.Directory = c.folder;
    options.With_duration = true;
    options.Browse_recursively = c.run == std::string("whole tree");
    options.Browse_sub_folders = !options.Browse_recursively;
    host.file_names.push_back((output.Path() / "listing").string());
    opens = 0;
    Run_and_finish(engine, host, options);
    EXPECT_LE(opens, c.most_opens);
    const auto listing = Read_file(output.Path() / "listing");
    EXPECT_NE(listing.find("Nom du disque : " + chain.Path() + "/album 9\r\n"), std::string::npos);
    if (options.Browse_recursively) {
      EXPECT_NE(listing.find("\r\n\tpiste.wav 0:02\r\n"), std::string::npos);
    }
  }
}

TEST_F(Whole_tree_listing, ReadsAheadGiveTheBytesOfReadsOneAtATime) {
  for (int artist = 0; artist < 12; ++artist) {
    for (int album = 0; album < artist % 5; ++album) {
      const std::string folder =
          "Artiste " + std::to_string(artist) + "/Album " + std::to_string(album);
      for (int track = 0; track < 3 + album; ++track) {
        tree.Write_file(folder + "/" + std::to_string(track) + ".wav",
                        Silent_wav(1000, 1000 * (track + 1)));
      }
      tree.Make_folder(folder + "/Bonus " + std::to_string(album) + "/Live");
    }
  }
  Posix_directory_search one_at_a_time(Real_system_calls(), 1);
  // Holding two folders, most folders are opened from one further up the tree than their
  // parent, or by their path.
  Posix_directory_search holding_two(Real_system_calls(), Remote_reads_in_flight, 2);
  for (const auto kind : {Output_kind::Text_file, Output_kind::Html_file, Output_kind::String_list,
                          Output_kind::Csv_file, Output_kind::Json_file}) {
    auto options = Whole_tree(kind);
    options.With_duration = options.With_size = options.Ordered = true;
    std::string failure;
    const auto expected = Run(one_at_a_time, options, failure);
    EXPECT_EQ(failure, "");
    for (int round = 0; round < 5; ++round) {
      EXPECT_EQ(Run(real.search, options, failure), expected) << static_cast<int>(kind);
    }
    EXPECT_EQ(Run(holding_two, options, failure), expected) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace sorvane::testing
