// Printing from a GUI program on Windows: see AttachParentConsole.
#pragma once

namespace glyphdot {

// On Windows: the executable is linked as a GUI program, so that the window opens without a
// console of its own; but such a program has no console, and what the commands without a
// window print (--check, --sheet, --help) would go nowhere, even when they are started from
// one. This attaches standard output and error to the console the program was started from;
// a stream already redirected to a file or a pipe stays where it goes. Elsewhere it does
// nothing. Call it before anything is printed.
void AttachParentConsole();

}  // namespace glyphdot
