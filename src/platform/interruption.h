#pragma once

namespace sorvane {

// Makes a command-line program that is interrupted (Ctrl+C, kill, the terminal closing) remove
// the temporary file of the listing it was writing before it ends, so that nothing is left
// beside the listing file, which keeps its earlier bytes. The program still ends as the signal
// ends it, so the shell reads its status as it would otherwise (130 for SIGINT, 143 for SIGTERM,
// 129 for SIGHUP). A signal that the process was started ignoring (nohup) stays ignored.
void Clean_up_when_interrupted();

}  // namespace sorvane
