// The program's arguments as text for the command-line parser, without losing a byte of a
// path: a folder or file name need not be valid text in any encoding.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

#include "platform/qt/files/path_names.h"

namespace glyphdot {

// The arguments main() was given, the program's name first. On Windows they come from the
// wide command line, which holds every name exactly. Elsewhere a name is a string of bytes:
// UTF-8 is decoded, and each byte that is not part of valid UTF-8 becomes a lone surrogate
// U+DC80 + byte, which no valid text holds, so that ArgumentPath gives the bytes back.
QStringList ProgramArguments(int argc, char** argv);

// The path an argument of ProgramArguments names, byte for byte as it was given (QtPath).
std::filesystem::path ArgumentPath(const QString& argument);

}  // namespace glyphdot
