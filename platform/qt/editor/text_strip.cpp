#include "platform/qt/editor/text_strip.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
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

// The text drawn, scaled to the strip's height.
class TextStrip::Line : public QWidget {
public:
  explicit Line(TextStrip& strip) : strip_(strip) {
    setObjectName(QStringLiteral("textLine"));
    setFixedHeight(kLineHeight);
    setAutoFillBackground(false);
  }
  QString text;
  int current = -1;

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
  TextLayout Layout(const glyphexport::ExportFont& font) {
    const TextLayout layout = LayOutText(font, {text.toStdString()});
    scale_ = std::min(kLargestScale, height() / std::max<qreal>(1, TextPixels(layout.height)));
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
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(line_);
  layout->addWidget(field_);

  field_->setText(ProgramSettings()->value(kTextKey).toString());
  line_->text = field_->text();
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    line_->text = text;
    line_->update();
    ProgramSettings()->setValue(kTextKey, text);
  });
}

void TextStrip::FolderChanged() {
  font_.reset();
  line_->update();
}

void TextStrip::SetCurrent(int k) {
  if (line_->current == k) return;
  line_->current = k;
  line_->update();
}

const glyphexport::ExportFont& TextStrip::Font() {
  if (!font_) font_ = FontOf(folder_);
  return *font_;
}

}  // namespace glyphdot
