// A long run stopped from the main window: Escape or the close box while a track probe waits,
// as on a slow share, driven by Qt Test events while the run works on its own thread.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "qt/main_window_fixture.h"
#include "qt/modal_answer.h"

namespace sorvane::testing {
namespace {

// Track lengths that wait at the first track until the test lets them go on, as each probe
// waits on a slow share: every track is a second long.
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

// Made before the main window, which takes them.
struct With_waiting_tracks {
  Waiting_tracks tracks;
};

// The main window over the real search and listing files, with waiting tracks: a run with
// durations stands at its first track until the test has acted.
class Stopping_a_run : protected With_waiting_tracks, public Main_window_test {
 protected:
  Stopping_a_run() : Main_window_test(&tracks) {
    for (const char* track : {"a.mp3", "b.mp3", "c.mp3", "un/d.mp3", "un/e.mp3", "deux/f.mp3"}) {
      data.Write_file(track);
    }
    out.Write_file("liste.txt", "earlier\r\n");
    Select_folder(data.Path());
    Find<QCheckBox>("duration_box")->setChecked(true);
  }

  // Presses the search button, names the listing file when the kind has one, and calls `act`
  // on the windows' thread while the run waits at its first track.
  void Run_acting_meanwhile(const std::function<void()>& act) {
    if (!Find<QRadioButton>("string_list_kind_button")->isChecked()) {
      When_modal_shown<QFileDialog>([this](QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        edit->setText(QString::fromStdString(Listing_path().string()));
        QTest::keyClick(edit, Qt::Key_Return);
      });
    }
    bool acted = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!tracks.Waiting()) return;
      watch.stop();
      act();
      acted = true;
      tracks.Go_on();
    });
    watch.start();
    Click("run_button");
    EXPECT_TRUE(acted) << "the run never reached its first track";
  }

  std::filesystem::path Listing_path() const { return out.Path() / "liste.txt"; }
  void Press_escape() { QTest::keyClick(window.windowHandle(), Qt::Key_Escape); }
  void Press_close_box() { window.windowHandle()->close(); }

  // The earlier listing is there as it was, and nothing beside it: no temporary file.
  void Expect_earlier_listing_alone() {
    EXPECT_EQ(Read_file(Listing_path()), "earlier\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"liste.txt"});
  }

  Temp_folder out;
};

TEST_F(Stopping_a_run, Escape_stops_a_text_run_keeping_the_earlier_file_and_offering_nothing) {
  Click("text_kind_button");
  Run_acting_meanwhile([&] { Press_escape(); });
  Expect_earlier_listing_alone();
  EXPECT_TRUE(services.associations.looked_up.empty()) << "a stopped run is not offered";
  EXPECT_TRUE(window.isVisible());
}

TEST_F(Stopping_a_run, The_close_box_stops_a_sub_folder_run_and_then_closes_the_window) {
  Click("sub_folders_box");
  Run_acting_meanwhile([&] {
    Press_close_box();
    EXPECT_TRUE(window.isVisible()) << "the window closed before the run stopped";
  });
  Expect_earlier_listing_alone();
  EXPECT_TRUE(services.associations.looked_up.empty());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(Stopping_a_run, Escape_stops_a_string_list_run_without_showing_the_listing_window) {
  Click("string_list_kind_button");
  // The guard fails the test if the listing window comes up.
  Run_acting_meanwhile([&] { Press_escape(); });
  EXPECT_FALSE(listing_window->isVisible());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(Stopping_a_run, The_busy_window_shows_the_busy_cursor_and_ignores_other_clicks_and_keys) {
  Click("text_kind_button");
  auto* mask = Find<QLineEdit>("mask_box");
  mask->setFocus();
  Run_acting_meanwhile([&] {
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(mask->cursor().shape(), Qt::BusyCursor);
    Click("html_kind_button");
    QTest::keyClick(window.windowHandle(), Qt::Key_X);
  });
  // The run went through, as the options were when it began.
  EXPECT_EQ(Read_file(Listing_path()),
            "\ta.mp3 0:01\r\n\tb.mp3 0:01\r\n\tc.mp3 0:01\r\ndeux\r\nun\r\n");
  EXPECT_TRUE(Find<QRadioButton>("text_kind_button")->isChecked());
  EXPECT_EQ(mask->text(), "*.*");
  EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(mask->cursor().shape(), Qt::IBeamCursor);
}

}  // namespace
}  // namespace sorvane::testing
