#pragma once

class QApplication;

namespace sorvane {

// Sorvane's start: the main window first, then the help and listing windows, hidden, and the
// event loop until the main window closes. Returns the loop's exit code.
int Run_sorvane(QApplication& application);

}  // namespace sorvane
