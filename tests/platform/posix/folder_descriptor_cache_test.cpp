#include "platform/posix/folder_descriptor_cache.h"

#include <dirent.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "listing/listing_error.h"
#include "platform/posix/posix_directory_search.h"
#include "support/posix/deep_folder.h"
#include "support/posix/faulty_system_calls.h"
#include "support/temp_folder.h"

namespace sorvane {
namespace {

using ::testing::ElementsAre;
using testing::Temp_folder;

// The descriptors this process has open.
std::size_t Open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// The text and the path of the failure that `action` throws.
template <typename Action>
std::pair<std::string, std::string> Failure_of(Action&& action) {
  try {
    action();
  } catch (const Listing_error& error) {
    return {error.what(), error.Path()};
  }
  return {"no failure", ""};
}

TEST(Folder_descriptor_cache, HoldsNoMoreFoldersThanItMayAndNoneOnceTheRunIsOver) {
  Temp_folder folder;
  for (int i = 0; i < 10; ++i) folder.Make_folder("f" + std::to_string(i) + "/inner");
  const std::size_t descriptors = Open_descriptors();
  Folder_descriptor_cache cache(Real_system_calls(), 3);
  {
    const auto run = cache.Begin_run();
    // Runs may overlap: the folders go with the last one.
    auto overlapping = cache.Begin_run();
    for (int i = 0; i < 10; ++i) {
      const std::string path = folder.Directory() + "/f" + std::to_string(i);
      cache.Open(path, Folder_link::Refused);
      cache.Open(path + "/inner", Folder_link::Refused);
      EXPECT_LE(cache.Held(), 3u);
    }
    overlapping.reset();
    EXPECT_EQ(cache.Held(), 3u);
  }
  EXPECT_EQ(cache.Held(), 0u);
  EXPECT_EQ(Open_descriptors(), descriptors);
  // Outside a run nothing is held.
  cache.Open(folder.Directory() + "/f0", Folder_link::Followed);
  EXPECT_EQ(cache.Held(), 0u);
}

// Whatever the way a folder is opened (from its parent, from a folder further up, by its path),
// a link where a walk found a folder is refused, and any other failure names the whole path.
TEST(Folder_descriptor_cache, RefusesALinkAtTheEndWhereAskedAndNamesTheWholePathOfAFailure) {
  Temp_folder folder;
  folder.Make_folder("top/mid/real");
  std::filesystem::create_directory_symlink("real", folder.Path() / "top/mid/link");
  const std::string top = folder.Directory() + "/top";
  const std::string link = top + "/mid/link";
  enum class Held { Parent, Above, Nothing };
  for (const Held held : {Held::Parent, Held::Above, Held::Nothing}) {
    SCOPED_TRACE(static_cast<int>(held));
    Folder_descriptor_cache cache(Real_system_calls(), 4);
    const auto run = cache.Begin_run();
    if (held != Held::Nothing) cache.Open(top, Folder_link::Followed);
    if (held == Held::Parent) cache.Open(top + "/mid", Folder_link::Refused);
    EXPECT_EQ(Failure_of([&] { cache.Open(link, Folder_link::Refused); }),
              std::make_pair(std::string("Nom de fichier incorrect."), link));
    EXPECT_TRUE(cache.Open(link, Folder_link::Followed));
    EXPECT_EQ(Failure_of([&] { cache.Open(top + "/mid/gone", Folder_link::Refused); }),
              std::make_pair(std::string("Fichier introuvable."), top + "/mid/gone"));
  }
}

// A walk thousands of levels deep opens each folder once, from its parent, and the tracks'
// folder comes from the folders held: none is opened by its whole path again, which past
// PATH_MAX meant walking it from the root, a name at a time.
int opens = 0;
int Counting_open_at(int folder, const char* name, int flags, mode_t mode) {
  ++opens;
  return Real_system_calls().open_at(folder, name, flags, mode);
}

TEST(Folder_descriptor_cache, AWalkDownAChainPastThePathLimitOpensEachFolderOnce) {
  Temp_folder folder;
  testing::Deep_folder chain(folder.Path(), PATH_MAX + 1000, 8);
  ASSERT_GT(chain.Levels(), 500u);
  chain.Add("fond", {}, true);
  System_calls counting = Real_system_calls();
  counting.open_at = &Counting_open_at;
  Posix_directory_search search(counting, 1);
  Folder_descriptor_cache& cache = *search.Folders();
  const auto run = search.Begin_run();
  opens = 0;
  std::string path = folder.Directory();
  for (std::size_t level = 0; level <= chain.Levels(); ++level) {
    const auto walked =
        search.Walk_folder(path, level == 0 ? Folder_link::Followed : Folder_link::Refused, "*.*",
                           Search_filter::Any_entry, Entry_details::Names_only);
    ASSERT_EQ(walked.below.names.size(), 1u) << path;
    path += "/" + walked.below.names[0];
  }
  EXPECT_EQ(path, chain.Path() + "/fond");
  EXPECT_THAT(
      search.Search(path, "*.*", Search_filter::Any_entry, Entry_details::Size_and_time).size(),
      2u);
  EXPECT_TRUE(cache.Open_for_entries(path));
  EXPECT_LE(opens, static_cast<int>(chain.Levels()) + 4);
}

}  // namespace
}  // namespace sorvane
