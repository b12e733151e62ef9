#!/bin/sh
# strip as Debian's packaging tools strip an executable: the symbols it does not need, and
# the compiler's notes. CMake runs it as CMAKE_STRIP, with the file as the one argument.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
