// A run stopped while it works: by the entry, the sub-folder or the track being read when the
// stop came, it ends with Run_stopped, and nothing is written, shown or offered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "listing/listing_conversation.h"
#include "listing/run_stop.h"

namespace sorvane::testing {
namespace {

// The made-up search, where reading one folder is the moment the user asks the run to stop.
class Search_stopping_at : public Directory_search {
 public:
  // Both are held by reference, so the search and the stop request must outlive this object.
  Search_stopping_at(Directory_search& search, Stop_request& stop) : search_(search), stop_(stop) {}
  std::string folder;
  Search_result Search(std::string_view searched, std::string_view mask, Search_filter filter,
                       Entry_details details) override {
    // The stop is asked for before the search is passed on, so it is already pending while the
    // folder is read. The read itself still runs to its end and gives its normal result; ending
    // the run is left to the engine. The comparison is on the exact text, so an empty or unmatched
    // folder leaves this a plain pass-through.
    if (searched == folder) stop_.Request();
    return search_.Search(searched, mask, filter, details);
  }

 private:
  Directory_search& search_;
  Stop_request& stop_;
};

// The made-up track lengths, where probing one track is that moment.
class Probe_stopping_at : public Track_length_probe {
 public:
  Probe_stopping_at(Track_length_probe& probe, Stop_request& stop) : probe_(probe), stop_(stop) {}
  std::string track;
  std::unique_ptr<const Track_folder> Open_folder(const std::string& folder) override {
    // The real folder is opened at once and handed to the wrapper, which keeps its own copy of the
    // path to build full track names later. Opening a folder never asks for the stop; that waits
    // for the probe of one track.
    return std::make_unique<Folder>(*this, folder, probe_.Open_folder(folder));
  }

 private:
  // Being nested, it may reach the private stop_ of its owner, so the stop request need not be
  // passed to each folder.
  class Folder : public Track_folder {
   public:
    Folder(const Probe_stopping_at& owner, std::string path,
           std::unique_ptr<const Track_folder> tracks)
        : owner_(owner), path_(std::move(path)), tracks_(std::move(tracks)) {}
    std::optional<std::int64_t> Length_ms(std::string_view name) const override {
      // The name comes without its folder, so the path is joined first: "/root" and "b.mp3" give
      // "/root/b.mp3", the form used in stop_at. The request goes out before the probe, which is
      // why the track named there still counts among the probed ones. Length_ms is const, yet it
      // may call Request, because stop_ is a reference and the constness of the owner does not
      // reach what it refers to.
      if (path_ + "/" + std::string(name) == owner_.track) owner_.stop_.Request();
      return tracks_->Length_ms(name);
    }

   private:
    // A plain reference, so the probe object must outlive the folders it has opened.
    const Probe_stopping_at& owner_;
    std::string path_;
    std::unique_ptr<const Track_folder> tracks_;
  };

  Track_length_probe& probe_;
  Stop_request& stop_;
};

// One row of the table: the options of the run, the moment of the stop, and the reads expected up
// to then.
struct Stop_case {
  const char* name;
  Output_kind kind;
  bool sub_folders;
  bool durations;
  // Given both to the search and to the probe. A folder such as "/root/one" can match just a
  // search, and a track such as "/root/b.mp3" just a probe, so one field serves for both kinds of
  // stop.
  const char* stop_at;                // the folder or track being read when the stop comes
  // With 1 the reads follow each other and their exact list can be checked. With a higher number
  // others may already be under way when the stop comes, so the two lists below are left empty and
  // not compared.
  unsigned reads_in_flight;           // as the search judges the file system
  std::vector<std::string> searched;  // the searches made, when read one after the other
  // Includes the track at which the stop came, since its probe is completed: a stop at b.mp3 gives
  // a.mp3 and b.mp3, but not c.mp3.
  std::vector<std::string> probed;    // the tracks probed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Stop_case. Failures then show the name of the case instead of its raw bytes.
void PrintTo(const Stop_case& c, std::ostream* out) {
  *out << c.name;
}

// /root holds three tracks and three sub-folders of one file each.
class Stopped_run : public Engine_test, public ::testing::WithParamInterface<Stop_case> {
 protected:
  // The member initializers below run before this body, so the engine already exists when the
  // fakes are filled. That works because the two wrappers refer to the fakes and do not copy them.
  Stopped_run() {
    fakes.search.results["/root/*.*"] = With_dot_entries({
        File_entry("a.mp3"),
        File_entry("b.mp3"),
        File_entry("c.mp3"),
        Folder_entry("one"),
        Folder_entry("three"),
        Folder_entry("two"),
    });
    for (const char* sub_folder : {"one", "three", "two"}) {
      fakes.search.results["/root/" + std::string(sub_folder) + "/*.*"] =
          With_dot_entries({File_entry("x.mp3")});
    }
    // Tracks of the root and of the sub-folders all have a length, so a probe missing from the
    // record is due to the stop and not to an unknown track.
    for (const char* track : {"a", "b", "c", "one/x", "three/x", "two/x"}) {
      fakes.tracks.lengths["/root/" + std::string(track) + ".mp3"] = 1000;
    }
  }

  // Declared before the two wrappers that bind to it and before the engine that uses them; members
  // are built in this order and destroyed in reverse.
  Stop_request stop;
  Search_stopping_at search{fakes.search, stop};
  Probe_stopping_at tracks{fakes.tracks, stop};
  // Takes the wrappers in place of the fake search and tracks, while the other services are the
  // fakes themselves.
  Listing_engine stopping_engine{
      host, Listing_services{search, fakes.files, tracks, fakes.associations, fakes.launcher, {}}};
};

// Runs one case to its stop, then looks at the fakes and the host for traces that a finished run
// would have left.
TEST_P(Stopped_run, EndsAfterWhatIsBeingReadAndWritesShowsAndOffersNothing) {
  const Stop_case& c = GetParam();
  auto options = Options(c.kind, "/root");
  options.Browse_sub_folders = c.sub_folders;
  options.With_duration = c.durations;
  search.folder = c.stop_at;
  tracks.track = c.stop_at;
  fakes.search.reads_in_flight = c.reads_in_flight;
  Answer_dialog();
  // The same stop object that the wrappers signal is handed to the run; with another one the
  // request would go unnoticed.
  EXPECT_THROW(Run_and_finish(stopping_engine, host, options, stop), Run_stopped);

  EXPECT_TRUE(fakes.files.closed.empty()) << "the listing file was put in place";
  EXPECT_TRUE(host.shown.empty()) << "the listing window was shown";
  EXPECT_TRUE(fakes.associations.looked_up.empty()) << "the listing was offered";
  // The run is left by an exception, so the progress display has to be taken down on that path
  // too.
  EXPECT_FALSE(host.progress_visible);
  // With several reads in flight, which of them had started before the stop depends on timing, so
  // nothing is claimed about them.
  if (c.reads_in_flight == 1) {
    std::vector<std::string> searched;
    for (const auto& request : fakes.search.requests) searched.push_back(request.pattern);
    EXPECT_EQ(searched, c.searched);
    EXPECT_EQ(fakes.tracks.probed, c.probed);
  }
}

// The pattern expected for the search of /root itself, which comes first in each list of searches
// below that is not empty.
const std::string root = "/root/*.*";

// The cases cross the kinds of output with the places where a stop can come. Stopped at
// "/root/one", a run has searched the root and "one", but not "three" or "two". Stopped at
// "/root/two", it has made all four searches and must still throw, so the request has to be
// noticed after the last read as well. With sub-folders and durations, the first track probed is
// "/root/one/x.mp3": the root's own tracks are not probed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stopped_run,
    ::testing::Values(Stop_case{"text, between track probes",
                                Output_kind::Text_file,
                                false,
                                true,
                                "/root/b.mp3",
                                1,
                                {root},
                                {"/root/a.mp3", "/root/b.mp3"}},
                      Stop_case{"HTML, between track probes",
                                Output_kind::Html_file,
                                false,
                                true,
                                "/root/b.mp3",
                                1,
                                {root},
                                {"/root/a.mp3", "/root/b.mp3"}},
                      Stop_case{"string list, between track probes",
                                Output_kind::String_list,
                                false,
                                true,
                                "/root/b.mp3",
                                1,
                                {root},
                                {"/root/a.mp3", "/root/b.mp3"}},
                      Stop_case{"text, while the folder is read",
                                Output_kind::Text_file,
                                false,
                                false,
                                "/root",
                                1,
                                {root},
                                {}},
                      Stop_case{"string list, while the folder is read",
                                Output_kind::String_list,
                                false,
                                false,
                                "/root",
                                1,
                                {root},
                                {}},
                      Stop_case{"sub-folders, text, between sub-folders",
                                Output_kind::Text_file,
                                true,
                                false,
                                "/root/one",
                                1,
                                {root, "/root/one/*.*"},
                                {}},
                      Stop_case{"sub-folders, string list, between sub-folders",
                                Output_kind::String_list,
                                true,
                                false,
                                "/root/one",
                                1,
                                {root, "/root/one/*.*"},
                                {}},
                      Stop_case{"sub-folders, HTML, in the last sub-folder",
                                Output_kind::Html_file,
                                true,
                                false,
                                "/root/two",
                                1,
                                {root, "/root/one/*.*", "/root/three/*.*", "/root/two/*.*"},
                                {}},
                      Stop_case{"sub-folders, string list, in the last sub-folder",
                                Output_kind::String_list,
                                true,
                                false,
                                "/root/two",
                                1,
                                {root, "/root/one/*.*", "/root/three/*.*", "/root/two/*.*"},
                                {}},
                      Stop_case{"sub-folders, text, durations, between probes",
                                Output_kind::Text_file,
                                true,
                                true,
                                "/root/one/x.mp3",
                                1,
                                {root, "/root/one/*.*"},
                                {"/root/one/x.mp3"}},
                      Stop_case{"sub-folders read ahead, text",
                                Output_kind::Text_file,
                                true,
                                false,
                                "/root/one",
                                4,
                                {},
                                {}},
                      Stop_case{"tracks probed at once, text",
                                Output_kind::Text_file,
                                false,
                                true,
                                "/root/a.mp3",
                                4,
                                {},
                                {}}));

// The same engine is used twice, so anything a stopped run left behind in it would show in the
// second listing.
TEST_F(Engine_test, ARunAfterAStoppedOneGoesThrough) {
  fakes.search.results["/music/*.*"] = {File_entry("a.txt"), File_entry("b.txt")};
  Stop_request stop;
  // Requested before the run begins, so this also covers a stop that is pending from the start.
  stop.Request();
  Answer_dialog();
  EXPECT_THROW(Run_and_finish(engine, host, Options(Output_kind::Text_file), stop), Run_stopped);
  // No stop object is passed this time; the request made above must not carry over through the
  // engine.
  EXPECT_EQ(Run_to_file(Options(Output_kind::Text_file)), Crlf({"a.txt", "b.txt"}));
}

}  // namespace
}  // namespace sorvane::testing
