// The viewer window shown over a scratch application folder, for the window tests.
#pragma once

#include <QtTest>

#include "platform/qt/window/glyph_window.h"
#include "testkit/temp_folder.h"

namespace glyphdot::testkit {

struct ShownWindow {
  TempFolder app;
  GlyphWindow window{app.Path()};

  ShownWindow() {
    window.show();
    // A failure here is noted and the test goes on; its own checks then fail too.
    QTest::qVerify(QTest::qWaitForWindowExposed(&window), "qWaitForWindowExposed", "", __FILE__,
                   __LINE__);
  }
  QImage Screen() { return window.grab().toImage(); }
};

}  // namespace glyphdot::testkit
