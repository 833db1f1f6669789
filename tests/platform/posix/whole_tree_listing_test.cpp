// The run over a whole tree through the real search and files: a folder that vanishes once its
// parent has named it, and the same bytes whether folders are read ahead or one at a time.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "listing/listing_conversation.h"
#include "listing/listing_engine.h"
#include "listing/listing_error.h"
#include "real_services.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// The real search, except that `vanishing` is removed just before the walk reads it, as if
// another program deleted it once its parent had been read.
class Vanishing_search : public Directory_search {
 public:
  Vanishing_search(Directory_search& real, std::filesystem::path vanishing)
      : real_(real), vanishing_(std::move(vanishing)) {}
  Search_result Search(std::string_view folder, std::string_view mask, Search_filter filter,
                       Entry_details details) override {
    return real_.Search(folder, mask, filter, details);
  }
  Folders_to_walk Sub_folders_to_walk(std::string_view folder) override {
    if (std::filesystem::path(folder) == vanishing_) std::filesystem::remove_all(vanishing_);
    return real_.Sub_folders_to_walk(folder);
  }

 private:
  Directory_search& real_;
  std::filesystem::path vanishing_;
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

TEST_F(Whole_tree_listing, AFolderThatVanishedKeepsItsHeaderAndFailsTheRun) {
  tree.Write_file("a/one.txt");
  tree.Write_file("b/gone/two.txt");
  tree.Write_file("c/three.txt");
  Vanishing_search search(real.search, tree.Path() / "b" / "gone");
  std::string failure;
  const auto dir = tree.Directory();
  EXPECT_EQ(Run(search, Whole_tree(Output_kind::String_list), failure),
            "Nom du disque : " + dir + "\na\nb\nc\nNom du disque : " + dir +
                "/a\none.txt\nNom du disque : " + dir + "/b\ngone\nNom du disque : " + dir +
                "/b/gone\nNom du disque : " + dir + "/c\nthree.txt\n");
  EXPECT_EQ(failure, "Dossiers illisibles : " + dir + "/b/gone (Fichier introuvable.)");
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
  }
}

}  // namespace
}  // namespace sorvane::testing
