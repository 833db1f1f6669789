#pragma once

namespace sorvane {

// The window program's answer to signals, set before anything else: a listing written into a
// pipe whose reader has gone fails as a write, with its error box, rather than ending the
// program; and a program ended by SIGINT, SIGTERM or SIGHUP first removes the temporary file of
// the listing it was writing, as sorvane-liste does, so that a killed run leaves nothing beside
// the earlier listing even where the file system has no unnamed files.
void Prepare_signals();

// Sorvane's start: the command line read (sorvane [options] [DOSSIER]), then the main window,
// the help and listing windows, hidden, and the event loop until the main window closes.
// Returns the program's exit status.
int Run_sorvane(int argc, char** argv);

}  // namespace sorvane
