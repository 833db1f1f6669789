// The main window's rules, without a screen: the options a run takes from the controls, the
// option boxes each kind shows, the start-up kind, and the run as a one-way conversation.
#include "ui/main_window_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/folder_path.h"
#include "support/fake_services.h"
#include "support/recording_host.h"
#include "ui/scripted_view.h"

namespace sorvane::testing {
namespace {

using Events = std::vector<std::string>;

class Main_window_presenter_test : public ::testing::Test {
 protected:
  Main_window_presenter_test() {
    // The key is the scripted view's folder and mask joined: "/music" and "*.*". A test that
    // changes either one needs results under another key.
    fakes.search.results["/music/*.*"] = With_dot_entries({File_entry("a.mp3", 3)});
  }

  Scripted_view view;
  Recording_host lines;  // what the run tells the listing window and the progress bar
  Fake_services fakes;
  // Members are built in the order they are declared. The engine takes the host and the services,
  // and the presenter takes the view and the engine, so these two must stay below what they are
  // given.
  Listing_engine engine{lines, fakes.Services()};
  Main_window_presenter presenter{view, engine, "Sorvane"};
};

TEST_F(Main_window_presenter_test,
       OptionsAreTheControlsAsTheyStandWithTheTextKindWhenNoneIsChecked) {
  struct Kind_case {
    std::set<Output_kind> checked;
    Output_kind expected;
  };
  for (const auto& c : std::vector<Kind_case>{
           {{}, Output_kind::Text_file},
           {{Output_kind::Text_file}, Output_kind::Text_file},
           {{Output_kind::Html_file}, Output_kind::Html_file},
           {{Output_kind::String_list}, Output_kind::String_list},
       }) {
    // Set directly rather than through Check_kind, because the first case needs a window with no
    // kind checked at all.
    view.checked_kinds = c.checked;
    EXPECT_EQ(presenter.Options().Kind, c.expected);
  }

  struct Box_case {
    Option_box box;
    bool Listing_options::*field;
  };
  for (const auto& c : std::vector<Box_case>{
           {Option_box::Sub_folders, &Listing_options::Browse_sub_folders},
           {Option_box::Ordered, &Listing_options::Ordered},
           {Option_box::File_size, &Listing_options::With_size},
           {Option_box::Time_stamp, &Listing_options::With_date},
           {Option_box::Duration, &Listing_options::With_duration},
       }) {
    view.checked_options = {c.box};
    const Listing_options options = presenter.Options();
    // With a single box checked, its own option must be true and the four others false, which
    // catches two boxes wired to each other's option.
    for (auto field : {&Listing_options::Browse_sub_folders, &Listing_options::Ordered,
                       &Listing_options::With_size, &Listing_options::With_date,
                       &Listing_options::With_duration}) {
      EXPECT_EQ(options.*field, field == c.field);
    }
  }

  // An empty mask and the root folder come through as they stand, with no default put in their
  // place.
  view.mask = "";
  view.folder = "/";
  EXPECT_EQ(presenter.Options().Mask, "");
  EXPECT_EQ(presenter.Options().Directory, "/");
}

TEST_F(Main_window_presenter_test, TimerShowsTheOrderedBoxWithHtmlAndSizeAndDateWithTheStringList) {
  struct Case {
    std::set<Output_kind> checked;
    bool ordered, size_and_date;
  };
  for (const auto& c : std::vector<Case>{{{}, false, false},
                                         {{Output_kind::Text_file}, false, false},
                                         {{Output_kind::Html_file}, true, false},
                                         {{Output_kind::String_list}, false, true}}) {
    view.checked_kinds = c.checked;
    // Emptied so that the map holds just what this tick set. The comparison is exact: showing or
    // hiding the Sub_folders or Duration box as well would add a key and fail.
    view.visible.clear();
    presenter.Timer_ticked();
    EXPECT_EQ(view.visible,
              (std::map<Option_box, bool>{{Option_box::Ordered, c.ordered},
                                          {Option_box::File_size, c.size_and_date},
                                          {Option_box::Time_stamp, c.size_and_date}}));
  }
}

// The kind chosen between two activations must survive the second one, or coming back to the
// window would reset the user's choice to text.
TEST_F(Main_window_presenter_test, FirstActivationAloneChecksTheTextKind) {
  EXPECT_TRUE(view.checked_kinds.empty());
  presenter.Window_activated();
  EXPECT_EQ(view.checked_kinds, std::set{Output_kind::Text_file});
  view.Check_kind(Output_kind::Html_file);
  presenter.Window_activated();
  EXPECT_EQ(view.checked_kinds, std::set{Output_kind::Html_file});
}

// The exact list of events fixes the order, dialog before run, and also shows that no question was
// asked and no error box opened.
TEST_F(Main_window_presenter_test, FileRunAsksTheNameBeforeItStartsAndOffersTheFileAfterIt) {
  struct Case {
    Output_kind kind;
    const char* dialog;
    // Not always the extension the dialog was given: for HTML the dialog gets ".html" while the
    // program is looked up under ".htm".
    const char* extension_looked_up;
  };
  for (const auto& c :
       std::vector<Case>{{Output_kind::Text_file, "save dialog .txt *.txt", ".txt"},
                         {Output_kind::Html_file, "save dialog .html *.htm", ".htm"}}) {
    view.Check_kind(c.kind);
    // Both kinds run on the same fixture and write to the same name, so the notes of the first run
    // are emptied or they would count in the second.
    view.events.clear();
    fakes.associations.looked_up.clear();
    view.file_name_answer = "/out/listing";
    presenter.Run_button_pressed();
    EXPECT_EQ(view.events, (Events{c.dialog, "run"}));
    EXPECT_EQ(fakes.files.closed, std::vector<std::string>{"/out/listing"});
    // The offer looks the kind's program up once the engine has returned.
    EXPECT_EQ(fakes.associations.looked_up, std::vector<std::string>{c.extension_looked_up});
    fakes.files.closed.clear();
  }
}

// file_name_answer is left without a value, which the scripted view returns as a cancelled dialog.
// Neither a search nor a file may have begun by then.
TEST_F(Main_window_presenter_test, CancelledDialogRunsNothing) {
  view.Check_kind(Output_kind::Html_file);
  presenter.Run_button_pressed();
  EXPECT_EQ(view.events, (Events{"save dialog .html *.htm"}));
  EXPECT_TRUE(fakes.search.requests.empty());
  EXPECT_TRUE(fakes.files.files.empty());
}

TEST_F(Main_window_presenter_test, StringListIsShownAfterTheRunAndItsUnreadableEntriesAfterThat) {
  fakes.search.results["/music/*.*"] = With_dot_entries({Folder_entry("one"), Folder_entry("two")});
  // Only a folder below the listed one fails here, so the run goes on and its list is still shown.
  // In the next test the listed folder itself fails, which ends the run.
  fakes.search.unreadable_folders["/music/two"] = 13;
  view.Check_kind(Output_kind::String_list);
  view.checked_options = {Option_box::Sub_folders};
  presenter.Run_button_pressed();
  // An ASSERT, since the lines below index the events and would read past the end of a shorter
  // list.
  ASSERT_EQ(view.events.size(), 3u);
  EXPECT_EQ(view.events[0], "run");
  EXPECT_EQ(view.events[1], "listing window");
  // Only the start is compared, so the wording of the report can change without breaking this
  // test.
  EXPECT_TRUE(view.events[2].starts_with("error Sorvane: ")) << view.events[2];
  EXPECT_EQ(lines.progress_steps, (std::vector<int>{1, 2}));
  EXPECT_FALSE(lines.progress_visible);
}

TEST_F(Main_window_presenter_test, FailureIsReportedInTheErrorBoxAndTheWindowGoesOn) {
  // The key is the folder without its mask, unlike the keys of the search results.
  fakes.search.unreadable_folders["/music"] = 2;
  view.Check_kind(Output_kind::Text_file);
  view.file_name_answer = "/out/listing";
  // The failure leaves the work as an exception, which the view hands back in Run_end; the
  // presenter then turns it into the error box.
  presenter.Run_button_pressed();
  EXPECT_EQ(view.events, (Events{"save dialog .txt *.txt", "run",
                                 "error Sorvane: " + std::string(Listing_error(2).what())}));
  // The folder is read before the listing file is made: no file was begun.
  EXPECT_TRUE(fakes.files.files.empty());
}

TEST_F(Main_window_presenter_test, StoppedRunShowsNothingAndTheCloseBoxClosesAfterIt) {
  for (const bool close_box : {false, true}) {
    view.events.clear();
    view.Check_kind(Output_kind::Text_file);
    view.file_name_answer = "/out/listing";
    // One flag is set in each round. Both ask the run to stop, but only the close box must also
    // add "close", and only once the run has returned.
    view.press_escape_during_run = !close_box;
    view.press_close_box_during_run = close_box;
    presenter.Run_button_pressed();
    Events expected{"save dialog .txt *.txt", "run"};
    if (close_box) expected.push_back("close");
    EXPECT_EQ(view.events, expected);
    // Neither list is emptied between the rounds: a stopped run must leave no finished file and
    // make no offer, whichever way it was stopped.
    EXPECT_TRUE(fakes.files.closed.empty());
    EXPECT_TRUE(fakes.associations.looked_up.empty());
  }
}

// The folder named on the command line: shown when it can be, else its error box and the
// current folder, as without it. A folder dropped on the window takes the same path, the tree
// staying as it was when the folder cannot be shown.
TEST_F(Main_window_presenter_test, StartsOnTheFolderNamedWhenItCanBeShownElseOnTheCurrentOne) {
  const std::string current = Folded_directory("/home/lea", "/");
  // Expected folders go through the same folding as the presenter's argument, so the cases check
  // which folder is shown and against which base a relative one is read.
  const auto folded = [&](const char* argument) { return Folded_directory(argument, current); };
  // Three different codes, so that each error box can be matched to the folder that caused it.
  fakes.search.unreadable_folders[folded("manque")] = 2;
  fakes.search.unreadable_folders[folded("notes.txt")] = 20;
  fakes.search.unreadable_folders[folded("/root")] = 13;
  const auto error = [](int code) {
    return "error Sorvane: " + std::string(Listing_error(code).what());
  };
  struct Case {
    std::optional<std::string> argument;
    Events expected;
  };
  for (const auto& c : std::vector<Case>{
           {std::nullopt, {"show " + current}},
           {"/music", {"show " + folded("/music")}},
           // Relative to the current folder, with the system's own folding of "." and "..".
           {"Jazz/", {"show " + folded("Jazz/")}},
           {"../../music/./Jazz", {"show " + folded("../../music/./Jazz")}},
           {"manque", {error(2), "show " + current}},
           {"notes.txt", {error(20), "show " + current}},
           {"/root", {error(13), "show " + current}},
       }) {
    SCOPED_TRACE(c.argument.value_or("no argument"));
    view.events.clear();
    // A folder that cannot be shown gives two events, the error and then the current folder, so
    // the window never starts without a folder.
    presenter.Start(c.argument, current);
    EXPECT_EQ(view.events, c.expected);
  }

  view.events.clear();
  const std::string dropped = folded("/music/Jazz");
  presenter.Folder_dropped(dropped);
  // Unlike Start, a failed drop adds no "show" event after its error: the folder of the first drop
  // stays selected.
  presenter.Folder_dropped(folded("manque"));
  EXPECT_EQ(view.events, (Events{"show " + dropped, error(2)}));
  EXPECT_EQ(view.folder, dropped);
}

}  // namespace
}  // namespace sorvane::testing
