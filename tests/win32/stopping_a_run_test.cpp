// A long run stopped from the main window: Escape or the close box while a track probe waits,
// as on a slow share. The run works on its own thread; the test acts from a timer of the
// window's thread, whose ticks the busy window's loop delivers.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "win32/main_window_fixture.h"

namespace sorvane::testing {
namespace {

using enum Control_role;

// Track lengths that wait at the first track until the test lets them go on: every track is a
// second long.
class Waiting_tracks : public Track_length_probe {
 public:
  std::unique_ptr<const Track_folder> Open_folder(const std::string&) override {
    return std::make_unique<Folder>(*this);
  }
  std::optional<std::int64_t> Length_ms() {
    std::unique_lock lock(mutex_);
    if (!waited_) {
      waited_ = true;
      // Bounded only so that a broken test cannot hang: the test lets it go at once.
      let_go_.wait_for(lock, std::chrono::seconds(30), [this] { return gone_on_; });
    }
    return 1000;
  }
  bool Waiting() {
    const std::lock_guard lock(mutex_);
    return waited_ && !gone_on_;
  }
  void Go_on() {
    const std::lock_guard lock(mutex_);
    gone_on_ = true;
    let_go_.notify_all();
  }

 private:
  class Folder : public Track_folder {
   public:
    explicit Folder(Waiting_tracks& tracks) : tracks_(tracks) {}
    std::optional<std::int64_t> Length_ms(std::string_view) const override {
      return tracks_.Length_ms();
    }

   private:
    Waiting_tracks& tracks_;
  };

  std::mutex mutex_;
  std::condition_variable let_go_;
  bool waited_ = false;
  bool gone_on_ = false;
};

// What the user does while the probe waits: a message to the window, then the probe goes on.
struct User_action {
  Waiting_tracks* tracks = nullptr;
  HWND target = nullptr;
  HWND window = nullptr;
  int progress_bar_id = 0;
  UINT message = 0;
  WPARAM w = 0;
  int stage = 0;
  // Whether the progress bar showed while the probe waited, and where it stood.
  bool progress_shown = false;
  LRESULT progress_position = -1;
};
User_action* pending_action = nullptr;

// A tick of the thread's timer: the action is posted once the probe waits, and at the next
// tick, when the window has handled it, the probe goes on.
void CALLBACK Act_when_waiting(HWND, UINT, UINT_PTR timer, DWORD) {
  User_action& action = *pending_action;
  if (action.stage == 0 && action.tracks->Waiting()) {
    if (action.message != 0) ::PostMessageW(action.target, action.message, action.w, 0);
    action.stage = 1;
  } else if (action.stage == 1) {
    HWND progress_bar = ::GetDlgItem(action.window, action.progress_bar_id);
    action.progress_shown = ::IsWindowVisible(progress_bar) != FALSE;
    action.progress_position = ::SendMessageW(progress_bar, PBM_GETPOS, 0, 0);
    action.tracks->Go_on();
    action.stage = 2;
    ::KillTimer(nullptr, timer);
  }
}

// Made before the main window, which takes them.
struct With_waiting_tracks {
  Waiting_tracks tracks;
};

class Stopping_a_run : protected With_waiting_tracks, public Main_window_test {
 protected:
  Stopping_a_run() : Main_window_test(&tracks) {
    Activate();
    data.Write_file("a.mp3", "not really audio");
    data.Write_file("b.mp3", "nor this");
    Show_in_tree(data.Directory());
  }

  // Presses the search button for `file`, and does `action` while the run waits at its first
  // track.
  User_action Run_with_action(const std::filesystem::path& file, User_action action) {
    action.tracks = &tracks;
    action.window = window.Handle();
    action.progress_bar_id = ::GetDlgCtrlID(Control(Control_role::Progress_bar));
    pending_action = &action;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, Act_when_waiting);
    dialogs.file_names.push_back(Utf8_of_path(file));
    Click(Run_button);
    if (action.stage < 2) ::KillTimer(nullptr, timer);
    pending_action = nullptr;
    tracks.Go_on();
    EXPECT_EQ(action.stage, 2) << "the run never waited for its first track";
    return action;
  }

  Temp_folder data;
  Temp_folder out;
};

TEST_F(Stopping_a_run, EscapeKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
  out.Write_file("liste.txt", "earlier listing\r\n");
  Click(Duration_box);
  Run_with_action(out.Path() / "liste.txt",
                  {.target = Control(Run_button), .message = WM_KEYDOWN, .w = VK_ESCAPE});
  EXPECT_EQ(Read_file(out.Path() / "liste.txt"), "earlier listing\r\n");
  EXPECT_EQ(Names_in(out.Path()), std::vector<std::string>{"liste.txt"});
  EXPECT_TRUE(dialogs.error_boxes.empty());
  // The window works on: the next run writes its file.
  Click(Duration_box);
  dialogs.file_names.push_back(Utf8_of_path(out.Path() / "liste.txt"));
  Click(Run_button);
  EXPECT_EQ(Read_file(out.Path() / "liste.txt"), "a.mp3\r\nb.mp3\r\n");
}

TEST_F(Stopping_a_run, TheCloseBoxStopsTheRunThenClosesTheWindow) {
  Click(Duration_box);
  Run_with_action(out.Path() / "liste.txt",
                  {.target = window.Handle(), .message = WM_SYSCOMMAND, .w = SC_CLOSE});
  EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
  EXPECT_TRUE(dialogs.error_boxes.empty());
  EXPECT_EQ(window.Handle(), nullptr);
}

TEST_F(Stopping_a_run, ASubFolderRunShowsItsProgressWhileItWorksAndHidesItAfter) {
  data.Write_file("Disque 1/c.mp3", "");
  data.Write_file("Disque 2/d.mp3", "");
  Click(Duration_box);
  Click(Sub_folders_box);
  const User_action action = Run_with_action(out.Path() / "sous-dossiers.txt", {});
  EXPECT_TRUE(action.progress_shown);
  // Stepped as the first sub-folder began.
  EXPECT_EQ(action.progress_position, 1);
  EXPECT_FALSE(Is_shown(Control_role::Progress_bar));
  EXPECT_TRUE(std::filesystem::exists(out.Path() / "sous-dossiers.txt"));
  EXPECT_TRUE(dialogs.error_boxes.empty());
}

}  // namespace
}  // namespace sorvane::testing
