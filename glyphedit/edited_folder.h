// The folder being edited: its 128 glyph documents, what each file held on disk when last
// looked at, and what a change found there means. The rules, for each glyph:
//  - `disk`: what the file held at the last look (or the last save): its content as a digest,
//    whether it was there, and whether it could be edited. Only the document keeps bytes:
//    while it holds just what the file does (opened, saved or adopted, and not edited since)
//    there is no digest at all, the document's bytes standing for the file's; the digest is
//    made when the first edit is about to part them.
//  - `base`: the version the unsaved edits were made on. It is `disk`, unless the file
//    changed on disk while the glyph had unsaved edits: then the two differ, which is a
//    conflict, until the author takes the file's version or keeps theirs.
//  - Unsaved: the document holds something other than `base`, judged by content, so that
//    an edit undone is saved again, whichever undo stack held it (one step may span glyphs).
// A look at the disk finds, for a file whose content differs from `disk`:
//  - no unsaved edits: the file is adopted (Adopted);
//  - the file now holds just what the document holds: saved, nothing to ask (Nothing);
//  - the file went back to `base`: the conflict is over (Settled);
//  - else: a conflict (Conflict); the edits stay, and saving asks first.
// A file whose content is the same (a save of our own, a touch) is nothing new, whatever its
// time says; one rewritten with its old size and time put back is seen by its content.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "glyphedit/content_digest.h"
#include "glyphedit/glyph_document.h"
#include "viewer/glyph_folder.h"
#include "viewer/glyph_table.h"

namespace glyphdot {

// What a file's directory entry says, to pick the files worth reading again when the folder
// changed: any change of it is a reason to read the file; no change is none, since a file
// can be rewritten under its old size and time (the watcher names those).
struct DiskStamp {
  bool exists = false;
  bool regular = false;
  std::filesystem::perms permissions = std::filesystem::perms::none;
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // in the file clock's ticks
  friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};
// Never throws; a name in any bytes the system allows works.
DiskStamp DiskStampOf(const std::filesystem::path& path);

// A file's content, as the editor remembers it without its bytes.
struct DiskCopy {
  bool exists = false;
  bool editable = true;  // false: it could not be read, or it has an error
  ContentDigest content;
  friend bool operator==(const DiskCopy&, const DiskCopy&) = default;
  static DiskCopy Of(const GlyphDocument& document);
};

// One glyph file of a copy of the folder elsewhere: its name there ("65") and its bytes.
struct CopiedGlyph {
  int glyph = 0;
  std::string name;
  std::span<const std::uint8_t> bytes;
};

enum class DiskNews {
  Nothing,   // the same content, or the file now holds the unsaved edits themselves
  Adopted,   // the new content is the document now; its edit history no longer applies
  Conflict,  // changed under unsaved edits, which stay: saving asks first
  Settled,   // the file went back to the version the edits were made on: no conflict now
};

class EditedFolder {
public:
  // Every glyph of `folder` as it is on disk now, read creating nothing: each file's bytes
  // now, their reading through the loader when first asked for (GlyphDocument::Read).
  explicit EditedFolder(GlyphFolder folder);
  EditedFolder(const EditedFolder&) = delete;
  EditedFolder& operator=(const EditedFolder&) = delete;

  const GlyphFolder& Folder() const { return folder_; }
  // Glyph k's document; it stays at this address as long as the folder lives.
  const GlyphDocument& Document(int k) const { return Glyph(k).document; }

  // Edits glyph k: `edit` is given its document and may change it (GlyphDocument's edits);
  // what it returns is returned. Every change of a document goes through here or Put.
  template <class Edit>
  decltype(auto) Change(int k, Edit&& edit) {
    Entry& glyph = Glyph(k);
    Part(glyph);
    glyph.current.reset();
    return std::forward<Edit>(edit)(glyph.document);
  }
  // Puts back bytes of glyph k taken from Document(k).Bytes() earlier (undo, redo).
  void Put(int k, std::vector<std::uint8_t> bytes);

  // What glyph k's document holds, as a digest: worked out once after each change.
  const ContentDigest& Content(int k) const { return Glyph(k).Current().content; }
  // Whether glyph k holds something other than the version it was edited from.
  bool Unsaved(int k) const;
  bool AnyUnsaved() const;
  // Whether glyph k's file changed on disk while it had unsaved edits, and neither version
  // was chosen since: its save must ask first.
  bool Conflicted(int k) const { return !Glyph(k).same && Glyph(k).base != Glyph(k).disk; }
  // Whether glyph k's edits were all undone while its file changed: it holds the version the
  // edits began from, which the file no longer does; the file's version is to be taken.
  bool OutdatedByDisk(int k) const { return !Unsaved(k) && Conflicted(k); }
  // The glyphs among `glyphs` that are unsaved and conflicted.
  std::vector<int> ConflictsAmong(const std::vector<int>& glyphs) const;
  std::vector<int> UnsavedGlyphs() const;

  // Looks at glyph k's file now, reading it whole. The news it brings.
  DiskNews Look(int k);
  // Looks at the files named in `named` (by a watcher) and at every file whose directory
  // entry changed; every file when `all`. The news for each glyph that had any but Nothing.
  std::vector<std::pair<int, DiskNews>> LookAtDisk(const std::set<int>& named, bool all = false);

  // The author's choices for a conflict. Takes the file as it is on disk now (read again),
  // dropping the edits: Adopted, or Nothing when the file holds them anyway.
  DiskNews TakeFilesVersion(int k);
  // Keeps the edits, to be written over the file at the next save: no conflict then.
  void KeepMine(int k);

  // Glyph k's document was just written to its file, whole: it is the disk's version now.
  void Saved(int k);
  // Saving the folder elsewhere. The glyph files a copy of it holds, with the unsaved edits:
  // each glyph whose file is there or that has unsaved edits, with its document's bytes (for
  // a glyph not edited, the file's own, byte for byte). A glyph without a file and without
  // edits is not made; files that are not glyphs have no part in it. The bytes are the
  // documents' own, good until the next change. A glyph whose file could not be read is
  // named in `unreadable` instead, as its bytes are not known: such a copy is refused.
  std::vector<CopiedGlyph> CopyFiles(std::vector<int>* unreadable) const;
  // CopyFiles() was just written whole as `folder`: that is the folder edited from now on,
  // every glyph saved there (the edits, with the history that made them, are its file's
  // content now), and the old folder no longer looked at.
  void MovedTo(GlyphFolder folder);

  // Whether glyph k's file exists on disk, as last seen: the folder watches only those.
  bool OnDisk(int k) const { return Glyph(k).stamp.exists; }

private:
  struct Entry {
    GlyphDocument document;
    DiskCopy disk;
    DiskCopy base;
    DiskStamp stamp;
    // The document holds what the file does: `disk` and `base` are not made yet.
    bool same = true;
    mutable std::optional<DiskCopy> current;  // the document's, worked out when asked
    const DiskCopy& Current() const;
  };
  // Makes `disk` and `base` of a glyph whose document is about to change from the file's.
  static void Part(Entry& glyph);
  Entry& Glyph(int k) { return glyphs_.at(static_cast<std::size_t>(k)); }
  const Entry& Glyph(int k) const { return glyphs_.at(static_cast<std::size_t>(k)); }
  void Adopt(Entry& glyph, GlyphDocument read);
  // Whether glyph k has a file in a copy of the folder.
  bool Copied(int k) const;

  GlyphFolder folder_;
  std::vector<Entry> glyphs_;  // kGlyphCount of them, never moved once made
};

}  // namespace glyphdot
