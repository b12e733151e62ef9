// What main() does before the window exists: tell the user plainly when there is no
// display to show it on, instead of letting Qt abort.
#pragma once

#include <QtGlobal>

namespace glyphdot {

// The one line printed, to stderr, when the program finds no display.
inline constexpr char kNoDisplayLine[] = "glyphdot: no display found (set DISPLAY, or run under xvfb-run)";

// True when nothing names a display or a Qt platform: no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM and no -platform argument. Only on X11/Wayland systems; elsewhere false.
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

// While it lives, Qt's notice that XDG_RUNTIME_DIR is not set, which it prints on making an
// application where the variable is missing (a console, a CI job), is dropped: the commands
// without a window need no runtime folder, and their stderr is for their own lines.
class RuntimeFolderNoticeFilter {
public:
  RuntimeFolderNoticeFilter();
  ~RuntimeFolderNoticeFilter();
  RuntimeFolderNoticeFilter(const RuntimeFolderNoticeFilter&) = delete;
  RuntimeFolderNoticeFilter& operator=(const RuntimeFolderNoticeFilter&) = delete;
};

}  // namespace glyphdot
