// glyphdot: the viewer window on a glyph folder, the glyph editor, or, without a window, a
// check of one or a contact sheet of its glyphs, or one imported from a font. Reads the command line and hands over to the command it asks for.
#include <QString>

#include <cstdio>
#include <iostream>
#include <new>

#include "foldercheck/check_run.h"
#include "platform/qt/cli/check_command.h"
#include "platform/qt/cli/command_line.h"
#include "platform/qt/cli/diff_command.h"
#include "platform/qt/cli/editor_command.h"
#include "platform/qt/cli/export_command.h"
#include "platform/qt/cli/import_command.h"
#include "platform/qt/cli/parent_console.h"
#include "platform/qt/cli/program.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/sheet_command.h"
#include "platform/qt/cli/text_command.h"
#include "platform/qt/cli/window_command.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  if (!text.endsWith(QChar('\n'))) std::fputc('\n', stream);
}

int Run(int argc, char* argv[]) {
  const glyphdot::CommandLine line =
      glyphdot::ParseCommandLine(glyphdot::ProgramArguments(argc, argv));
  if (line.action != glyphdot::CommandLine::Action::Window &&
      line.action != glyphdot::CommandLine::Action::Edit) {
    glyphdot::AttachParentConsole();
  }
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
      return glyphdot::RunCheckCommand(argv[0], line);
    case glyphdot::CommandLine::Action::Sheet:
      return glyphdot::RunSheetCommand(argv[0], line);
    case glyphdot::CommandLine::Action::Import:
      return glyphdot::RunImportCommand(argv[0], line);
    case glyphdot::CommandLine::Action::Diff:
      return glyphdot::RunDiffCommand(argv[0], line);
    case glyphdot::CommandLine::Action::Export:
      return glyphdot::RunExportCommand(argv[0], line);
    case glyphdot::CommandLine::Action::Text:
      return glyphdot::RunTextCommand(argv[0], line);
    case glyphdot::CommandLine::Action::Edit:
      return glyphdot::RunEditCommand(argc, argv, line);
    case glyphdot::CommandLine::Action::Window:
      break;
  }
  return glyphdot::RunWindowCommand(argc, argv, line);
}

}  // namespace

int main(int argc, char* argv[]) {
  glyphdot::PrepareProcess();
  int status = 2;
  try {
    status = Run(argc, argv);
  } catch (const std::bad_alloc&) {  // short of memory outside a check or a sheet: starting Qt, say
    glyphdot::PrintProblem(std::cerr, "stopped, out of memory");
  }
  return glyphdot::FinishOutput(status);
}
