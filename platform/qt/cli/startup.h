// What main() does before the window exists: tell the user plainly when there is no
// display to show it on, instead of letting Qt abort.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace glyphdot {

// The one line printed, to stderr, when the program finds no display.
inline constexpr char kNoDisplayLine[] = "glyphdot: no display found (set DISPLAY, or run under xvfb-run)";

// True when nothing names a display or a Qt platform: no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM and none of Qt's own -display and -platform arguments (with one dash or
// two, the name as the next argument). Only on X11/Wayland systems; elsewhere false.
bool DisplayMissing(int argc, char** argv);

// While it lives, each of Qt's messages is put to `drop` first: those it answers true for go
// no further, the others pass to the filter made before it, and at last to the handler that
// was there before any (Qt's own printing, where none was installed). Filters end in the
// reverse order of their making.
class QtMessageFilter {
public:
  using Drop = bool (*)(QtMsgType type, const QString& message);
  explicit QtMessageFilter(Drop drop);
  ~QtMessageFilter();
  QtMessageFilter(const QtMessageFilter&) = delete;
  QtMessageFilter& operator=(const QtMessageFilter&) = delete;

  // Hands a message to the filters and, where none drops it, to the handler before them.
  static void Dispatch(QtMsgType type, const QMessageLogContext& context, const QString& message);

private:
  Drop drop_;
  QtMessageFilter* outer_;      // the filter made before this one, if it still lives
  QtMessageHandler previous_;  // the handler before this one: Dispatch, for an inner filter
};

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
  std::optional<QtMessageFilter> filter_;
};

// While it lives, a fatal Qt message ends the program with one line and status 2, for the
// commands without a window: Qt could not start (its platform plugin cannot be loaded with
// too few file descriptors, say). Said as a shortage when descriptors are short, as any
// other shortage of these commands is.
class CommandStartGuard {
public:
  CommandStartGuard();
  CommandStartGuard(const CommandStartGuard&) = delete;
  CommandStartGuard& operator=(const CommandStartGuard&) = delete;

private:
  QtMessageFilter filter_;
};

// How many more file descriptors the process can open, counted up to `most`: each is opened
// and closed again. `most` where a system has no such limit (Windows).
int FreeDescriptors(int most);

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
  QtMessageFilter filter_;
  bool hadTmpdir_ = false;
  QByteArray tmpdir_;
};

// While it lives, Qt's warnings and notes are dropped, its fatal messages kept: for a command
// drawing without a window, whose stderr holds its own one-line reports. Short of memory, Qt
// says "failed to map to memory", "load glyph failed" and the like before the command's own
// line says what failed.
class QuietQt {
public:
  QuietQt();

private:
  QtMessageFilter filter_;
};

}  // namespace glyphdot
