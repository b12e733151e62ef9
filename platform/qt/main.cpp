// glyphdot: the viewer window on a glyph folder, or, without a window, a check of one or a
// contact sheet of its glyphs.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>

#include "platform/qt/cli/command_line.h"
#include "platform/qt/cli/commands.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "platform/qt/window/glyph_window.h"
#include "platform/qt/cli/startup.h"
#include "platform/runtime/file_error.h"
#include "viewer/glyph_check.h"

namespace {

QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

std::filesystem::path ToPath(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

// The folder to load: FOLDER as written, or GLYFS beside the executable.
glyphdot::GlyphFolder FolderFor(const glyphdot::CommandLine& line) {
  if (line.folder) return glyphdot::GlyphFolder::AsGiven(ToPath(*line.folder));
  return glyphdot::GlyphFolder::BesideExecutable(ToPath(QCoreApplication::applicationDirPath()));
}

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  if (!text.endsWith(QChar('\n'))) std::fputc('\n', stream);
}

int RunWindow(int argc, char** argv, const glyphdot::CommandLine& line) {
  if (glyphdot::DisplayMissing(argc, argv)) {
    std::fprintf(stderr, "%s\n", glyphdot::kNoDisplayLine);
    return 1;
  }
  glyphdot::StartupGuard guard;
  QApplication app(argc, argv);
  guard.Release();
  QCoreApplication::setApplicationName(QString::fromLatin1(glyphdot::kApplicationTitle));

  const std::filesystem::path appFolder = ToPath(QCoreApplication::applicationDirPath());
  glyphdot::GlyphWindow window(appFolder, line.folder ? std::optional(FolderFor(line)) : std::nullopt);
  window.show();
  return QApplication::exec();
}

// Runs a check or a sheet. A shortage of the program's own (file descriptors, memory) is
// no finding about the files: the run ends with one line and status 2, and nothing else.
template <class Run>
int WithoutShortage(const glyphdot::GlyphFolder& folder, Run run) {
  try {
    return run();
  } catch (const glyphdot::ResourceError& error) {
    std::fprintf(stderr, "glyphdot: stopped, the system is short of resources: %s\n",
                 error.Describe(folder.base).c_str());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "glyphdot: stopped, out of memory\n");
  }
  return 2;
}

// The sheet is drawn on images only: Qt's offscreen platform serves, whatever display there
// is or is not, and Qt is given none of the arguments, so that no -platform overrides it.
int RunSheet(char* program, const glyphdot::CommandLine& line) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  const glyphdot::RuntimeFolderNoticeFilter quiet;
  QGuiApplication app(qtArgc, qtArgv);
  const glyphdot::GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder, [&] {
    return glyphdot::PrintSheet(folder, line.sheet, line.scale, std::cout, std::cerr);
  });
}

}  // namespace

// Short of memory anywhere outside a check or a sheet (starting Qt, say): the same one line.
int main(int argc, char* argv[]) try {
  const glyphdot::CommandLine line = glyphdot::ParseCommandLine(Arguments(argc, argv));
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
    case glyphdot::CommandLine::Action::Check: {
      // No display is needed, nor any platform: only the folder of the executable.
      QCoreApplication app(argc, argv);
      const glyphdot::GlyphFolder folder = FolderFor(line);
      return WithoutShortage(folder, [&] { return glyphdot::RunCheck(folder, std::cout, std::cerr); });
    }
    case glyphdot::CommandLine::Action::Sheet:
      return RunSheet(argv[0], line);
    case glyphdot::CommandLine::Action::Window:
      break;
  }
  return RunWindow(argc, argv, line);
} catch (const std::bad_alloc&) {
  std::fprintf(stderr, "glyphdot: stopped, out of memory\n");
  return 2;
}
