// glyphdot: the viewer window on a glyph folder, or, without a window, a check of one or a
// contact sheet of its glyphs.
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
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/qt/cli/command_line.h"
#include "platform/qt/cli/commands.h"
#include "platform/qt/cli/parent_console.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "platform/qt/window/glyph_window.h"
#include "viewer/glyph_check.h"

namespace {

std::filesystem::path ToPath(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

// The folder to load: FOLDER as written, or GLYFS beside the executable.
glyphdot::GlyphFolder FolderFor(const glyphdot::CommandLine& line) {
  if (line.folder) return glyphdot::GlyphFolder::AsGiven(glyphdot::ArgumentPath(*line.folder));
  return glyphdot::GlyphFolder::BesideExecutable(ToPath(QCoreApplication::applicationDirPath()));
}

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  if (!text.endsWith(QChar('\n'))) std::fputc('\n', stream);
}

// Before anything is opened: a standard stream the caller closed (`>&-`) gets /dev/null,
// read-only, in its place, so that no file the program opens later takes its number and
// receives the report, and a write to it still fails, as it would have. A write past
// `ulimit -f` fails with EFBIG, reported as any failed write is, instead of killing the
// program with SIGXFSZ.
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

// The report must reach standard output (a full disk, a closed pipe): flushed and checked at
// the end, a failure is one line on stderr and status 2, as a failed write of a file is.
int FinishOutput(int status) {
  // std::cout writes through to stdout's buffer (it is synchronised with stdio): this one
  // flush sends both and says why it failed.
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  std::cout.flush();
  if (flushed && std::cout.good() && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "glyphdot: cannot write to standard output%s%s\n", flushed ? "" : ": ",
               flushed ? "" : std::strerror(error));
  return 2;
}

int RunWindow(int argc, char** argv, const glyphdot::CommandLine& line) {
  std::optional<glyphdot::GlyphFolder> folder;
  if (line.folder) {
    // A FOLDER given is refused now, as --check refuses it, not at the first press.
    folder = FolderFor(line);
    if (const auto problem = glyphdot::FolderProblem(*folder)) {
      std::fprintf(stderr, "glyphdot: %s\n", problem->c_str());
      return 2;
    }
  }
  if (glyphdot::DisplayMissing(argc, argv)) {
    std::fprintf(stderr, "%s\n", glyphdot::kNoDisplayLine);
    return 1;
  }
  glyphdot::StartupGuard guard;
  // Qt takes its own options from the arguments: -display and -platform.
  QApplication app(argc, argv);
  guard.Release();
  QCoreApplication::setApplicationName(QString::fromLatin1(glyphdot::kApplicationTitle));

  const std::filesystem::path appFolder = ToPath(QCoreApplication::applicationDirPath());
  glyphdot::GlyphWindow window(appFolder, folder);
  window.show();
  return QApplication::exec();
}

int RunCheckCommand(char* program, const glyphdot::CommandLine& line) {
  // No display is needed, nor any platform: only the folder of the executable. (Unlike a
  // QGuiApplication, a QCoreApplication looks for no runtime folder.)
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  const QCoreApplication app(qtArgc, qtArgv);
  return glyphdot::RunCheck(FolderFor(line), std::cout, std::cerr);
}

// The sheet is drawn on images only: Qt's offscreen platform serves, whatever display there
// is or is not, and Qt is given none of the arguments, so that no -platform overrides it.
int RunSheet(char* program, const glyphdot::CommandLine& line) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  std::optional<QGuiApplication> app;
  {
    const glyphdot::NoRuntimeFolder noFolder;
    app.emplace(qtArgc, qtArgv);
  }
  return glyphdot::PrintSheet(FolderFor(line), line.sheet, line.scale, std::cout, std::cerr);
}

int Run(int argc, char* argv[]) {
  const glyphdot::CommandLine line =
      glyphdot::ParseCommandLine(glyphdot::ProgramArguments(argc, argv));
  if (line.action != glyphdot::CommandLine::Action::Window) glyphdot::AttachParentConsole();
  switch (line.action) {
    case glyphdot::CommandLine::Action::UsageError:
      Print(stderr, line.error);
      return 2;
    case glyphdot::CommandLine::Action::Help:
      Print(stdout, glyphdot::HelpText());
      return 0;
    case glyphdot::CommandLine::Action::Version:
      Print(stdout, glyphdot::VersionText());
      return 0;
    case glyphdot::CommandLine::Action::Check:
      return RunCheckCommand(argv[0], line);
    case glyphdot::CommandLine::Action::Sheet:
      return RunSheet(argv[0], line);
    case glyphdot::CommandLine::Action::Window:
      break;
  }
  return RunWindow(argc, argv, line);
}

}  // namespace

int main(int argc, char* argv[]) {
  PrepareProcess();
  return FinishOutput(Run(argc, argv));
}
