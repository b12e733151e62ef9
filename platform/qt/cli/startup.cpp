/*
 * Controls what becomes of Qt's messages while an application starts or a command draws without a
 * window, and probes for a display and for free descriptors. The live filters form a chain through
 * outer_, headed by innermost; Dispatch walks it from the newest and falls back on
 * beforeAnyFilter. Each guard holds one filter with its own drop function, and two of those
 * functions end the process on a fatal message instead of returning.
 */
#include "platform/qt/cli/startup.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace glyphdot {
namespace {

QtMessageFilter* innermost = nullptr;
QtMessageHandler beforeAnyFilter = nullptr;

bool ExitOnFatal(QtMsgType type, const QString&) {
  if (type != QtFatalMsg) return false;
  std::fprintf(stderr, "%s\n", kNoDisplayLine);
  std::fflush(stderr);
  // _Exit runs no destructors or exit handlers while Qt is half started, and need not flush stdio,
  // hence the fflush before it.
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

// Fewer free than this when Qt gives up starting: it was the descriptors.
constexpr int kDescriptorsToStart = 8;

bool ExitOnFatalStart(QtMsgType type, const QString& message) {
  if (type != QtFatalMsg) return false;
  std::string line;
  if (FreeDescriptors(kDescriptorsToStart) < kDescriptorsToStart) {
    line = "stopped, the system is short of resources: Qt cannot start: too few file descriptors (ulimit -n)";
  } else {
    line = "stopped, Qt cannot start: " + message.section(QChar('\n'), 0, 0).trimmed().toStdString();
  }
  std::fprintf(stderr, "glyphdot: %s\n", line.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace

bool DisplayMissing(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
  // As Qt reads them: "--platform" is "-platform", and the name is the next argument.
  for (int i = 1; i + 1 < argc; ++i) {
    const char* option = argv[i];
    // Skipping one dash makes "--platform" compare as "-platform" and turns a bare "--" into "-",
    // which the next test looks for.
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
  // Only the outermost filter saves this: for an inner one previous_ is Dispatch itself, and
  // falling back on it would recurse without end.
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

// Built in place: the filter cannot be copied, and innermost holds its address.
StartupGuard::StartupGuard() { filter_.emplace(ExitOnFatal); }

StartupGuard::~StartupGuard() { Release(); }

void StartupGuard::Release() { filter_.reset(); }

NoRuntimeFolder::NoRuntimeFolder() : filter_(IsRuntimeFolderNotice) {
#if defined(Q_OS_UNIX)
  // qgetenv gives an empty value for an unset variable and for an empty one, so this flag decides
  // between restoring and unsetting.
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

CommandStartGuard::CommandStartGuard() : filter_(ExitOnFatalStart) {}

int FreeDescriptors(int most) {
#ifdef _WIN32
  return most;
#else
  // Held open until the count is done, since closing each at once would free its number for the
  // next open. With `most` 8 and 3 left, the fourth open fails and 3 is returned.
  std::vector<int> opened;
  while (static_cast<int>(opened.size()) < most) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    opened.push_back(fd);
  }
  for (const int fd : opened) close(fd);
  return static_cast<int>(opened.size());
#endif
}

}  // namespace glyphdot
