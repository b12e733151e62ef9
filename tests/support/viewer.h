// A GView with nothing on screen: a scratch application folder, a window that records what
// it is asked, and the view on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/recording_form.h"
#include "testkit/temp_folder.h"
#include "viewer/gview.h"

namespace glyphdot::testkit {

struct Viewer {
  TempFolder app;
  RecordingForm form;
  GView view{form.AsForm(), GlyphFolder::BesideExecutable(app.Path())};

  std::filesystem::path Folder() const { return app / "GLYFS"; }
  std::filesystem::path Glyph(int number) const { return Folder() / std::to_string(number); }
  // Writes glyph file `number`, making the folder GLYFS if need be.
  void Write(int number, std::string_view bytes) { WriteGlyph(app.Path(), number, bytes); }
  const std::vector<Int16>& Entry(int number) const {
    return view.Glyphs[static_cast<std::size_t>(number)].Coords;
  }
};

}  // namespace glyphdot::testkit
