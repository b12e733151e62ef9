// The program's window on Qt Widgets: the button Command1, the drawing surface, the
// message boxes and event processing that GView asks of its Form.
#pragma once

#include <QWidget>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/qt/window/paced_repaint.h"
#include "platform/qt/window/surface.h"
#include "viewer/form.h"
#include "viewer/gview.h"
#include "viewer/program_name.h"

class QMessageBox;
class QPushButton;

namespace glyphdot {

// The application's title, the caption of every message box.
inline constexpr const char* kApplicationTitle = kProgramName;

class GlyphWindow : public QWidget, public Canvas, public Boxes, public EventPass {
  Q_OBJECT

public:
  // Loads `folder`, or without one the glyph folder GLYFS in `appFolder`.
  explicit GlyphWindow(std::filesystem::path appFolder,
                       std::optional<GlyphFolder> folder = std::nullopt, QWidget* parent = nullptr);

  void ShowMessage(std::string_view text) override;
  void ShowError(std::string_view text) override;
  void Cls() override;
  void Circle(float x, float y, float radius) override;
  // Processes every pending event. The drawing reaches the screen at most once a display
  // frame, and in full before a box comes up.
  bool Yield() override;
  bool IsClosing() const override { return closing_; }
  // The folder of the executable.
  std::filesystem::path ApplicationFolder() const { return appFolder_; }

  QPushButton* Command1() const { return command1_; }
  GView& View() { return view_; }
  // What the window shows, drawing included, button excluded.
  const Surface& DrawingSurface() const { return surface_; }
  // Brings everything drawn to the screen now instead of at the end of the frame.
  void ShowDrawing() { pacer_.RepaintNow(); }
  // The least time between two repaints of the drawing.
  std::chrono::milliseconds FrameInterval() const { return pacer_.FrameInterval(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // Keeps the backing image as large as the window, at the screen's pixel ratio.
  void FitSurface();
  // Shows `box` modal for the whole application, clear of the window, and waits for it.
  void ShowBox(QMessageBox& box);

  std::filesystem::path appFolder_;
  Surface surface_;
  PacedRepaint pacer_{*this};
  QPushButton* command1_;
  GView view_;
  bool closing_ = false;
};

}  // namespace glyphdot
