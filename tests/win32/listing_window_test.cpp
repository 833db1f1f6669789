/*
 * Drives a real listing window with window messages and compares what its text area shows with
 * what was put in. Lines go in through `listing.Lines()`; `Show` then runs a callback inside the
 * modal loop and closes the window. Values gathered in the callback are mostly checked after
 * `Show` returns. The text area has two faces: a view that scrolls over the lines, and an editor
 * that takes over at the first edit, so several tests ask `Is_editing` before they trust the text
 * they read.
 */
#include "win32/listing_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "help_and_listing_fixture.h"
#include "platform/windows/wide_text.h"
#include "support/counted_lines.h"
#include "ui/dpi_scaling.h"
#include "ui/listing_line_blocks.h"
#include "ui/listing_window_frame.h"
#include "ui/text_lines.h"
#include "win32/listing_text_area.h"

namespace sorvane::testing {
namespace {

using help_and_listing::Client_size;
using help_and_listing::Owner_window;
using help_and_listing::Place_in_parent;
using help_and_listing::Text_of;
using help_and_listing::When_shown;

// `owner` must stay declared before `listing`: members are built in that order, and `listing`
// takes the owner's handle. They are destroyed in reverse, so the owned window goes first.
class Listing_window_test : public ::testing::Test {
 protected:
  // Shows the window modally and runs `while_shown` from within its loop, then closes it.
  void Show(const std::function<void()>& while_shown) {
    // Set up before `Show_modally`, which returns only once the window is closed, so nothing after
    // that call could act on the open window.
    When_shown action(listing.Handle(), [&] {
      while_shown();
      // Posted, not sent: the modal loop handles the close after the action has returned, not in
      // the middle of it.
      PostMessageW(listing.Handle(), WM_CLOSE, 0, 0);
    });
    listing.Lines().Show_modally();
    EXPECT_TRUE(action.Ran());
    EXPECT_FALSE(IsWindowVisible(listing.Handle()));
    // A modal window disables its owner while it shows; an owner left disabled would take no more
    // input.
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  }
  std::vector<std::wstring> Lines_in_sight() const {
    return listing.Text_area().View().Lines_in_sight();
  }
  // The view's own handle. `Text_area().Handle()` is used instead where a message must reach the
  // editor.
  HWND View() const { return listing.Text_area().View().Handle(); }
  int Dpi() const {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
  }

  Owner_window owner;
  Listing_window listing{GetModuleHandleW(nullptr), owner.Handle()};
};

TEST_F(Listing_window_test, StartsHiddenWithItsCaptionSizeAndDesignText) {
  const HWND window = listing.Handle();
  EXPECT_EQ(Text_of(window), L"Liste du répertoire sélectionné");
  EXPECT_EQ(GetWindow(window, GW_OWNER), owner.Handle());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME) << "sizeable";
  // The table's rectangle gives the client area, so the frame and caption come on top of it and
  // are not compared.
  const Control_rectangle expected = Scaled_to_dpi(Listing_frame.rectangle, Dpi());
  const SIZE client = Client_size(window);
  EXPECT_EQ(client.cx, expected.width);
  EXPECT_EQ(client.cy, expected.height);
  // Its place at 96 dpi runs past the right of a 1366-pixel screen: it is moved within it.
  RECT frame{};
  GetWindowRect(window, &frame);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(frame.right, work.right);
  EXPECT_LE(frame.bottom, work.bottom);
  // Read while the window is still hidden: the view can tell its lines in sight before the window
  // is first shown.
  EXPECT_EQ(Lines_in_sight(), std::vector<std::wstring>{L"Memo1"});
  EXPECT_FALSE(listing.Text_area().Is_editing());
}

TEST_F(Listing_window_test, TextAreaKeepsItsMarginsAsTheWindowIsResizedAtEveryDensity) {
  // The table's margins around the text area, each scaled on its own so that it stays the same
  // whatever the size.
  const Control_rectangle& frame = Listing_frame.rectangle;
  const Control_rectangle& area = Listing_frame.text_area;
  // What is left of the frame once the area's offset and width are taken away. It is worked out in
  // the table's unscaled units and scaled later as one value, which avoids rounding differences
  // from scaling each part.
  const int right_margin = frame.width - area.left - area.width;
  const int bottom_margin = frame.height - area.top - area.height;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(listing.Handle(), GWL_STYLE));
  // 144 dpi is one and a half times the 96 dpi base, so the change of density is tested whatever
  // the screen has.
  for (const int dpi : {Dpi(), 144}) {
    RECT suggested{0, 0, Scaled_to_dpi(frame.width, dpi), Scaled_to_dpi(frame.height, dpi)};
    AdjustWindowRectEx(&suggested, style, FALSE, 0);
    // The message carries the density in both words and the new outer rectangle by pointer. It is
    // sent, so `suggested` is still alive when the window reads it.
    SendMessageW(listing.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    // The last size is there to leave little or no room between the margins.
    for (const SIZE size : {SIZE{1200, 700}, SIZE{300, 200}, SIZE{525, 550}, SIZE{20, 20}}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(size.cx) + "x" +
                   std::to_string(size.cy));
      RECT outer{0, 0, size.cx, size.cy};
      AdjustWindowRectEx(&outer, style, FALSE, 0);
      SetWindowPos(listing.Handle(), nullptr, 0, 0, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
      // Read back, not assumed: the system can hold a window with a caption to a minimum width, so
      // the client area may be larger than asked for.
      const SIZE client = Client_size(listing.Handle());
      const RECT place = Place_in_parent(View());
      EXPECT_EQ(place.left, Scaled_to_dpi(area.left, dpi));
      EXPECT_EQ(place.top, Scaled_to_dpi(area.top, dpi));
      // When the margins leave no room, the right edge rests on the left one: the area gets a
      // width of zero, never a negative one. The bottom edge follows the same rule.
      EXPECT_EQ(place.right, std::max(place.left, client.cx - Scaled_to_dpi(right_margin, dpi)));
      EXPECT_EQ(place.bottom, std::max(place.top, client.cy - Scaled_to_dpi(bottom_margin, dpi)));
    }
  }
}

TEST_F(Listing_window_test, ShowsAMillionLinesMadeWhenWantedAtOnceAndScrollsToTheLast) {
  // Shared with the listing so that the test can still read its count of lines made after the
  // window has closed.
  auto lines = std::make_shared<Counted_lines>();
  listing.Lines().Clear();
  listing.Lines().Add_line("Nom du disque : c:\\musique");
  listing.Lines().Add_lines(lines);
  listing.Lines().Add_line("1000000 fichiers");
  std::vector<std::wstring> first_in_sight;
  std::vector<std::wstring> last_in_sight;
  std::size_t first_after_a_notch = 0;
  std::size_t expected_after_a_notch = 0;
  SCROLLINFO bar{};
  Show([&] {
    first_in_sight = Lines_in_sight();
    // A notch of the wheel moves the lines by as many as the system says.
    UINT lines_a_notch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines_a_notch, 0);
    // The wheel's turn travels in the high word as a signed value; a negative one turns toward the
    // user and moves down the text.
    SendMessageW(View(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    first_after_a_notch = listing.Text_area().View().First_line_in_sight();
    expected_after_a_notch = lines_a_notch;
    SendMessageW(View(), WM_VSCROLL, SB_BOTTOM, 0);
    last_in_sight = Lines_in_sight();
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    GetScrollInfo(View(), SB_VERT, &bar);
  });
  // These size checks are assertions because the lines below index into the vector, which would be
  // undefined on a shorter one.
  ASSERT_GE(first_in_sight.size(), 3u);
  EXPECT_EQ(first_in_sight[0], L"Nom du disque : c:\\musique");
  EXPECT_EQ(first_in_sight[1], L"piste 0.mp3");
  EXPECT_EQ(first_in_sight[2], L"piste 1.mp3");
  EXPECT_EQ(first_after_a_notch, expected_after_a_notch);
  ASSERT_GE(last_in_sight.size(), 2u);
  EXPECT_EQ(last_in_sight.back(), L"1000000 fichiers");
  EXPECT_EQ(last_in_sight[last_in_sight.size() - 2], L"piste 999999.mp3");
  // One line before, 1,000,000 counted ones and one after make 1,000,002 lines, numbered 0 to
  // 1,000,001. At the bottom, position plus page reaches the count: with a page of 30 lines the
  // position would be 999,972.
  EXPECT_EQ(bar.nMax, 1'000'001);
  EXPECT_EQ(bar.nPos + static_cast<int>(bar.nPage), 1'000'002);
  EXPECT_LT(lines->made, 1000) << "lines out of sight were made";
  EXPECT_FALSE(listing.Text_area().Is_editing());
}

// The lines before any edit, and the text an editor holding them shows.
struct Edited_listing {
  std::vector<std::string> lines;
  // Joins the lines with CR LF between them and none at the end. On `line` it drops the first
  // `removed` characters, then puts `inserted` in front: removing 1 from `fichier_17.mp3` gives
  // `ichier_17.mp3`. `removed` must not exceed that line's length, or `substr` throws. With an
  // empty insertion and nothing removed the text is unchanged.
  std::wstring Text_with(std::size_t line, const std::wstring& inserted,
                         std::size_t removed = 0) const {
    std::wstring text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
      if (index > 0) text += L"\r\n";
      std::wstring wide = Wide(lines[index]);
      if (index == line) wide = inserted + wide.substr(removed);
      text += wide;
    }
    return text;
  }
};

TEST_F(Listing_window_test, AnEditTurnsTheLinesIntoEditableTextWhereTheUserLooks) {
  Edited_listing listing_lines;
  listing_lines.lines.push_back("première ligne");
  listing_lines.lines.push_back(std::string(300, 'x'));
  listing_lines.lines.push_back("");
  for (int index = 0; index < 2000; ++index) {
    // Three lines come before these, so `fichier_N` stands at line N + 3. The tab and the accented
    // letter make character places differ from byte places.
    listing_lines.lines.push_back("fichier_" + std::to_string(index) + ".mp3\tà");
  }
  // `removed` counts characters taken from the start of the edited line, `lines_removed` the line
  // breaks lost above it.
  struct Edit {
    const char* what;
    UINT message;
    WPARAM wparam;
    std::wstring inserted;
    std::size_t removed;
    std::size_t lines_removed;
  };
  constexpr std::size_t line_in_sight = 20;
  // What a paste brings.
  ASSERT_TRUE(OpenClipboard(owner.Handle()));
  EmptyClipboard();
  const std::wstring pasted = L"collé";
  // The clipboard wants movable memory, with room for the closing null. Once `SetClipboardData`
  // succeeds the system owns the block, so it is not freed here.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
  std::copy_n(pasted.c_str(), pasted.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  // 0x16 is the character that Ctrl+V produces. Delete produces no character, so it comes as a key
  // press.
  for (const Edit& edit : {Edit{"typed letter", WM_CHAR, L'é', L"é", 0, 0},
                           Edit{"Ctrl+V", WM_CHAR, 0x16, pasted, 0, 0},
                           Edit{"paste command", WM_PASTE, 0, pasted, 0, 0},
                           Edit{"Delete key", WM_KEYDOWN, VK_DELETE, L"", 1, 0},
                           Edit{"Backspace at a line's start", WM_CHAR, L'\b', L"", 0, 1}}) {
    SCOPED_TRACE(edit.what);
    // Each case starts afresh, since the edit of the case before stays in the text area.
    listing.Lines().Clear();
    for (const std::string& line : listing_lines.lines) listing.Lines().Add_line(line);
    bool editing = false;
    std::wstring text;
    LRESULT first_visible = -1;
    // A line further down, its letter after the tab: the editor shows it where the view did.
    constexpr std::size_t compared_line = line_in_sight + 3;
    const std::size_t after_tab = Wide(listing_lines.lines[compared_line]).find(L'\t') + 1;
    POINT in_view{};
    POINT in_editor{};
    Show([&] {
      for (std::size_t step = 0; step < line_in_sight; ++step) {
        SendMessageW(View(), WM_VSCROLL, SB_LINEDOWN, 0);
      }
      // Taken before the edit, while the view still stands in place of the editor.
      in_view = listing.Text_area().View().Place_of(compared_line, after_tab);
      // The long line runs on to the right, unwrapped, within the horizontal bar's reach.
      SCROLLINFO horizontal{};
      horizontal.cbSize = sizeof horizontal;
      horizontal.fMask = SIF_ALL;
      GetScrollInfo(View(), SB_HORZ, &horizontal);
      EXPECT_GT(horizontal.nMax + 1, static_cast<int>(horizontal.nPage));
      SendMessageW(View(), edit.message, edit.wparam, 0);
      const HWND editor = listing.Text_area().Handle();
      editing = listing.Text_area().Is_editing();
      text = listing.Text_area().Editor_text();
      first_visible = SendMessageW(editor, EM_GETFIRSTVISIBLELINE, 0, 0);
      // The compared line is number 23, or 22 after the Backspace has joined two lines above it.
      const LRESULT start =
          SendMessageW(editor, EM_LINEINDEX, compared_line - edit.lines_removed, 0);
      const LRESULT place =
          SendMessageW(editor, EM_POSFROMCHAR, static_cast<WPARAM>(start) + after_tab, 0);
      // The place comes packed in two 16-bit words. The cast to `short` keeps the sign, which a
      // point left of or above the editor's client area needs.
      in_editor = {static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place))};
    });
    ASSERT_TRUE(editing);
    if (edit.wparam == L'\b') {
      // The line in sight joins the one above it.
      std::wstring expected = listing_lines.Text_with(0, L"");
      // The first match is the right one: `.mp3` follows the number, so `fichier_17.mp3` is not
      // found within `fichier_170.mp3`. The two characters erased before it are the CR LF.
      const std::size_t line_start = expected.find(Wide(listing_lines.lines[line_in_sight]));
      expected.erase(line_start - 2, 2);
      EXPECT_EQ(text, expected);
    } else {
      EXPECT_EQ(text, listing_lines.Text_with(line_in_sight, edit.inserted, edit.removed));
    }
    EXPECT_EQ(first_visible, static_cast<LRESULT>(line_in_sight - edit.lines_removed));
    EXPECT_EQ(in_editor.x, in_view.x);
    // After a Backspace the editor scrolls up a line to show the caret, and the compared line,
    // one line higher in the text, stays where it was.
    EXPECT_EQ(in_editor.y, in_view.y);
    // The edited lines stay once the window is closed.
    ASSERT_EQ(listing.Text_area().Lines().size(), 1u);
    EXPECT_EQ(Wide(Listing_line_blocks(listing.Text_area().Lines()).Joined("\r\n")), text);
  }
}

TEST_F(Listing_window_test, ANewSetAfterClearingShowsOnlyTheNewLinesAndLinesAddedOtherwiseFollow) {
  // Lines added without clearing go after those the text area holds, the design text first.
  listing.Lines().Add_line("un");
  Show([] {});
  EXPECT_EQ(Lines_in_sight(), (std::vector<std::wstring>{L"Memo1", L"un"}));
  // An edit, then a new set: the editor gives way to the new lines alone.
  // Ctrl+A selects the whole text, which the next letter replaces.
  Show([&] {
    // 0x01 is the character of Ctrl+A. It goes to the view and opens the editor, so the letter
    // after it must go to the text area's current handle.
    SendMessageW(View(), WM_CHAR, 0x01, 0);
    SendMessageW(listing.Text_area().Handle(), WM_CHAR, L'z', 0);
  });
  EXPECT_TRUE(listing.Text_area().Is_editing());
  EXPECT_EQ(listing.Text_area().Editor_text(), L"z");
  // Added without a `Clear`, so the edited text `z` is kept as a line and the new one follows it.
  listing.Lines().Add_line("deux");
  Show([] {});
  EXPECT_FALSE(listing.Text_area().Is_editing());
  EXPECT_EQ(Lines_in_sight(), (std::vector<std::wstring>{L"z", L"deux"}));
  listing.Lines().Clear();
  listing.Lines().Add_line("trois");
  listing.Lines().Add_line("quatre");
  std::vector<std::wstring> shown;
  Show([&] { shown = Lines_in_sight(); });
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"trois", L"quatre"}));
  listing.Lines().Clear();
  // Clearing leaves the area empty: the design text does not come back.
  Show([&] { shown = Lines_in_sight(); });
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace sorvane::testing
