// An editor window on a scratch folder of glyph files, as the editor's window tests open it.
#pragma once

#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/editor/editor_window.h"
#include "testkit/temp_folder.h"

namespace glyphdot::testkit {

struct ScratchEditor {
  TempFolder scratch;
  std::filesystem::path folder = scratch / "GLYFS";
  std::unique_ptr<EditorWindow> window;

  // The folder with `files`, glyph number to bytes.
  explicit ScratchEditor(const std::map<int, std::string>& files = {}) {
    std::filesystem::create_directory(folder);
    for (const auto& [k, bytes] : files) WriteFile(folder / std::to_string(k), bytes);
  }
  // The editor on the folder, shown and active; the window goes with whatever edits it has
  // unsaved, as it does after "Discard".
  EditorWindow& Open(std::optional<int> glyph = std::nullopt, const std::filesystem::path& appFolder = {}) {
    window = std::make_unique<EditorWindow>(GlyphFolder::AsGiven(folder), glyph, appFolder);
    window->show();
    QTest::qVerify(QTest::qWaitForWindowActive(window.get()), "qWaitForWindowActive", "", __FILE__, __LINE__);
    return *window;
  }
  std::filesystem::path Glyph(int k) const { return folder / std::to_string(k); }
};

}  // namespace glyphdot::testkit
