#pragma once

#include <memory>
#include <string_view>

#include "listing/listing_lines.h"
#include "ui/listing_line_blocks.h"
#include "ui/text_lines.h"

namespace sorvane {

// The listing window as its lines see it: each toolkit's window serves it.
class Listing_window_view {
 public:
  using Blocks = Listing_line_blocks::Blocks;
  virtual ~Listing_window_view() = default;

  // The lines the text area holds now: the editor's text once the user has edited, else the
  // blocks it was last given.
  virtual Blocks Text_area_lines() const = 0;
  // Shows `blocks` in the text area from the top, the light view in place of any editor.
  virtual void Show_in_text_area(Blocks blocks) = 0;
  // Shows the window modally and returns once the user has closed it.
  virtual void Show_modally() = 0;
};

// The listing window's lines as a run gives them: cleared at once, gathered as they come, and
// handed to the text area in one piece when the window shows, so that a long listing appears
// without a freeze. Lines made when wanted stay so: the text area makes those in sight. The
// lines stay in the window after it is closed, until the next run clears them; lines added
// without clearing go after them.
class Listing_window_lines {
 public:
  // The window outlives the lines.
  explicit Listing_window_lines(Listing_window_view& window) : window_(window) {}

  void Clear();
  void Add_line(std::string_view line);
  void Add_lines(std::shared_ptr<const Listing_lines> lines);
  void Show_modally();

 private:
  void Start_gathering();

  Listing_window_view& window_;
  // The lines gathered since the last showing, the text area's own first; lines added one by
  // one are kept as text together.
  Listing_window_view::Blocks gathered_;
  std::shared_ptr<Text_lines> gathered_text_;
  bool gathering_ = false;
};

}  // namespace sorvane
