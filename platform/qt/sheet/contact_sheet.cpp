#include "platform/qt/sheet/contact_sheet.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QSaveFile>

#include <filesystem>
#include <memory>
#include <string_view>
#include <ostream>

#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/save_by_bytes.h"
#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "viewer/finding_text.h"
#include "viewer/program_name.h"

namespace glyphdot {
namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;

QColor LabelColour(GlyphState state, const SheetColours& colours) {
  switch (state) {
    case GlyphState::Missing: return colours.missing;
    case GlyphState::Failed: return colours.error;
    case GlyphState::Loaded: break;
  }
  return colours.ink;
}

// Everything around the cells, over any circle that reaches past its cell.
void DrawAroundCells(SheetCanvas& canvas, const SheetLayout& layout, const CheckResult& result,
                     const SheetColours& colours) {
  for (const QRect& gutter : layout.Gutters()) canvas.Fill(gutter, colours.page);
  for (const QRect& line : layout.GridLines()) canvas.Fill(line, colours.grid);
  for (int k = 0; k < kSheetGlyphs; ++k) {
    const GlyphState state = result.states[static_cast<std::size_t>(k)];
    canvas.Label(layout.Label(k), SheetLabel(k, state), LabelColour(state, colours));
    if (state == GlyphState::Failed) {
      for (const QRect& side : layout.Outline(k)) canvas.Fill(side, colours.error);
    }
  }
}

// Writes all of `bytes` to `file` and puts the file in its place. Returns why that failed.
// Qt's image and SVG writers would not notice a write that stops part way (a full disk, a
// size limit): the write of what is left is tried again, which fails and says why.
std::optional<QString> WriteAll(QSaveFile& file, const QByteArray& bytes) {
  for (qint64 done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) return file.errorString();
    done += written;
  }
  // The last bytes reach the file only on the flush, whose failure commit() would miss.
  if (!file.flush()) return file.errorString();
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

void PrintProblem(std::ostream& err, const QString& text) {
  err << kProgramName << ": " << text.toUtf8().constData() << '\n';
}

}  // namespace

std::optional<SheetFormat> SheetFormatOf(const QString& path) {
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return SheetFormat::Png;
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return SheetFormat::Svg;
  return std::nullopt;
}

QString SheetLabel(int k, GlyphState state) {
  QString label = QString::number(k);
  if (k == kFirstPrintable) {
    label += QStringLiteral("  space");
  } else if (k > kFirstPrintable && k <= kLastPrintable) {
    label += QStringLiteral("  ") + QChar(k);
  }
  if (state == GlyphState::Failed) label += QStringLiteral("  error");
  return label;
}

DrawnSheet DrawSheet(const GlyphFolder& folder, SheetFormat format, double scale,
                     QIODevice& picture, const QString& title) {
  const SheetColours colours = SheetColours::From(QGuiApplication::palette());
  // An SVG is laid out in the window's pixels and shown at the scale; a PNG is drawn at it.
  const SheetLayout layout(format == SheetFormat::Png ? scale : 1.0);
  std::unique_ptr<SheetCanvas> canvas;
  DrawnSheet drawn;
  if (format == SheetFormat::Png) {
    QString problem;
    canvas = MakePngCanvas(layout, colours, picture, &problem);
    if (!canvas) {
      drawn.notMade = problem;
      return drawn;
    }
  } else {
    canvas = MakeSvgCanvas(layout, scale, colours, picture, title);
  }

  // The loader draws on the sheet's current cell.
  drawn.result =
      CheckGlyphs(folder, canvas.get(), [&](int k) { canvas->StartCell(layout.Cell(k)); });
  canvas->EndCell();
  DrawAroundCells(*canvas, layout, drawn.result, colours);
  drawn.notFinished = canvas->Finish();
  return drawn;
}

int PrintSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
               std::ostream& err) {
  const std::optional<SheetFormat> format = SheetFormatOf(path);
  if (!format) {
    PrintProblem(err, QStringLiteral("the sheet \"%1\" must end in .png or .svg").arg(path));
    return 2;
  }
  if (const auto problem = FolderProblem(folder)) {
    err << kProgramName << ": " << *problem << '\n';
    return 2;
  }
  // A temporary file beside `path`, renamed into place only once it is whole: QSaveFile's,
  // or, for a name Qt cannot hold (bytes that are not UTF-8), SaveByBytes's.
  const std::filesystem::path bytesPath = ArgumentPath(path);
  std::optional<QSaveFile> file;
  if (QtCanName(path, bytesPath)) {
    file.emplace(path);
    if (!file->open(QIODevice::WriteOnly)) {
      PrintProblem(err, QStringLiteral("cannot write the sheet \"%1\": %2").arg(path, file->errorString()));
      return 2;
    }
  }

  // The picture is made in memory and written to the file at the end, in checked writes.
  QBuffer picture;
  picture.open(QIODevice::WriteOnly);
  DrawnSheet drawn = DrawSheet(folder, *format, scale, picture,
                               QStringLiteral("%1: %2").arg(QString::fromLatin1(kProgramName),
                                                            QString::fromStdString(folder.Shown())));
  if (drawn.notMade) {
    PrintProblem(err, QStringLiteral("cannot make the sheet \"%1\": %2").arg(path, *drawn.notMade));
    return 2;
  }
  const CheckResult& result = drawn.result;
  PrintFindings(result, folder, out);
  const int status = result.errors > 0 ? 1 : 0;

  std::optional<QString> problem = drawn.notFinished;
  if (!problem) {
    const QByteArray& bytes = picture.data();
    problem = file ? WriteAll(*file, bytes)
                   : SaveByBytes(bytesPath, std::string_view(bytes.constData(),
                                                             static_cast<std::size_t>(bytes.size())));
  }
  if (problem) {
    PrintProblem(err, QStringLiteral("cannot write the sheet \"%1\": %2").arg(path, *problem));
    return 2;
  }
  return status;
}

}  // namespace glyphdot
