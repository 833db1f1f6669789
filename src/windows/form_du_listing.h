#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "windows/listing_text_area.h"

class QResizeEvent;
class QShowEvent;

namespace sorvane {

// The listing window: the lines of a string-list run in an editable text area, shown modally.
// The lines stay after the window is closed, until the next string-list run clears them.
class TForm_du_listing : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_du_listing(QWidget* parent = nullptr);

  // The listing lines: cleared at once, gathered as they come (in UTF-8, one line end between
  // two lines), and handed to the text area in one piece when the window is shown, so that a
  // long listing appears without a freeze.
  void Clear_lines();
  void Add_line(std::string_view line);
  void Show_lines_modally();

  Listing_text_area* Memo1() const { return memo1_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Listing_text_area* memo1_;
  std::string pending_text_;
  bool has_pending_lines_ = false;
};

}  // namespace sorvane
