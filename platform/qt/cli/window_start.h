// What the viewer's window and the editor need before and while Qt starts with a window.
#pragma once

#include <QApplication>

#include <memory>
#include <optional>

#include "platform/qt/cli/command_line.h"

namespace glyphdot {

// What a window needs before Qt starts: a FOLDER given must be a folder (refused now, as
// --check refuses it, not at the first press), descriptors to spare for Qt's event loops and
// the display, and a display to show on. The status to end with, after one line on stderr,
// when any is missing.
std::optional<int> WindowCannotStart(int argc, char** argv, const CommandLine& line);

// Qt's application for a window; Qt takes its own options (-display, -platform) from the
// arguments, and a display it cannot open ends the program with kNoDisplayLine.
std::unique_ptr<QApplication> StartQt(int& argc, char** argv);

}  // namespace glyphdot
