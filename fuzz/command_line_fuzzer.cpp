// libFuzzer target: any argument list through the command line's parser. The input is cut
// at each 0 byte into arguments, each read as UTF-8, after the program's name. The parser
// must not crash and must end in one of its documented outcomes, each as it is documented:
// a usage error is one line naming --help and nothing else; a sheet has a .png or .svg name
// and a scale from 0.25 to 8; the folder, when there is one, is an argument as written; and
// the same arguments give the same outcome again.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/cli/command_line.h"
#include "platform/qt/sheet/contact_sheet.h"

namespace {

using glyphdot::CommandLine;
using Action = CommandLine::Action;

[[noreturn]] void Fail(const std::string& what, const QStringList& arguments) {
  std::fprintf(stderr, "command line: %s\n  arguments:", what.c_str());
  for (const QString& argument : arguments) {
    std::fprintf(stderr, " [%s]", argument.toUtf8().constData());
  }
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  std::abort();
}

// The program's name, then the input's pieces between 0 bytes, empty ones included: an empty
// input gives no argument, "a\0" gives "a" and "".
QStringList Arguments(const std::uint8_t* data, std::size_t size) {
  QStringList arguments{QStringLiteral("glyphdot")};
  if (size == 0) return arguments;
  const char* text = reinterpret_cast<const char*>(data);
  std::size_t start = 0;
  for (std::size_t k = 0; k <= size; ++k) {
    if (k == size || data[k] == 0) {
      arguments << QString::fromUtf8(text + start, static_cast<qsizetype>(k - start));
      start = k + 1;
    }
  }
  return arguments;
}

bool Same(const CommandLine& a, const CommandLine& b) {
  return a.action == b.action && a.folder == b.folder && a.sheet == b.sheet &&
         (a.scale == b.scale || (a.scale != a.scale && b.scale != b.scale)) && a.error == b.error;
}

void CheckOutcome(const CommandLine& line, const QStringList& arguments) {
  const int action = static_cast<int>(line.action);
  if (action < static_cast<int>(Action::Window) || action > static_cast<int>(Action::UsageError)) {
    Fail("an action that is none of the documented ones", arguments);
  }
  if (line.action == Action::UsageError) {
    if (!line.error.startsWith(QStringLiteral("glyphdot: ")) ||
        !line.error.endsWith(QStringLiteral("; see glyphdot --help"))) {
      Fail("a usage error worded otherwise: " + line.error.toStdString(), arguments);
    }
    if (line.error.contains(QChar('\n')) || line.error.contains(QChar('\r'))) {
      Fail("a usage error of more than one line: " + line.error.toStdString(), arguments);
    }
    return;
  }
  if (!line.error.isEmpty()) Fail("an error text without a usage error", arguments);
  if (line.folder) {
    if (line.action == Action::Help || line.action == Action::Version) {
      Fail("a folder with --help or --version", arguments);
    }
    if (!arguments.mid(1).contains(*line.folder)) {
      Fail("a folder that is none of the arguments: " + line.folder->toStdString(), arguments);
    }
  }
  if (line.action == Action::Sheet) {
    if (!glyphdot::SheetFormatOf(line.sheet)) {
      Fail("a sheet that is neither .png nor .svg: " + line.sheet.toStdString(), arguments);
    }
    if (!(line.scale >= glyphdot::kSmallestSheetScale && line.scale <= glyphdot::kLargestSheetScale)) {
      Fail("a sheet scale outside 0.25 to 8: " + std::to_string(line.scale), arguments);
    }
  } else if (!line.sheet.isEmpty() || line.scale != 1.0) {
    Fail("a sheet or a scale for an action without a sheet", arguments);
  }
}

}  // namespace

// Thousands of runs a second of small strings: ASan's default quarantine of 256 MB, or even
// the load fuzzers' 64, takes the process to the fuzzer's memory limit within a minute; 16 MB
// still holds the blocks of many runs. 12 frames of allocation stacks, as the load fuzzers.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=12";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QStringList arguments = Arguments(data, size);
  const CommandLine line = glyphdot::ParseCommandLine(arguments);
  CheckOutcome(line, arguments);
  if (!Same(line, glyphdot::ParseCommandLine(arguments))) {
    Fail("the same arguments read two ways", arguments);
  }
  return 0;
}
