// The large view of one glyph: the window's drawing area and Command1 outlined in a margin,
// a grid of file units once it is readable, the circles as the window draws them, and the
// points picked, dragged, added and moved with the mouse and the keys. The edits themselves
// go to whoever keeps the document and its undo stack.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTimer>

#include <optional>
#include <vector>

#include "platform/qt/editor/view_geometry.h"
#include "glyphedit/glyph_document.h"
#include "glyphedit/pitch_grid.h"

namespace glyphdot {

// What the view asks of the editor. Each returns whether the edit was made; the editor says
// why when it was refused.
class GlyphEdits {
public:
  virtual ~GlyphEdits() = default;
  // Moves the points `indices` by (dx, dy) units. `drag` names the run of moves the move
  // belongs to, one drag or the arrow presses in a row on one selection, so that the whole
  // run is one step to undo; 0 for a move of its own.
  virtual bool MovePoints(const std::vector<int>& indices, int dx, int dy, int drag) = 0;
  // Inserts `points` after point `after` (-1: before the first).
  virtual bool InsertPoints(int after, const std::vector<GlyphPoint>& points) = 0;
  virtual bool RemovePoints(const std::vector<int>& indices) = 0;
  // Tells the author something the view refused on its own ("select a point first").
  virtual void Refuse(const QString& why) = 0;
};

class GlyphView : public QAbstractScrollArea {
  Q_OBJECT

public:
  explicit GlyphView(GlyphEdits& edits, QWidget* parent = nullptr);

  // Shows `document` anew, fitted to the view, nothing selected; it must live until the
  // next Show. `editable` false: the view shows it but makes no edit.
  void Show(const GlyphDocument* document, bool editable);
  // The shown document's points are no longer `before`: an edit, an undo, a reload.
  void PointsChanged(const std::vector<GlyphPoint>& before, bool editable);

  // Zoom: in and out by steps about the middle of the view (or `anchor`, in the viewport),
  // or fitted to the window, which it then follows.
  void ZoomIn();
  void ZoomOut();
  void FitToWindow();
  void SetZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);
  double Zoom() const { return zoom_; }
  bool Fitted() const { return fitted_; }
  // Where things are now.
  ViewGeometry Geometry() const;
  // The viewport position of the centre of file unit `unit`.
  QPointF ScreenOf(GlyphPoint unit) const;

  // The selected points, by index, in drawing order.
  const std::vector<int>& Selection() const { return selection_; }
  void Select(std::vector<int> indices);

  // What the keys do, for the menus too.
  void StepSelection(int by);  // the next (1) or the previous (-1) point
  void SelectAll();
  // By dx, dy steps: pitches, the first selected point going to the grid's lines, while
  // snapping; else units.
  void MoveSelection(int dx, int dy);
  // Adds a point after the last selected one (or at the end), beside it as StepBeside puts it:
  // a pitch right on the grid while snapping, else a unit right; left of it at the area's edge.
  void InsertRightOfSelection();
  void DeleteSelection();

  // The lines joining the points of each stroke of a glyph drawn in strokes, none across a
  // lift; nothing for a glyph of dots.
  void SetStrokesShown(bool shown);
  bool StrokesShown() const { return strokesShown_; }
  // Their colour.
  static QColor StrokeInk();
  // The grid drawn, and snapped to while its snapping is on: clicks land on its crossings,
  // drags take the dragged point to them, and the arrows move by its pitch.
  void SetGrid(const PitchGrid& grid);
  const PitchGrid& Grid() const { return grid_; }

  void SetNumbersShown(bool shown);
  bool NumbersShown() const { return numbersShown_; }

  // Draws the glyph again point by point, as a press draws it, at a pace to follow.
  void Play();
  void StopPlay();
  bool Playing() const { return playTimer_.isActive(); }
  // The points played so far, while playing.
  int PlayedPoints() const { return limit_; }

  // The colours it draws in.
  static QColor OutOfSightInk();

signals:
  // The file unit under the mouse; `inside` false once it has left the view.
  void cursorMoved(bool inside, int x, int y);
  void zoomChanged(double zoom);
  void selectionChanged();
  void playingChanged(bool playing);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  const std::vector<GlyphPoint>& Points() const;
  int Shown() const;  // the points drawn: all, or those played so far
  void UpdateScrollBars();
  // The cached layers: margin, area, grid, outlines and circles, for `area` of the viewport.
  void RedrawCache(const QRegion& area);
  void InvalidateCache();
  void PaintLayers(QPainter& painter, const QRect& clip, const ViewGeometry& g) const;
  void PaintOverlay(QPainter& painter, const QRect& clip, const ViewGeometry& g) const;
  void PaintStrokes(QPainter& painter, const QRect& clip, const ViewGeometry& g) const;
  // The viewport area a point's picture takes, overlay (highlight and number) included.
  QRect OverlayReach(const ViewGeometry& g, GlyphPoint p) const;
  void UpdatePoints(const std::vector<int>& indices);
  int PointAt(QPointF screen) const;
  void SetSelection(std::vector<int> indices);
  void PlayStep();
  bool CanEdit();
  void AddPointAt(GlyphPoint unit);
  void UpdateCursor(QPointF at);
  // Scrolls the least that brings the selected points into sight, or as many as fit, those
  // moved towards first.
  void KeepSelectionInView(int dx, int dy);

  GlyphEdits& edits_;
  const GlyphDocument* document_ = nullptr;
  bool editable_ = false;
  QRectF scene_;
  double zoom_ = 1;
  bool fitted_ = true;
  bool numbersShown_ = false;
  bool strokesShown_ = false;
  PitchGrid grid_;

  QImage cache_;
  bool cacheValid_ = false;

  std::vector<int> selection_;
  std::vector<char> selected_;  // by index, for the drawing

  // The mouse: a press on a point drags it (and the points selected with it), a press
  // elsewhere adds a point on release or, once moved, draws a rubber band.
  enum class Gesture { None, Drag, Empty, Band };
  Gesture gesture_ = Gesture::None;
  QPointF pressAt_;
  int dragAnchor_ = -1;
  GlyphPoint dragFrom_;
  // Each drag, and each run of arrow presses, is one step to undo: its moves carry one
  // number. `nudges_` is the run of arrow presses going on, 0 once anything else happens.
  int serial_ = 0;
  int dragSerial_ = 0;
  int nudges_ = 0;
  bool nudging_ = false;  // while a nudge of the run is being made
  std::vector<int> bandBase_;
  QRect band_;

  QTimer playTimer_;
  int limit_ = -1;  // the points drawn while playing; -1 when not playing
  int playStep_ = 1;
};

}  // namespace glyphdot
