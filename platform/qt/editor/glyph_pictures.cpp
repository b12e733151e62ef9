#include "platform/qt/editor/glyph_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

#include "platform/qt/editor/glyph_key.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/window/surface.h"
#include "foldercheck/glyph_check.h"
#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

// A picture is the window's drawing area made smaller, its label strip as on the sheet.
constexpr int kLabelHeight = 20;
constexpr int kFrame = 3;  // room around the cell for the marks
constexpr int kChangedOnDiskRoom = 13;  // the triangle at the label's start, and a gap

QSize CellSize(int percent) {
  return QSize(qRound(layout::Pixels(layout::kClientWidth) * percent / 100.0),
               qRound(layout::Pixels(layout::kClientHeight) * percent / 100.0));
}

// Making a one-pixel outline `by` times smaller leaves it `by` times fainter (halved, half as
// dark): moved `by` times as far from the paper, it reads as the window's ink again.
void Darken(QImage& image, const QColor& paper, qreal by) {
  const auto away = [by](int value, int from) {
    return std::clamp(from - qRound(by * (from - value)), 0, 255);
  };
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgb(away(qRed(p), paper.red()), away(qGreen(p), paper.green()), away(qBlue(p), paper.blue()));
    }
  }
}

}  // namespace

QColor ErrorMark() { return QColor(0xcc, 0x00, 0x00); }
QColor WarningMark() { return QColor(0xe0, 0x90, 0x00); }
QColor UnsavedMark() { return QColor(0x20, 0x60, 0xd0); }
QColor ChangedOnDiskMark() { return QColor(0xc0, 0x00, 0xc0); }

PictureMarks MarksOf(const GlyphDocument& document, bool unsaved, bool changedOnDisk) {
  PictureMarks marks;
  marks.error = document.Check().state == GlyphState::Failed;
  for (const Finding& finding : document.Check().findings) {
    if (finding.severity == Severity::Warning) marks.warning = true;
  }
  marks.unsaved = unsaved;
  marks.changedOnDisk = unsaved && changedOnDisk;
  return marks;
}

PictureMarks MarksOf(const EditedFolder& folder, int k) {
  return MarksOf(folder.Document(k), folder.Unsaved(k), folder.Conflicted(k));
}

const std::vector<ThumbnailSize>& ThumbnailSizes() {
  static const std::vector<ThumbnailSize> sizes = {
      {25, QT_TRANSLATE_NOOP("glyphdot::EditorActions", "&Small (a quarter of the window)")},
      {kDefaultThumbnailPercent, QT_TRANSLATE_NOOP("glyphdot::EditorActions", "&Medium (half the window)")},
      {75, QT_TRANSLATE_NOOP("glyphdot::EditorActions", "&Large (three quarters of the window)")},
      {100, QT_TRANSLATE_NOOP("glyphdot::EditorActions", "&Window size")},
  };
  return sizes;
}

QSize GlyphPictureSize(int percent) {
  const QSize cell = CellSize(percent);
  return {cell.width() + 2 * kFrame, cell.height() + kLabelHeight + 2 * kFrame};
}

QSize GlyphItemSize(int percent) { return GlyphPictureSize(percent) + QSize(4, 4); }

namespace {

// The cell, drawn as the sheet draws its cells: the loader on the window's surface, at the
// window's own size (a painter does not draw smaller than a pixel ratio of 1), to be made
// smaller as a whole. A document not checked yet is checked by this same reading.
QImage DrawnCell(const GlyphDocument& document, const SheetColours& colours, qreal ratio) {
  Surface cell;
  cell.Fit(QSize(layout::Pixels(layout::kClientWidth), layout::Pixels(layout::kClientHeight)),
           std::max<qreal>(1, ratio), colours.paper);
  SurfaceCanvas canvas(cell, colours.paper, colours.ink);
  document.Draw(canvas);
  return cell.Image();
}

// The picture of `document` around its drawn cell: made smaller, labelled and marked.
QImage FramedPicture(const QImage& drawn, const GlyphDocument& document, const PictureMarks& marks,
                     const SheetColours& colours, qreal ratio, int percent) {
  const QSize size = GlyphPictureSize(percent);
  QImage picture(size * ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  picture.fill(colours.page);
  QPainter painter(&picture);
  const QRect cellRect(QPoint(kFrame, kFrame), CellSize(percent));
  QImage small = drawn.scaled(cellRect.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A window pixel's outline, `ratio` device pixels wide on the surface, is made `percent`
  // smaller: below one device pixel it is too faint.
  const qreal outline = ratio * percent / 100.0;
  if (outline < 1) Darken(small, colours.paper, 1 / outline);
  painter.drawImage(QRectF(cellRect), small, QRectF(small.rect()));
  const QRect strip(cellRect.left(), cellRect.bottom() + 1, cellRect.width(), kLabelHeight);
  const GlyphState state = document.Check().state;
  // The changed-on-disk triangle stands at the label's start: the label moves over for it.
  const QRect labelStrip = marks.changedOnDisk ? strip.adjusted(kChangedOnDiskRoom, 0, 0, 0) : strip;
  PaintLabel(painter, QRectF(labelStrip), SheetLabel(document.Number(), state), SheetLabelColour(state, colours));

  const QRect whole = cellRect.united(strip).adjusted(-kFrame + 1, -kFrame + 1, kFrame - 1, kFrame - 1);
  if (marks.error || marks.warning) {
    painter.setPen(QPen(marks.error ? ErrorMark() : WarningMark(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(whole).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  if (marks.unsaved) {  // a dot at the label's end, as editors mark a changed file
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(UnsavedMark());
    painter.drawEllipse(QPointF(strip.right() - 8, strip.center().y() + 0.5), 4.5, 4.5);
  }
  if (marks.changedOnDisk) {  // a triangle at the label's start: saving asks first
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ChangedOnDiskMark());
    const qreal left = strip.left() + 3;
    const qreal middle = strip.center().y() + 0.5;
    const QPointF corners[] = {{left, middle + 5}, {left + 11, middle + 5}, {left + 5.5, middle - 5}};
    painter.drawPolygon(corners, 3);
  }
  return picture;
}

}  // namespace

QImage GlyphPicture(const GlyphDocument& document, const PictureMarks& marks, qreal ratio, int percent) {
  const SheetColours colours = SheetColours::From(QGuiApplication::palette());
  return FramedPicture(DrawnCell(document, colours, ratio), document, marks, colours, ratio, percent);
}

GlyphPictures::GlyphPictures(const EditedFolder& folder, QObject* parent)
    : QAbstractListModel(parent), folder_(folder) {}

int GlyphPictures::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is a glyph, which has no rows under it.
  return parent.isValid() ? 0 : kGlyphCount;
}

QVariant GlyphPictures::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= kGlyphCount) return {};
  const int k = index.row();
  switch (role) {
    case Qt::DecorationRole: {
      QPixmap& picture = pictures_[static_cast<std::size_t>(k)];
      if (picture.isNull()) {
        // Drawn before the marks are worked out: a glyph whose check waits is checked by its
        // drawing, not read twice.
        const GlyphDocument& document = folder_.Document(k);
        const SheetColours colours = SheetColours::From(QGuiApplication::palette());
        const QImage cell = DrawnCell(document, colours, ratio_);
        const PictureMarks marks = MarksOf(folder_, k);
        picture = QPixmap::fromImage(FramedPicture(cell, document, marks, colours, ratio_, percent_));
        ++drawn_;
      }
      return picture;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: {
      const GlyphDocument& document = folder_.Document(k);
      const PictureMarks marks = MarksOf(folder_, k);
      QString text = GlyphName(k);
      if (!document.Exists()) text += tr(", no file");
      if (marks.error) text += tr(", error");
      if (marks.warning) text += tr(", warning");
      if (marks.unsaved) text += tr(", unsaved changes");
      if (marks.changedOnDisk) text += tr(", changed on disk");
      return text;
    }
    case Qt::SizeHintRole: return GlyphItemSize(percent_);
    default: return {};
  }
}

void GlyphPictures::Changed(int k) {
  // The picture is dropped before the signal, so a view that asks again at once gets a new one.
  // The signal names no roles, which tells views that the tooltip may have changed too.
  pictures_[static_cast<std::size_t>(k)] = QPixmap();
  const QModelIndex at = index(k);
  emit dataChanged(at, at);
}

void GlyphPictures::SetRatio(qreal ratio) {
  // An unchanged ratio keeps the pictures already drawn.
  if (ratio == ratio_) return;
  ratio_ = ratio;
  for (QPixmap& picture : pictures_) picture = QPixmap();
  emit dataChanged(index(0), index(kGlyphCount - 1));
}

void GlyphPictures::SetPercent(int percent) {
  if (percent == percent_) return;
  percent_ = percent;
  for (QPixmap& picture : pictures_) picture = QPixmap();
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

}  // namespace glyphdot
