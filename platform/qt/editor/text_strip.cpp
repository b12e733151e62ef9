#include "platform/qt/editor/text_strip.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "platform/qt/editor/program_settings.h"
#include "platform/qt/sheet/text_line.h"

namespace glyphdot {
namespace {

const QString kTextKey = QStringLiteral("editor/textLine");
constexpr int kLineHeight = 80;      // pixels: the text is scaled to fit them
constexpr double kLargestScale = 2;  // times the window's size of a unit

// The font of the documents' bytes, as ReadFolderFont makes it of the files'.
glyphexport::ExportFont FontOf(const EditedFolder& folder) {
  std::vector<int> unreadable;
  std::vector<glyphexport::GlyphFile> files;
  for (const CopiedGlyph& copied : folder.CopyFiles(&unreadable)) {
    files.push_back({copied.glyph, folder.Folder().path / copied.name,
                     std::vector<std::uint8_t>(copied.bytes.begin(), copied.bytes.end())});
  }
  glyphexport::ExportFont font = glyphexport::FontOfFiles(folder.Folder().path.filename().string(), files);
  font.failed.insert(font.failed.end(), unreadable.begin(), unreadable.end());
  return font;
}

}  // namespace

// The text drawn, scaled to the line's height, as wide as it takes: the strip scrolls it.
class TextStrip::Line : public QWidget {
public:
  explicit Line(TextStrip& strip) : strip_(strip) {
    setObjectName(QStringLiteral("textLine"));
    setMinimumHeight(kLineHeight);
    setAutoFillBackground(false);
  }
  QString text;
  int current = -1;

  // Where the text ends, in the line's pixels, once laid out in the font as it is now.
  int TextWidth() {
    if (text.isEmpty()) return 0;
    return qCeil(TextPixels(Layout(strip_.Font()).width) * scale_);
  }
  // The span of pixels of the character at `column` (the end of the text for one past it).
  std::pair<int, int> ColumnSpan(qsizetype column) {
    if (text.isEmpty()) return {0, 0};
    const TextLayout layout = Layout(strip_.Font());
    if (column >= 0 && column < static_cast<qsizetype>(layout.placed.size())) {
      const TextLayout::Placed& placed = layout.placed[static_cast<std::size_t>(column)];
      return {qFloor(TextPixels(placed.x) * scale_), qCeil(TextPixels(placed.x + placed.advance) * scale_)};
    }
    const int end = layout.placed.empty() ? layout.margin : layout.placed.back().x + layout.placed.back().advance;
    return {qFloor(TextPixels(end) * scale_), qCeil(TextPixels(end + layout.margin) * scale_)};
  }
  // The spans of the characters of glyph `k`.
  std::vector<std::pair<int, int>> SpansOf(int k) {
    std::vector<std::pair<int, int>> spans;
    if (text.isEmpty()) return spans;
    const TextLayout layout = Layout(strip_.Font());
    for (const TextLayout::Placed& placed : layout.placed) {
      if (placed.code == k) {
        spans.emplace_back(qFloor(TextPixels(placed.x) * scale_), qCeil(TextPixels(placed.x + placed.advance) * scale_));
      }
    }
    return spans;
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (text.isEmpty()) return;
    const glyphexport::ExportFont& font = strip_.Font();
    const TextLayout layout = Layout(font);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale_, scale_);
    PaintText(painter, font, layout);
    // The glyph being edited, framed wherever it stands in the line.
    QPen frame(palette().color(QPalette::Highlight), 2);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const TextLayout::Placed& placed : layout.placed) {
      if (placed.code != current) continue;
      painter.drawRect(QRectF(TextPixels(placed.x), TextPixels(layout.margin / 2), TextPixels(placed.advance),
                              TextPixels(layout.height - layout.margin)));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || text.isEmpty()) return;
    const TextLayout layout = Layout(strip_.Font());
    const qreal x = event->position().x() / scale_;
    for (const TextLayout::Placed& placed : layout.placed) {
      if (x >= TextPixels(placed.x) && x < TextPixels(placed.x + placed.advance)) {
        emit strip_.GlyphClicked(placed.code);
        return;
      }
    }
  }

private:
  // Scaled to the line's least height, not to its height now, so that a scroll bar coming or
  // going changes nothing of the drawing.
  TextLayout Layout(const glyphexport::ExportFont& font) {
    const TextLayout layout = LayOutText(font, {text.toStdString()});
    scale_ = std::min(kLargestScale, kLineHeight / std::max<qreal>(1, TextPixels(layout.height)));
    return layout;
  }

  TextStrip& strip_;
  qreal scale_ = 1;
};

TextStrip::TextStrip(const EditedFolder& folder, QWidget* parent) : QWidget(parent), folder_(folder) {
  setObjectName(QStringLiteral("textStrip"));
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("textField"));
  field_->setPlaceholderText(tr("Type a line to see it in the folder's glyphs"));
  // The characters a glyph folder has: printable ASCII.
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ -~]*")), field_));
  line_ = new Line(*this);
  // A line longer than the strip scrolls: its bar has room kept for it, so that the view
  // above does not move as the bar comes and goes.
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("textScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(line_);
  scroll_->viewport()->setBackgroundRole(QPalette::Base);
  scroll_->setFixedHeight(kLineHeight + scroll_->horizontalScrollBar()->sizeHint().height());
  scroll_->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(scroll_);
  layout->addWidget(field_);

  field_->setText(ProgramSettings()->value(kTextKey).toString());
  line_->text = field_->text();
  Resize();
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    line_->text = text;
    Resize();
    line_->update();
    ProgramSettings()->setValue(kTextKey, text);
  });
  // The place being typed at is kept in sight.
  connect(field_, &QLineEdit::cursorPositionChanged, this, [this](int, int to) { ShowColumn(to); });
}

void TextStrip::FolderChanged() {
  font_.reset();
  line_->update();
  // Once for many changes at a time (every glyph of a folder saved as another): the font is
  // made again for it.
  if (resizeDue_) return;
  resizeDue_ = true;
  QTimer::singleShot(0, this, [this] {
    resizeDue_ = false;
    Resize();
  });
}

void TextStrip::SetCurrent(int k) {
  if (line_->current == k) return;
  line_->current = k;
  line_->update();
  // Where the glyph is in the line but out of sight, its first letter is brought into it.
  const std::vector<std::pair<int, int>> spans = line_->SpansOf(k);
  if (spans.empty()) return;
  const int left = scroll_->horizontalScrollBar()->value();
  const int right = left + scroll_->viewport()->width();
  for (const auto& [from, to] : spans) {
    if (from >= left && to <= right) return;
  }
  ShowSpan(spans.front());
}

void TextStrip::Resize() {
  line_->setMinimumWidth(line_->TextWidth());
}

void TextStrip::ShowColumn(int column) {
  // The letters either side of the caret.
  const std::pair<int, int> after = line_->ColumnSpan(column);
  ShowSpan({column > 0 ? line_->ColumnSpan(column - 1).first : 0, after.second});
}

void TextStrip::ShowSpan(std::pair<int, int> span) {
  // The layout may not have given the line its new width yet.
  if (scroll_->widget()->width() < line_->minimumWidth()) scroll_->widget()->resize(line_->minimumWidth(), line_->height());
  scroll_->ensureVisible((span.first + span.second) / 2, kLineHeight / 2, (span.second - span.first) / 2 + 1, 0);
}

bool TextStrip::eventFilter(QObject* watched, QEvent* event) {
  // The wheel scrolls the line sideways: it has no other way to go.
  if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    const int steps = (std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y());
    QScrollBar* bar = scroll_->horizontalScrollBar();
    bar->setValue(bar->value() - steps * bar->singleStep() / 40);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

const glyphexport::ExportFont& TextStrip::Font() {
  if (!font_) font_ = FontOf(folder_);
  return *font_;
}

}  // namespace glyphdot
