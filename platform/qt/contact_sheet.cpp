#include "platform/qt/contact_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QSaveFile>
#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include "platform/qt/sheet_canvas.h"
#include "platform/qt/sheet_layout.h"
#include "viewer/headless_form.h"

namespace glyphdot {
namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;

QString NoMemory() { return QStringLiteral("there is not the memory for it"); }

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

// The picture in memory, growing as a writer writes. A growth the system refuses is
// remembered, and that write and all after it are taken and dropped: a failed write would
// have libpng print an error of its own on stderr, and QBuffer a warning or throw through
// libpng's C code. The sheet says the one line.
class Picture : public QIODevice {
public:
  Picture() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  bool isSequential() const override { return true; }

  const std::string& Bytes() const { return bytes_; }
  bool OutOfMemory() const { return outOfMemory_; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (outOfMemory_) return size;
    try {
      bytes_.append(data, static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      std::string().swap(bytes_);
    }
    return size;
  }

private:
  std::string bytes_;
  bool outOfMemory_ = false;
};

// Why the sheet cannot be written at `path` as things stand: OUT is written only as a regular
// file, new or replaced, and never through a symbolic link, which QSaveFile would follow to
// write wherever it points. Looks without creating anything.
std::optional<QString> OutProblem(const QString& path) {
  const QFileInfo out(path);
  // On Windows a shortcut counts as a link too: QSaveFile follows both.
  if (out.isSymLink()) return QStringLiteral("it is a symbolic link");
  if (out.exists()) {
    if (out.isDir()) return QStringLiteral("it is a folder");
    if (!out.isFile()) return QStringLiteral("it is not a regular file");
    if (!out.isWritable()) return QStringLiteral("it is not writable");
    return std::nullopt;
  }
  const QFileInfo folder(out.absolutePath());
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).path());
  if (!folder.exists()) return QStringLiteral("the folder \"%1\" does not exist").arg(shown);
  if (!folder.isDir()) return QStringLiteral("\"%1\" is not a folder").arg(shown);
  if (!folder.isWritable()) return QStringLiteral("the folder \"%1\" is not writable").arg(shown);
  return std::nullopt;
}

// Writes all of `bytes` to `path` and puts the file in its place, whole or not at all (a
// temporary file beside it, renamed over it). Returns why that failed.
//
// OUT is looked at right before the save file is opened, again once it is open (QSaveFile
// resolves a link at OUT when it opens, so a link put there since the first look would be
// followed) and once more right before the rename. What no look can close: a link put at OUT
// and taken away again between the first look and the second, which QSaveFile would have
// followed; and anything put at OUT after the last look, which the rename replaces as an
// entry of the folder, without following or opening it, so that nothing outside OUT is
// written. Qt offers no way to open relative to a folder's descriptor that would close these.
std::optional<QString> WriteSheet(const QString& path, const std::string& bytes) {
  if (auto problem = OutProblem(path)) return problem;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (auto problem = OutProblem(path)) return problem;  // the temporary file goes with `file`
  // Qt's image and SVG writers would not notice a write that stops part way (a full disk, a
  // size limit): the write of what is left is tried again, which fails and says why.
  for (std::size_t done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
    if (written <= 0) return file.errorString();
    done += static_cast<std::size_t>(written);
  }
  // The last bytes reach the file only on the flush, whose failure commit() would miss.
  if (!file.flush()) return file.errorString();
  if (auto problem = OutProblem(path)) return problem;
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

// Qt's raster engine hands large fills to the global thread pool and waits for them. Where
// the pool cannot create a thread (short of address space for its stack) the task never runs
// and the wait never ends: the sheet's pool is one thread, made now and kept for the run. A
// thread made and ended first says whether one can be made at all, as the pool would not;
// the pool's thread, of the same default stack size, then takes over that thread's stack,
// which the C library keeps for reuse. What is left: should the pool's thread still not be
// made, the fills would wait for good.
bool KeepOnePoolThread() {
#if defined(__GLIBC__)
  // A thread's first allocation would reserve an arena of its own, 64 MB of address space,
  // where the limit leaves room for it, and so take that room from the sheet: one arena for all.
  mallopt(M_ARENA_MAX, 1);
#endif
  try {
    std::thread([] {}).join();
  } catch (const std::system_error&) {
    return false;
  }
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  pool->start([] {});
  return true;
}

void PrintProblem(std::ostream& err, const QString& text) {
  err << "glyphdot: " << text.toUtf8().constData() << '\n';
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

int PrintSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
               std::ostream& err) {
  const std::optional<SheetFormat> format = SheetFormatOf(path);
  if (!format) {
    PrintProblem(err, QStringLiteral("the sheet \"%1\" must end in .png or .svg").arg(path));
    return 2;
  }
  if (const auto problem = FolderProblem(folder)) {
    err << "glyphdot: " << *problem << '\n';
    return 2;
  }
  const auto cannotWrite = [&](const QString& why) {
    PrintProblem(err, QStringLiteral("cannot write the sheet \"%1\": %2").arg(path, why));
    return 2;
  };
  const auto cannotMake = [&](const QString& why) {
    PrintProblem(err, QStringLiteral("cannot make the sheet \"%1\": %2").arg(path, why));
    return 2;
  };
  // Said before anything is drawn; looked at again when the sheet is written.
  if (const auto problem = OutProblem(path)) return cannotWrite(*problem);

  // Every allocation the sheet needs is checked where Qt reports it (an image that comes out
  // null, a write into memory that fails) and caught where it throws; where Qt does neither
  // (its thread pool, its glyph cache, its filling of large glyphs) the sheet makes room for
  // it beforehand, here and in the PNG canvas.
  try {
    if (!KeepOnePoolThread()) return cannotMake(NoMemory());
    // The picture is made in memory, and the file is opened only to write it.
    Picture picture;
    const SheetColours colours = SheetColours::From(QGuiApplication::palette());
    // An SVG is laid out in the window's pixels and shown at the scale; a PNG is drawn at it.
    const SheetLayout layout(*format == SheetFormat::Png ? scale : 1.0);
    std::unique_ptr<SheetCanvas> canvas;
    if (*format == SheetFormat::Png) {
      QString problem;
      canvas = MakePngCanvas(layout, colours, picture, &problem);
      if (!canvas) return cannotMake(problem);
    } else {
      canvas = MakeSvgCanvas(layout, scale, colours, picture, QStringLiteral("glyphdot: %1").arg(QString::fromStdString(folder.Shown())));
    }

    // The loader's drawing goes to the sheet's current cell; the check answers the rest.
    HeadlessForm form;
    form.onCls = [&canvas] { canvas->Cls(); };
    form.onCircle = [&canvas](float x, float y, float radius) { canvas->Circle(x, y, radius); };
    const CheckResult result =
        CheckGlyphs(folder, &form, [&](int k) { canvas->StartCell(layout.Cell(k)); });
    canvas->EndCell();
    DrawAroundCells(*canvas, layout, result, colours);
    const int status = PrintFindings(result, folder, out);

    const std::optional<QString> unfinished = canvas->Finish();
    if (picture.OutOfMemory()) return cannotMake(NoMemory());
    if (unfinished) return cannotMake(*unfinished);
    if (const auto problem = WriteSheet(path, picture.Bytes())) return cannotWrite(*problem);
    return status;
  } catch (const std::bad_alloc&) {
    return cannotMake(NoMemory());
  }
}

}  // namespace glyphdot
