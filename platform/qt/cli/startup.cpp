/*
 * Tells whether a display is named, and swaps Qt's message handler while an application is being
 * made. StartupGuard and NoRuntimeFolder each save the handler they replace in a variable of this
 * file, because a handler is a plain function without an object. Two live objects of one class
 * would therefore overwrite each other's saved handler.
 */
#include "platform/qt/cli/startup.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glyphdot {
namespace {

QtMessageHandler previousHandler = nullptr;

void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", kNoDisplayLine);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush streams, hence the fflush
    // before it. Returning instead would let Qt abort.
    std::_Exit(1);
  }
  if (previousHandler) {
    previousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

QtMessageHandler handlerBeforeFilter = nullptr;

void FilterRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
  // "XDG_RUNTIME_DIR not set, defaulting to ...", "error creating runtime directory ...".
  if ((type == QtWarningMsg || type == QtCriticalMsg) && message.startsWith(QStringLiteral("QStandardPaths: ")) &&
      (message.contains(QStringLiteral("XDG_RUNTIME_DIR")) ||
       message.contains(QStringLiteral("runtime directory")))) {
    return;
  }
  if (handlerBeforeFilter) {
    handlerBeforeFilter(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

bool DisplayMissing(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
  // As Qt reads them: "--platform" is "-platform", and the name is the next argument.
  for (int i = 1; i + 1 < argc; ++i) {
    const char* option = argv[i];
    // Dropping one dash makes "--platform" into "-platform" and "--" into "-", which the next test
    // takes as the end of the options.
    if (std::strncmp(option, "--", 2) == 0) ++option;
    if (std::strcmp(option, "-") == 0) break;  // "--": only folders follow
    if (std::strcmp(option, "-platform") == 0 || std::strcmp(option, "-display") == 0) return false;
  }
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
  Q_UNUSED(argc);
  Q_UNUSED(argv);
  return false;
#endif
}

StartupGuard::StartupGuard() { previousHandler = qInstallMessageHandler(StartupMessage); }

StartupGuard::~StartupGuard() { Release(); }

void StartupGuard::Release() {
  // The destructor calls this again after an early release; the flag keeps that second call from
  // displacing a handler installed since.
  if (!active_) return;
  active_ = false;
  qInstallMessageHandler(previousHandler);
}

NoRuntimeFolder::NoRuntimeFolder() {
  handlerBeforeFilter = qInstallMessageHandler(FilterRuntimeFolderNotice);
#if defined(Q_OS_UNIX)
  // qgetenv gives an empty array for both an unset and an empty TMPDIR, so the difference is kept
  // apart for the destructor.
  hadTmpdir_ = qEnvironmentVariableIsSet("TMPDIR");
  tmpdir_ = qgetenv("TMPDIR");
  qputenv("TMPDIR", "/dev/null");
#endif
}

NoRuntimeFolder::~NoRuntimeFolder() {
#if defined(Q_OS_UNIX)
  if (hadTmpdir_) {
    qputenv("TMPDIR", tmpdir_);
  } else {
    qunsetenv("TMPDIR");
  }
#endif
  qInstallMessageHandler(handlerBeforeFilter);
}

}  // namespace glyphdot
