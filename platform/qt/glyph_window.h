// The program's window on Qt Widgets: the button Command1, the drawing surface, the
// message boxes and event processing that GView asks of its Form.
#pragma once

#include <QWidget>

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/qt/surface.h"
#include "viewer/form.h"
#include "viewer/gview.h"

class QPushButton;

namespace glyphdot {

// The application's title, the caption of every message box.
inline constexpr char kApplicationTitle[] = "glyphdot";

class GlyphWindow : public QWidget, public Form {
  Q_OBJECT

public:
  // Loads `folder`, or without one the glyph folder GLYFS in `appFolder`.
  explicit GlyphWindow(std::filesystem::path appFolder,
                       std::optional<GlyphFolder> folder = std::nullopt, QWidget* parent = nullptr);

  void ShowMessage(std::string_view text) override;
  void ShowError(std::string_view text) override;
  void Cls() override;
  void Circle(float x, float y, float radius) override;
  void Yield() override;
  bool IsClosing() const override { return closing_; }
  std::filesystem::path ApplicationFolder() const override { return appFolder_; }

  QPushButton* Command1() const { return command1_; }
  GView& View() { return view_; }
  // What the window shows, drawing included, button excluded.
  const Surface& DrawingSurface() const { return surface_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // Keeps the backing image as large as the window, at the screen's pixel ratio.
  void FitSurface();

  std::filesystem::path appFolder_;
  Surface surface_;
  QPushButton* command1_;
  GView view_;
  bool closing_ = false;
};

}  // namespace glyphdot
