#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_lines.h"
#include "qt/listing_text_area.h"
#include "ui/text_lines.h"

class QResizeEvent;
class QShowEvent;

namespace sorvane {

// The listing window: the lines of a string-list run in an editable text area, shown modally.
// The lines stay after the window is closed, until the next string-list run clears them.
class Listing_window : public QDialog {
  Q_OBJECT

 public:
  explicit Listing_window(QWidget* parent = nullptr);

  // The listing lines: cleared at once, gathered as they come, and handed to the text area in
  // one piece when the window is shown, so that a long listing appears without a freeze. Lines
  // made when wanted stay so: the text area makes those in sight.
  void Clear_lines();
  void Add_line(std::string_view line);
  void Add_lines(std::shared_ptr<const Listing_lines> lines);
  void Show_lines_modally();

  Listing_text_area* Text_area() const { return memo1_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Start_pending_lines();

  Listing_text_area* memo1_;
  // The lines gathered since the last showing, the text area's own first; lines added one by
  // one are kept as text together.
  std::vector<std::shared_ptr<const Listing_lines>> pending_;
  std::shared_ptr<Text_lines> pending_text_;
  bool has_pending_lines_ = false;
};

}  // namespace sorvane
