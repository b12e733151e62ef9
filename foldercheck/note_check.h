// The check's look at the notes a glyph file carries (glyphnotes/): a stroke or width note
// that is not read as it looks, a pen lift that lifts nothing, each a warning at its place.
#pragma once

#include <vector>

#include "foldercheck/glyph_check.h"
#include "platform/runtime/binary_file.h"

namespace glyphdot {

// The warnings about the notes of glyph `k`, whose load from `file` has ended: the file is
// read again from its start. A file with no sign of a note is looked at only once more.
std::vector<Finding> NoteFindings(BinaryFile& file, int k);

}  // namespace glyphdot
