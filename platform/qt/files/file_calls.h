// What the writers share below Qt's file classes: the system's reason for a failure as
// text, and, on POSIX, a write that goes on until every byte is written.
#pragma once

#include <QString>

#include <string_view>

namespace glyphdot {

// The system's words for `error` (an errno value): "File too large", "No space left on device".
QString SystemErrorText(int error);

#ifndef _WIN32
// Writes all of `bytes` to `fd`, again after an interruption or a short write, so that the
// write that cannot go on fails with its reason; false with errno set.
bool WriteAll(int fd, std::string_view bytes);
#endif

}  // namespace glyphdot
