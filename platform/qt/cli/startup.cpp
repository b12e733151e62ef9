#include "platform/qt/cli/startup.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glyphdot {
namespace {

QtMessageFilter* innermost = nullptr;
QtMessageHandler beforeAnyFilter = nullptr;

bool ExitOnFatal(QtMsgType type, const QString&) {
  if (type != QtFatalMsg) return false;
  std::fprintf(stderr, "%s\n", kNoDisplayLine);
  std::fflush(stderr);
  std::_Exit(1);
}

// "XDG_RUNTIME_DIR not set, defaulting to ...", "error creating runtime directory ...".
bool IsRuntimeFolderNotice(QtMsgType type, const QString& message) {
  return (type == QtWarningMsg || type == QtCriticalMsg) &&
         message.startsWith(QStringLiteral("QStandardPaths: ")) &&
         (message.contains(QStringLiteral("XDG_RUNTIME_DIR")) ||
          message.contains(QStringLiteral("runtime directory")));
}

bool IsNotFatal(QtMsgType type, const QString&) { return type != QtFatalMsg; }

}  // namespace

bool DisplayMissing(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
  // As Qt reads them: "--platform" is "-platform", and the name is the next argument.
  for (int i = 1; i + 1 < argc; ++i) {
    const char* option = argv[i];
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

QtMessageFilter::QtMessageFilter(Drop drop) : drop_(drop), outer_(innermost) {
  previous_ = qInstallMessageHandler(Dispatch);
  if (outer_ == nullptr) beforeAnyFilter = previous_;
  innermost = this;
}

QtMessageFilter::~QtMessageFilter() {
  innermost = outer_;
  qInstallMessageHandler(previous_);
}

void QtMessageFilter::Dispatch(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
  for (const QtMessageFilter* filter = innermost; filter != nullptr; filter = filter->outer_) {
    if (filter->drop_(type, message)) return;
  }
  if (beforeAnyFilter != nullptr) {
    beforeAnyFilter(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

StartupGuard::StartupGuard() { filter_.emplace(ExitOnFatal); }

StartupGuard::~StartupGuard() { Release(); }

void StartupGuard::Release() { filter_.reset(); }

NoRuntimeFolder::NoRuntimeFolder() : filter_(IsRuntimeFolderNotice) {
#if defined(Q_OS_UNIX)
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
}

QuietQt::QuietQt() : filter_(IsNotFatal) {}

}  // namespace glyphdot
