// Runs started from the main window's search button, the save dialog answered by the test: the
// listing files' bytes against the golden files that Linux is held to, the dialog's extension
// and filter, a cancel, and a failure in the error box.
#include <gtest/gtest.h>

#include "support/golden_fixture.h"
#include "win32/main_window_fixture.h"

namespace sorvane::testing {
namespace {

using enum Control_role;

class Listing_run : public Main_window_test {
 protected:
  Listing_run() { Activate(); }

  // Sets the controls as a golden case's options give them.
  void Set_controls(const Listing_options& options) {
    switch (options.Kind) {
      case Output_kind::Html_file:
        Click(Html_kind);
        break;
      case Output_kind::String_list:
        Click(String_list_kind);
        break;
      default:
        Click(Text_kind);
        break;
    }
    const std::pair<Control_role, bool> boxes[] = {{Ordered_box, options.Ordered},
                                                   {File_size_box, options.With_size},
                                                   {Time_stamp_box, options.With_date},
                                                   {Duration_box, options.With_duration},
                                                   {Sub_folders_box, options.Browse_sub_folders}};
    for (const auto& [box, checked] : boxes) {
      if (Is_checked(box) != checked) Click(box);
    }
    Set_mask(options.Mask);
  }

  // Presses the search button with `name` as the save dialog's answer; the file's bytes.
  std::string Run_saving_as(const std::filesystem::path& file) {
    dialogs.file_names.push_back(Utf8_of_path(file));
    Click(Run_button);
    EXPECT_TRUE(dialogs.file_names.empty()) << "the save dialog was not shown";
    return std::filesystem::exists(file) ? Read_file(file) : "<no file>";
  }

  Temp_folder out;
};

TEST_F(Listing_run, FileListingsMatchTheGoldenFiles) {
  Temp_folder flat;
  Make_golden_folder(flat);
  Temp_folder sub_folders;
  Make_sub_folder_golden_folder(sub_folders);
  auto cases = Golden_cases(flat.Directory());
  const auto sub_folder_cases = Sub_folder_golden_cases(sub_folders.Directory());
  cases.insert(cases.end(), sub_folder_cases.begin(), sub_folder_cases.end());
  int file_number = 0;
  for (const Golden_case& golden : cases) {
    // The window writes text and HTML files, of a folder or its sub-folders; the dates follow the
    // user's regional settings, which the command line's tests pin for each locale.
    const bool file_kind = golden.options.Kind == Output_kind::Text_file ||
                           golden.options.Kind == Output_kind::Html_file;
    if (!file_kind || golden.options.With_date || golden.options.Browse_recursively) continue;
    SCOPED_TRACE(golden.name);
    Select_folder(Path_of_utf8(golden.options.Directory));
    Set_controls(golden.options);
    const std::string directory = window.Run_options().Directory;
    const std::string bytes =
        Run_saving_as(out.Path() / ("listing" + std::to_string(++file_number) + ".out"));
    EXPECT_EQ(bytes, Golden_expected(golden, directory, bytes));
    EXPECT_FALSE(Is_shown(Control_role::Progress_bar));
  }
  EXPECT_TRUE(dialogs.error_boxes.empty());
}

TEST_F(Listing_run, TheSaveDialogGetsTheKindsExtensionAndFilter) {
  struct Case {
    Control_role kind;
    const char* default_ext;
    const char* filter;
  };
  const Case cases[] = {{Text_kind, ".txt", "*.txt"}, {Html_kind, ".html", "*.htm"}};
  out.Write_file("A.txt", "a");
  Show_in_tree(out.Directory());
  for (const Case& c : cases) {
    Click(c.kind);
    // Cancelled: nothing is written, shown or offered.
    Click(Run_button);
    ASSERT_FALSE(dialogs.save_requests.empty());
    EXPECT_EQ(dialogs.save_requests.back().default_ext, c.default_ext);
    EXPECT_EQ(dialogs.save_requests.back().filter, c.filter);
  }
  EXPECT_EQ(Names_in(out.Path()), std::vector<std::string>{"A.txt"});
  EXPECT_TRUE(dialogs.error_boxes.empty());
  EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(Listing_run, AStringListAsksForNoFile) {
  Click(String_list_kind);
  Click(Run_button);
  EXPECT_TRUE(dialogs.save_requests.empty());
  EXPECT_TRUE(dialogs.error_boxes.empty());
}

TEST_F(Listing_run, AFileThatCannotBeCreatedShowsTheErrorBoxAndTheNextRunWorks) {
  Temp_folder data;
  data.Write_file("A.txt", "a");
  Show_in_tree(data.Directory());
  Run_saving_as(out.Path() / "missing folder" / "liste.txt");
  ASSERT_EQ(dialogs.error_boxes.size(), 1u);
  EXPECT_EQ(dialogs.error_boxes[0].title, "Sorvane_win32_tests");
  EXPECT_EQ(dialogs.error_boxes[0].text, "Nom de fichier incorrect.");
  EXPECT_EQ(Run_saving_as(out.Path() / "liste.txt"), "A.txt\r\n");
  EXPECT_EQ(dialogs.error_boxes.size(), 1u);
}

}  // namespace
}  // namespace sorvane::testing
