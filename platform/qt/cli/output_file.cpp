/*
 * Turns the failures around a command's output file into one line on `err` and an exit status. A
 * command checks the ending, calls Refused before its work and Write with the finished bytes; an
 * empty optional means it may go on. The messages share the path's printable form, made once in
 * the constructor.
 */
#include "platform/qt/cli/output_file.h"

#include <ostream>
#include <utility>

#include "foldercheck/check_run.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/files/whole_file.h"
#include "platform/runtime/path_text.h"

namespace glyphdot {

// shown_ is made from path_, so path_ must stay declared before it in the class.
OutputFile::OutputFile(const QString& argument, std::string kind)
    : path_(ArgumentPath(argument)), shown_(ShownText(path_)), kind_(std::move(kind)) {}

int OutputFile::WrongEnding(std::ostream& err, std::string_view endings) const {
  PrintProblem(err, "the " + kind_ + " \"" + shown_ + "\" must end in " + std::string(endings));
  return kExitProblem;
}

std::optional<int> OutputFile::Refused(const GlyphFolder& folder, std::ostream& err) const {
  if (const auto problem = FolderProblem(folder)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  // Said before anything is read or drawn; looked at again when OUT is written.
  if (const auto problem = WholeFileProblem(path_)) return Cannot(err, "write", *problem);
  return std::nullopt;
}

std::optional<int> OutputFile::Refused(const GlyphFolder& a, const GlyphFolder& b,
                                       std::ostream& err) const {
  if (const auto problem = FolderProblem(a)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  // Looks at `b` and then at OUT, so at most one problem is printed, in the order `a`, `b`, OUT.
  return Refused(b, err);
}

int OutputFile::Cannot(std::ostream& err, std::string_view doing, const QString& why) const {
  PrintProblem(err, "cannot " + std::string(doing) + " the " + kind_ + " \"" + shown_ + "\": " +
                        why.toUtf8().toStdString());
  return kExitProblem;
}

std::optional<int> OutputFile::Write(std::string_view bytes, std::ostream& err) const {
  if (const auto problem = WriteWholeFile(path_, bytes)) return Cannot(err, "write", *problem);
  return std::nullopt;
}

}  // namespace glyphdot
