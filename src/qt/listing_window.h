#pragma once

#include <QDialog>

#include "qt/listing_text_area.h"
#include "ui/listing_window_lines.h"

class QResizeEvent;
class QShowEvent;

namespace sorvane {

// The listing window: the lines of a string-list run in an editable text area, shown modally.
// Its lines (Listing_window_lines) stay after the window is closed, until the next string-list
// run clears them.
class Listing_window : public QDialog, private Listing_window_view {
  Q_OBJECT

 public:
  explicit Listing_window(QWidget* parent = nullptr);

  Listing_window_lines& Lines() { return lines_; }
  Listing_text_area* Text_area() const { return text_area_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Blocks Text_area_lines() const override { return text_area_->Lines(); }
  void Show_in_text_area(Blocks blocks) override { text_area_->Set_lines(std::move(blocks)); }
  void Show_modally() override { exec(); }

  Listing_text_area* text_area_;
  Listing_window_lines lines_{*this};
};

}  // namespace sorvane
