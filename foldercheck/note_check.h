// The check's look at the notes a glyph file carries (glyphnotes/): a stroke or width note
// that is not read as it looks, a pen lift that lifts nothing, each a warning at its place.
#pragma once

#include <vector>

#include "foldercheck/glyph_check.h"
#include "platform/runtime/binary_file.h"
#include "viewer/load_observer.h"

namespace glyphdot {

// Whether the first line of a file holds a note, as far as the bytes at hand tell.
enum class FirstLine { Unknown, NoNote, Note };

// Looks at the first line of `file` when the load has just read its count at `count`: the bytes
// before it are then mostly still in the file's buffer, and cost nothing to look at again.
FirstLine LookAtFirstLine(const BinaryFile& file, const NumberPlace& count);

// The warnings about the notes of glyph `k`, whose load from `file` has ended: the file is
// read again from its start, up to 4 MiB. A file longer than 64 KiB whose first line holds no
// note is not read again: without a note it has no stroke to lift, and the check of a folder
// of long glyphs costs no more than before.
std::vector<Finding> NoteFindings(BinaryFile& file, int k, FirstLine first);

}  // namespace glyphdot
