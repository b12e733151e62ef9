#include "platform/qt/cli/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <memory>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/qt/cli/commands.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/cli/import_command.h"
#include "platform/qt/editor/editor_folder.h"
#include "platform/qt/cli/sheet_command.h"
#include "platform/qt/window/glyph_window.h"
#include "platform/runtime/file_error.h"
#include "foldercheck/glyph_check.h"

namespace glyphdot {
namespace {

std::filesystem::path ToPath(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

// Runs a check or a sheet. A shortage of the program's own (file descriptors, memory) is
// no finding about the files: the run ends with one line and status 2, and nothing else.
template <class Command>
int WithoutShortage(const GlyphFolder& folder, Command command) {
  try {
    return command();
  } catch (const ResourceError& error) {
    PrintProblem(std::cerr, "stopped, the system is short of resources: " + error.Describe(folder.base));
  } catch (const std::bad_alloc&) {
    PrintProblem(std::cerr, "stopped, out of memory");
  }
  return kExitProblem;
}

// What a window needs before Qt starts: a FOLDER given must be a folder (refused now, as
// --check refuses it, not at the first press), and there must be a display to show on. The
// status to end with, when either is missing.
std::optional<int> WindowCannotStart(int argc, char** argv, const CommandLine& line);

// Qt's application for a window; Qt takes its own options (-display, -platform) from the
// arguments, and a display it cannot open ends the program with kNoDisplayLine.
std::unique_ptr<QApplication> StartQt(int& argc, char** argv) {
  StartupGuard guard;
  auto app = std::make_unique<QApplication>(argc, argv);
  guard.Release();
  QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  return app;
}

}  // namespace

GlyphFolder FolderFor(const CommandLine& line) {
  if (line.folder) return GlyphFolder::AsGiven(ArgumentPath(*line.folder));
  return GlyphFolder::BesideExecutable(ToPath(QCoreApplication::applicationDirPath()));
}

void PrepareProcess() {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int null = open("/dev/null", O_RDONLY);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
  }
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int FinishOutput(int status) {
  // std::cout writes through to stdout's buffer (it is synchronised with stdio): this one
  // flush sends both and says why it failed.
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  std::cout.flush();
  if (flushed && std::cout.good() && !std::ferror(stdout)) return status;
  PrintProblem(std::cerr, std::string("cannot write to standard output") +
                              (flushed ? "" : std::string(": ") + std::strerror(error)));
  return 2;
}

namespace {

std::optional<int> WindowCannotStart(int argc, char** argv, const CommandLine& line) {
  if (line.folder) {
    if (const auto problem = FolderProblem(FolderFor(line))) {
      PrintProblem(std::cerr, *problem);
      return kExitProblem;
    }
  }
  if (DisplayMissing(argc, argv)) {
    std::fprintf(stderr, "%s\n", kNoDisplayLine);
    return 1;
  }
  return std::nullopt;
}

}  // namespace

int RunWindowCommand(int argc, char** argv, const CommandLine& line) {
  if (const auto status = WindowCannotStart(argc, argv, line)) return *status;
  const std::unique_ptr<QApplication> app = StartQt(argc, argv);
  const std::optional<GlyphFolder> folder =
      line.folder ? std::optional(FolderFor(line)) : std::nullopt;

  const std::filesystem::path appFolder = ToPath(QCoreApplication::applicationDirPath());
  GlyphWindow window(appFolder, folder);
  window.show();
  return QApplication::exec();
}

int RunEditCommand(int argc, char** argv, const CommandLine& line) {
  if (const auto status = WindowCannotStart(argc, argv, line)) return *status;
  const std::unique_ptr<QApplication> app = StartQt(argc, argv);
  // FOLDER as given; else GLYFS beside the executable, or the folder the author picks.
  const std::optional<GlyphFolder> folder =
      line.folder ? std::optional(FolderFor(line))
                  : EditorFolder(std::nullopt, ToPath(QCoreApplication::applicationDirPath()));
  if (!folder) return 0;  // the author chose none
  return RunEditor(*folder, line.glyph, line.glyphNote);
}

int RunCheckCommand(char* program, const CommandLine& line) {
  // No display is needed, nor any platform: only the folder of the executable. (Unlike a
  // QGuiApplication, a QCoreApplication looks for no runtime folder.)
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  const QCoreApplication app(qtArgc, qtArgv);
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder, [&] { return RunCheck(folder, std::cout, std::cerr); });
}

// The sheet is drawn on images only: Qt's offscreen platform serves, whatever display there
// is or is not, and Qt is given none of the arguments, so that no -platform overrides it.
int RunSheetCommand(char* program, const CommandLine& line) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  // The application is kept to the end of the process, never destroyed: its font database,
  // when it goes, loads fontconfig's configuration if nothing did before, unchecked, and a
  // sheet refused for want of memory would crash on its way out. Held by a static, it is
  // still reachable, and no leak.
  // Qt's notices (a plugin it could not map, a glyph it could not load) are dropped: the
  // command's stderr holds its own one-line reports.
  const QuietQt quiet;
  [[maybe_unused]] static QGuiApplication* app = nullptr;
  {
    const NoRuntimeFolder noFolder;
    app = new QGuiApplication(qtArgc, qtArgv);
  }
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder,
                         [&] { return RunSheet(folder, line.sheet, line.scale, std::cout, std::cerr); });
}

int RunImportCommand(char* program, const CommandLine& line) {
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  const QCoreApplication app(qtArgc, qtArgv);
  // The import ends with a check of the new folder, which may run short as any check.
  return WithoutShortage(GlyphFolder::AsGiven(ArgumentPath(*line.folder)), [&] {
    return RunImport(ArgumentPath(line.font), ArgumentPath(*line.folder), {line.size, line.spacing},
                     std::cout, std::cerr);
  });
}

}  // namespace glyphdot
