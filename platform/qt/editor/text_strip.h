// The text line under the editor's view: a field where the author types, and the text set in
// the folder's glyphs as --text sets it, from the documents as they are now, unsaved edits
// and all. The glyph being edited is framed in it; a click on a letter asks for its glyph.
// A line longer than the strip scrolls sideways, keeping in sight the place being typed at
// and the glyph being edited. What was typed is remembered in the program's settings, never
// in the folder.
#pragma once

#include <QWidget>

#include <optional>
#include <utility>

#include "glyphedit/edited_folder.h"
#include "glyphexport/export_font.h"

class QLineEdit;
class QScrollArea;

namespace glyphdot {

class TextStrip : public QWidget {
  Q_OBJECT

public:
  explicit TextStrip(const EditedFolder& folder, QWidget* parent = nullptr);

  // The documents changed: the line is drawn from them again, when next painted.
  void FolderChanged();
  // Frames the letters of glyph `k`.
  void SetCurrent(int k);
  // The font as the documents make it now.
  const glyphexport::ExportFont& Font();

signals:
  void GlyphClicked(int k);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  class Line;

  // The line as wide as its text.
  void Resize();
  // Scrolls the character at `column` of the text (one past its end: the end) into sight.
  void ShowColumn(int column);
  // Scrolls the line's pixels [first, second) into sight.
  void ShowSpan(std::pair<int, int> span);

  const EditedFolder& folder_;
  QLineEdit* field_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  Line* line_ = nullptr;
  std::optional<glyphexport::ExportFont> font_;  // made again after a change
  bool resizeDue_ = false;                        // the line's width to be worked out again
};

}  // namespace glyphdot
