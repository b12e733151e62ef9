/*
 * Keeps one document per glyph of a folder and tells unsaved edits from changes made to the files
 * on disk. While an entry's `same` is set, document and file agree, and `base` and `disk` go
 * unread here. Part ends that state, recording the content the edits start from and the content
 * last seen in the file. Look weighs a fresh read against those two and the document; adopting the
 * file's version, saving or moving to another folder sets `same` again.
 */
#include "glyphedit/edited_folder.h"

#include <system_error>
#include <utility>

namespace glyphdot {

namespace fs = std::filesystem;

// A missing file and a failed status both give the default stamp. A size or time that cannot be
// read keeps its default too, so no error leaves here.
DiskStamp DiskStampOf(const fs::path& path) {
  DiskStamp stamp;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return stamp;
  stamp.exists = true;
  stamp.regular = fs::is_regular_file(status);
  stamp.permissions = status.permissions();
  if (stamp.regular) {
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec) stamp.size = size;
    const fs::file_time_type modified = fs::last_write_time(path, ec);
    if (!ec) stamp.modified = modified.time_since_epoch().count();
  }
  return stamp;
}

DiskCopy DiskCopy::Of(const GlyphDocument& document) {
  return {document.Exists(), document.Editable(), ContentDigest::Of(document.Bytes())};
}

// Digests the document on first use and keeps the result, so whatever changes the document must
// reset `current` or the comparisons use a stale digest.
const DiskCopy& EditedFolder::Entry::Current() const {
  if (!current) current = DiskCopy::Of(document);
  return *current;
}

EditedFolder::EditedFolder(GlyphFolder folder) : folder_(std::move(folder)) {
  // The editor reads; nothing is created until the author saves.
  folder_.missing = MissingFile::ReadAsEmpty;
  glyphs_.reserve(kGlyphCount);
  for (int k = 0; k < kGlyphCount; ++k) {
    // The stamp first: a change made while the file is read is then seen at the next look.
    const DiskStamp stamp = DiskStampOf(folder_.Glyph(k));
    glyphs_.push_back({GlyphDocument::Read(folder_, k), {}, {}, stamp, true, std::nullopt});
  }
}

// Must run before the document changes, since it takes the document's digest for the file's. Later
// calls return at once, so `base` stays where the edits began.
void EditedFolder::Part(Entry& glyph) {
  if (!std::exchange(glyph.same, false)) return;
  glyph.base = glyph.disk = glyph.Current();
}

void EditedFolder::Put(int k, std::vector<std::uint8_t> bytes) {
  Change(k, [&](GlyphDocument& document) { document.SetBytes(std::move(bytes)); });
}

bool EditedFolder::Unsaved(int k) const {
  const Entry& glyph = Glyph(k);
  if (glyph.same) return false;
  // The size first: most edits change it, and it needs no digest.
  if (glyph.document.Bytes().size() != glyph.base.content.size) return true;
  // Content decides, not the fact of an edit: a change that was undone again counts as saved.
  return glyph.Current() != glyph.base;
}

bool EditedFolder::AnyUnsaved() const {
  for (int k = 0; k < kGlyphCount; ++k) {
    if (Unsaved(k)) return true;
  }
  return false;
}

std::vector<int> EditedFolder::UnsavedGlyphs() const {
  std::vector<int> glyphs;
  for (int k = 0; k < kGlyphCount; ++k) {
    if (Unsaved(k)) glyphs.push_back(k);
  }
  return glyphs;
}

std::vector<int> EditedFolder::ConflictsAmong(const std::vector<int>& glyphs) const {
  std::vector<int> conflicts;
  for (const int k : glyphs) {
    if (Unsaved(k) && Conflicted(k)) conflicts.push_back(k);
  }
  return conflicts;
}

// Leaves `base` and `disk` stale; Part fills them again before they matter.
void EditedFolder::Adopt(Entry& glyph, GlyphDocument read) {
  glyph.document = std::move(read);
  glyph.current.reset();
  glyph.same = true;
}

namespace {

// Whether `read` is what `document` holds, without a digest. Whether each can be edited
// follows from its bytes, read or not: neither needs reading through the loader for it.
bool SameContent(const GlyphDocument& read, const GlyphDocument& document) {
  return read.Exists() == document.Exists() && read.Unreadable() == document.Unreadable() &&
         read.Bytes() == document.Bytes();
}

}  // namespace

DiskNews EditedFolder::Look(int k) {
  Entry& glyph = Glyph(k);
  glyph.stamp = DiskStampOf(folder_.Glyph(k));
  GlyphDocument read = GlyphDocument::Read(folder_, k);
  if (glyph.same) {
    if (SameContent(read, glyph.document)) return DiskNews::Nothing;
    Adopt(glyph, std::move(read));
    return DiskNews::Adopted;
  }
  const DiskCopy now = DiskCopy::Of(read);
  // A conflict already reported is not reported again until the file changes once more.
  if (now == glyph.disk) return DiskNews::Nothing;
  const bool unsaved = Unsaved(k);
  glyph.disk = now;
  if (!unsaved) {
    Adopt(glyph, std::move(read));
    return DiskNews::Adopted;
  }
  if (now == glyph.Current()) {
    // The file holds the edits themselves: they are saved, and their history still holds.
    glyph.same = true;
    return DiskNews::Nothing;
  }
  // With base A and edits B, a file that becomes C is a conflict; if it then returns to A, the
  // conflict is settled.
  return now == glyph.base ? DiskNews::Settled : DiskNews::Conflict;
}

std::vector<std::pair<int, DiskNews>> EditedFolder::LookAtDisk(const std::set<int>& named, bool all) {
  std::vector<std::pair<int, DiskNews>> news;
  for (int k = 0; k < kGlyphCount; ++k) {
    // An unnamed glyph is read only if its stamp moved, so a rewrite that leaves the stamp equal
    // is noticed only when named or with `all`.
    if (!all && !named.contains(k) && DiskStampOf(folder_.Glyph(k)) == Glyph(k).stamp) continue;
    const DiskNews found = Look(k);
    if (found != DiskNews::Nothing) news.emplace_back(k, found);
  }
  return news;
}

DiskNews EditedFolder::TakeFilesVersion(int k) {
  Entry& glyph = Glyph(k);
  glyph.stamp = DiskStampOf(folder_.Glyph(k));
  GlyphDocument read = GlyphDocument::Read(folder_, k);
  const bool same = SameContent(read, glyph.document);
  Adopt(glyph, std::move(read));
  return same ? DiskNews::Nothing : DiskNews::Adopted;
}

// Rebases the edits on the file's present content: with base A, edits B and file C, base becomes C
// and B still counts as unsaved.
void EditedFolder::KeepMine(int k) {
  Entry& glyph = Glyph(k);
  if (!glyph.same) glyph.base = glyph.disk;
}

// Call only once the file is written: the stamp taken here makes the next look pass over the
// program's own write.
void EditedFolder::Saved(int k) {
  Entry& glyph = Glyph(k);
  glyph.document.MarkWritten();
  glyph.current.reset();
  glyph.same = true;
  glyph.stamp = DiskStampOf(folder_.Glyph(k));
}

// A missing glyph with edits is copied; one without has nothing to copy.
bool EditedFolder::Copied(int k) const {
  const GlyphDocument& document = Document(k);
  return (document.Exists() && !document.Unreadable()) || Unsaved(k);
}

std::vector<CopiedGlyph> EditedFolder::CopyFiles(std::vector<int>* unreadable) const {
  std::vector<CopiedGlyph> files;
  for (int k = 0; k < kGlyphCount; ++k) {
    const GlyphDocument& document = Document(k);
    if (document.Unreadable()) {
      if (unreadable != nullptr) unreadable->push_back(k);
    } else if (Copied(k)) {
      files.push_back({k, std::to_string(k), document.Bytes()});
    }
  }
  return files;
}

void EditedFolder::MovedTo(GlyphFolder folder) {
  std::vector<bool> copied(kGlyphCount);
  // Settled before the loop below, which overwrites the documents and `same` flags that Copied
  // reads.
  for (int k = 0; k < kGlyphCount; ++k) copied[static_cast<std::size_t>(k)] = Copied(k);
  folder_ = std::move(folder);
  folder_.missing = MissingFile::ReadAsEmpty;
  for (int k = 0; k < kGlyphCount; ++k) {
    Entry& glyph = Glyph(k);
    glyph.document.MovedTo(folder_.Glyph(k), copied[static_cast<std::size_t>(k)]);
    glyph.current.reset();
    glyph.same = true;
    glyph.stamp = DiskStampOf(folder_.Glyph(k));
  }
}

}  // namespace glyphdot
