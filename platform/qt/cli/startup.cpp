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
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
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
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
        std::strncmp(argv[i], "-platform=", 10) == 0 || std::strncmp(argv[i], "--platform=", 11) == 0) {
      return false;
    }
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
  if (!active_) return;
  active_ = false;
  qInstallMessageHandler(previousHandler);
}

RuntimeFolderNoticeFilter::RuntimeFolderNoticeFilter() {
  handlerBeforeFilter = qInstallMessageHandler(FilterRuntimeFolderNotice);
}

RuntimeFolderNoticeFilter::~RuntimeFolderNoticeFilter() { qInstallMessageHandler(handlerBeforeFilter); }

}  // namespace glyphdot
