// The main window created for real and driven by messages: its controls' places and captions,
// the tab order, the start-up rule, the timer's rule and the options that the controls give.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/control_place.h"
#include "ui/dpi_scaling.h"
#include "win32/main_window_fixture.h"
#include "win32/window_support.h"

namespace sorvane::testing {
namespace {

using enum Control_role;

// A control's place relative to its parent's client area, as the table gives it. The screen
// rectangle is mapped as two corner points, hence the count of 2.
Control_rectangle Client_place(HWND control) {
  RECT place{};
  ::GetWindowRect(control, &place);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

// Captions longer than 255 characters would be cut.
std::wstring Caption_of(HWND control) {
  wchar_t text[256] = {};
  ::GetWindowTextW(control, text, static_cast<int>(std::size(text)));
  return text;
}

using Main_window_layout = Main_window_test;

// Left, top and height must match the table exactly. The width must match only for kinds that keep
// it; the others may be wider, so for them the table's width and the caption's measured width are
// both lower bounds.
TEST_F(Main_window_layout, EveryControlStandsAtItsScaledPlaceWithItsWholeCaption) {
  const int dpi = window.Dpi();
  RECT client{};
  ::GetClientRect(window.Handle(), &client);
  EXPECT_EQ(client.right, Scaled_to_dpi(Main_frame.rectangle.width, dpi));
  EXPECT_EQ(client.bottom, Scaled_to_dpi(Main_frame.rectangle.height, dpi));
  for (const Control_row& row : Main_window_controls()) {
    HWND control = Control(row.role);
    // Stops the test here, since the checks below would be meaningless on a null handle.
    ASSERT_NE(control, nullptr) << row.name;
    const Control_rectangle scaled = Scaled_to_dpi(row.rectangle, dpi);
    const Control_rectangle place = Client_place(control);
    EXPECT_EQ(place.left, scaled.left) << row.name;
    EXPECT_EQ(place.top, scaled.top) << row.name;
    EXPECT_EQ(place.height, scaled.height) << row.name;
    if (!row.caption.empty()) {
      EXPECT_EQ(Caption_of(control), Wide(row.caption)) << row.name;
    }
    if (!Grows_to_caption(row.kind)) {
      EXPECT_EQ(place.width, scaled.width) << row.name;
      continue;
    }
    // The control's own font, so that the caption is measured as it is drawn.
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    EXPECT_GE(place.width, scaled.width) << row.name;
    // A box's own mark is at least 13 pixels wide at 96 dpi.
    const int mark = row.kind == Control_kind::Label ? 0 : Scaled_to_dpi(13, dpi);
    EXPECT_GE(place.width, Text_width(control, font, Wide(row.caption)) + mark) << row.name;
  }
  EXPECT_FALSE(Is_shown(Control_role::Progress_bar));
}

TEST_F(Main_window_layout, TheFocusStartsOnTheSearchButtonAndTabFollowsTheTable) {
  Activate();
  EXPECT_EQ(::GetFocus(), Control(Run_button));
  // Only the checked kind, the text kind after activation, is a tab stop; the hidden progress
  // bar is none.
  std::vector<std::pair<int, HWND>> stops;
  // The expected order comes from the table: rows with a negative position are no stops, and
  // sorting the pairs puts the rest in tab order.
  for (const Control_row& row : Main_window_controls()) {
    if (row.tab_position < 0 || row.role == Html_kind || row.role == String_list_kind ||
        row.role == Control_role::Progress_bar)
      continue;
    stops.emplace_back(row.tab_position, Control(row.role));
  }
  std::sort(stops.begin(), stops.end());
  HWND current = Control(Run_button);
  // Begins at 1 because the search button, where the walk starts, stands for the first stop. Each
  // step goes on from the control the system returned, so one wrong stop can make the later ones
  // fail too.
  for (std::size_t i = 1; i < stops.size(); ++i) {
    current = ::GetNextDlgTabItem(window.Handle(), current, FALSE);
    EXPECT_EQ(current, stops[i].second) << "tab stop " << stops[i].first;
  }
}

// Html is chosen between the two activations: if the start-up rule ran again, the second would
// bring the text kind back.
TEST_F(Main_window_test, TheFirstActivationChecksTheTextKindAndLaterOnesKeepTheChoice) {
  EXPECT_FALSE(Is_checked(Text_kind) || Is_checked(Html_kind) || Is_checked(String_list_kind));
  Activate();
  EXPECT_TRUE(Is_checked(Text_kind));
  Click(Html_kind);
  EXPECT_TRUE(Is_checked(Html_kind));
  EXPECT_FALSE(Is_checked(Text_kind));
  Activate();
  EXPECT_TRUE(Is_checked(Html_kind));
}

TEST_F(Main_window_test, TheTimerShowsOnlyTheBoxesOfTheKindAndHiddenBoxesKeepTheirState) {
  struct Case {
    Control_role kind;
    bool ordered;
    bool size_and_date;
  };
  // The text kind comes first and last, so that boxes shown for the other kinds are also seen to
  // be hidden again.
  const Case cases[] = {{Text_kind, false, false},
                        {Html_kind, true, false},
                        {String_list_kind, false, true},
                        {Text_kind, false, false}};
  Activate();
  // Until the first tick every box shows.
  EXPECT_TRUE(Is_shown(Ordered_box) && Is_shown(File_size_box) && Is_shown(Time_stamp_box));
  // Checked before any tick, while it still shows; the first case then hides it in its checked
  // state.
  Click(Ordered_box);
  for (const Case& c : cases) {
    Click(c.kind);
    // The tick is sent by hand, so the test does not wait for the real timer.
    Tick_timer();
    EXPECT_EQ(Is_shown(Ordered_box), c.ordered);
    EXPECT_EQ(Is_shown(File_size_box), c.size_and_date);
    EXPECT_EQ(Is_shown(Time_stamp_box), c.size_and_date);
    EXPECT_TRUE(Is_shown(Sub_folders_box) && Is_shown(Duration_box));
  }
  // The last case hid this box, yet its check mark remains and still counts in the run's options.
  EXPECT_TRUE(Is_checked(Ordered_box));
  EXPECT_TRUE(window.Run_options().Ordered);
}

TEST_F(Main_window_test, TheOptionsOfARunAreTheControlsAsSet) {
  Activate();
  Click(String_list_kind);
  // The ordered box is left out on purpose, so that one option is seen to stay false while the
  // others are true.
  for (const Control_role box : {File_size_box, Time_stamp_box, Duration_box, Sub_folders_box})
    Click(box);
  Set_mask("*.mp3");
  Temp_folder data;
  data.Make_folder("Musique");
  Select_folder(data.Path() / "Musique");
  const Listing_options options = window.Run_options();
  EXPECT_EQ(options.Kind, Output_kind::String_list);
  EXPECT_FALSE(options.Ordered);
  EXPECT_TRUE(options.With_size && options.With_date && options.With_duration &&
              options.Browse_sub_folders);
  EXPECT_EQ(options.Mask, "*.mp3");
  // The expected folder goes through the same placing on a drive as the tree's folders, so both
  // sides have the same form.
  EXPECT_EQ(options.Directory,
            System_drive_source().Place_of_folder(data.Directory() + "\\Musique").folder);
  // The selected folder is the process's current folder, where the save dialog starts.
  EXPECT_EQ(Utf8_of_path(std::filesystem::current_path()), options.Directory);
}

// An empty mask is passed on unchanged, not replaced by a default.
TEST_F(Main_window_test, AnEmptiedMaskGoesAsItIs) {
  Set_mask("");
  EXPECT_EQ(window.Run_options().Mask, "");
}

}  // namespace
}  // namespace sorvane::testing
