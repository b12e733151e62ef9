// The editor's list of the 128 glyphs, each a small picture drawn as the contact sheet
// draws its cells (the loader's drawing on the window's surface, at a smaller scale) and
// labelled as the sheet labels them, marked for an error, a warning or unsaved changes.
// Pictures are drawn when the list first shows them, and again after a change, at the size
// the user chose: a share of the window's drawing area. A glyph not read through the loader
// yet is checked by the drawing of its picture, which its marks then come from.
#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QPixmap>

#include <array>
#include <vector>

#include "glyphedit/edited_folder.h"
#include "glyphedit/glyph_document.h"
#include "viewer/glyph_table.h"

namespace glyphdot {

// The marks of a glyph's picture.
struct PictureMarks {
  bool error = false;
  bool warning = false;
  bool unsaved = false;
  bool changedOnDisk = false;  // its file changed under the unsaved edits
};

PictureMarks MarksOf(const GlyphDocument& document, bool unsaved, bool changedOnDisk = false);
// The marks of glyph k of `folder`.
PictureMarks MarksOf(const EditedFolder& folder, int k);

// The sizes a picture may have, as a percentage of the window's drawing area, and what the
// menu calls each.
struct ThumbnailSize {
  int percent;
  const char* text;
};
const std::vector<ThumbnailSize>& ThumbnailSizes();
inline constexpr int kDefaultThumbnailPercent = 50;

// Glyph `document` as a picture, the cell and its label, `ratio` device pixels a pixel, the
// cell `percent` of the window's drawing area.
QImage GlyphPicture(const GlyphDocument& document, const PictureMarks& marks, qreal ratio,
                    int percent = kDefaultThumbnailPercent);

// The logical size of every picture at `percent`.
QSize GlyphPictureSize(int percent = kDefaultThumbnailPercent);
// The room each picture takes in the list, with its margin.
QSize GlyphItemSize(int percent = kDefaultThumbnailPercent);

// The colour of each mark.
QColor ErrorMark();
QColor WarningMark();
QColor UnsavedMark();
QColor ChangedOnDiskMark();

class GlyphPictures : public QAbstractListModel {
  Q_OBJECT

public:
  GlyphPictures(const EditedFolder& folder, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Glyph k changed: its picture is drawn again when next shown.
  void Changed(int k);
  // The pictures for a new device pixel ratio.
  void SetRatio(qreal ratio);
  // The pictures at another of the ThumbnailSizes.
  void SetPercent(int percent);
  int Percent() const { return percent_; }
  // How many pictures have been drawn so far: the list draws only those it shows.
  int Drawn() const { return drawn_; }

private:
  const EditedFolder& folder_;
  qreal ratio_ = 1;
  int percent_ = kDefaultThumbnailPercent;
  mutable std::array<QPixmap, kGlyphCount> pictures_;
  mutable int drawn_ = 0;
};

}  // namespace glyphdot
