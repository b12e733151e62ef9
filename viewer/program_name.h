// The program's name: the title of its boxes, the first word of its messages and of --version.
#pragma once

namespace glyphdot {

inline constexpr char kProgramName[] = "glyphdot";

}  // namespace glyphdot
