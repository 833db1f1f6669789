#include "platform/interruption.h"

namespace sorvane {

// Ctrl+C in a console ends the process without a word to it (ExitProcess with
// STATUS_CONTROL_C_EXIT) unless a console handler returns TRUE, and a handler runs on a thread of
// its own while the run goes on: the hidden file is left, as a run ended by the task manager
// leaves it. Nothing is asked of the system here.
void Clean_up_when_interrupted() {}

}  // namespace sorvane
