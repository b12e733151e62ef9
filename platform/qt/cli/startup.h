// What main() does before the window exists: tell the user plainly when there is no
// display to show it on, instead of letting Qt abort.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace glyphdot {

// The one line printed, to stderr, when the program finds no display.
inline constexpr char kNoDisplayLine[] = "glyphdot: no display found (set DISPLAY, or run under xvfb-run)";

// True when nothing names a display or a Qt platform: no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM and none of Qt's own -display and -platform arguments (with one dash or
// two, the name as the next argument). Only on X11/Wayland systems; elsewhere false.
bool DisplayMissing(int argc, char** argv);

// While it lives, a fatal Qt message (Qt could not open the display it was given) prints
// kNoDisplayLine and ends the program with status 1; other messages pass through.
class StartupGuard {
public:
  StartupGuard();
  ~StartupGuard();
  StartupGuard(const StartupGuard&) = delete;
  StartupGuard& operator=(const StartupGuard&) = delete;

  // Ends the guard early, once the application exists.
  void Release();

private:
  bool active_ = true;
};

// For the commands without a window, while Qt's application is made: Qt looks for a file in
// its runtime folder then, and where XDG_RUNTIME_DIR is not set (a console, a CI job) it
// creates $TMPDIR/runtime-$USER to look in and says so on stderr. The commands need no
// runtime folder, create nothing but what they are asked to, and keep stderr for their own
// lines: while this lives, TMPDIR names /dev/null, under which no folder can ever be made,
// and Qt's notices about the runtime folder are dropped. TMPDIR is put back after.
class NoRuntimeFolder {
public:
  NoRuntimeFolder();
  ~NoRuntimeFolder();
  NoRuntimeFolder(const NoRuntimeFolder&) = delete;
  NoRuntimeFolder& operator=(const NoRuntimeFolder&) = delete;

private:
  bool hadTmpdir_ = false;
  QByteArray tmpdir_;
};

}  // namespace glyphdot
