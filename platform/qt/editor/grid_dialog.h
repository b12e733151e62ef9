// View > Grid...: the pitch of the editor's grid, 1 to 50 units, and whether clicks, drags
// and arrows snap to it. It says what the folder's notes give and offers the folder's
// lattice. The choice is remembered for the folder in the program's settings, keyed by the
// folder's path with its links resolved (GridSettingsKey), and never written into a glyph
// file. Its widgets are "pitch", "snap" and "useLattice".
#pragma once

#include <QDialog>

#include <filesystem>
#include <optional>

#include "glyphedit/pitch_grid.h"

class QCheckBox;
class QSpinBox;

namespace glyphdot {

class GridDialog : public QDialog {
  Q_OBJECT

public:
  // `grid` is the grid now; `noted` the pitch the folder's notes give; `lattice` the folder's.
  GridDialog(const PitchGrid& grid, std::optional<int> noted, int lattice, QWidget* parent = nullptr);
  // The grid chosen: the one given, at the pitch and snapping set.
  PitchGrid Chosen() const;

private:
  PitchGrid grid_;
  QSpinBox* pitch_ = nullptr;
  QCheckBox* snap_ = nullptr;
};

// `start` with the pitch and snapping remembered for `folder`, where the settings hold a
// pitch on offer. Reading creates nothing.
PitchGrid RememberedGrid(const std::filesystem::path& folder, PitchGrid start);
// Remembers `grid`'s pitch and snapping for `folder`.
void RememberGrid(const std::filesystem::path& folder, const PitchGrid& grid);
// Whether the settings hold a grid chosen for `folder`. Reading creates nothing.
bool GridRemembered(const std::filesystem::path& folder);

}  // namespace glyphdot
