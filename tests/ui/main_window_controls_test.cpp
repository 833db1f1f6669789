// The main window's control table, as every view builds the window from it.
#include "ui/main_window_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace sorvane::testing {
namespace {

TEST(Main_window_controls, EachRoleHasOneRowAndANameOfItsOwn) {
  std::set<Control_role> roles;
  std::set<std::string_view> names;
  for (const auto& control : Main_window_controls()) {
    // insert gives false in second for a value the set already holds, so a role or name used twice
    // fails at its second row.
    EXPECT_TRUE(roles.insert(control.role).second) << control.name;
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    // Compares addresses: the lookup by role must return this very row of the table, not a copy or
    // another row with the same role.
    EXPECT_EQ(&Main_window_control(control.role), &control);
  }
}

TEST(Main_window_controls, LieWithinTheWindowAndTheTabOrderHasNoTwoAlike) {
  std::vector<int> tab_positions;
  for (const auto& control : Main_window_controls()) {
    SCOPED_TRACE(control.name);
    const auto& place = control.rectangle;
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.left + place.width, Main_frame.rectangle.width);
    EXPECT_LE(place.top + place.height, Main_frame.rectangle.height);
    // A negative position is left out of the comparison, so several controls may share one without
    // counting as alike.
    if (control.tab_position >= 0) tab_positions.push_back(control.tab_position);
  }
  std::sort(tab_positions.begin(), tab_positions.end());
  // Sorting brings equal positions side by side, the only place where adjacent_find looks for
  // them.
  EXPECT_EQ(std::adjacent_find(tab_positions.begin(), tab_positions.end()), tab_positions.end());
  // The search button takes the focus first.
  EXPECT_EQ(Main_window_control(Control_role::Run_button).tab_position, tab_positions.front());
}

}  // namespace
}  // namespace sorvane::testing
