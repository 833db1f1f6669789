#pragma once

#include <QDialog>

class QLabel;
class QShowEvent;

namespace sorvane {

// The help window: usage notes and Sorvane's picture, shown modally by the main window's help
// button. It has no behaviour of its own.
class Help_window : public QDialog {
  Q_OBJECT

 public:
  // Throws Jpeg_error when the built-in picture is damaged, so that such a build fails at once.
  explicit Help_window(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* picture_ = nullptr;
};

}  // namespace sorvane
