/*
 * Builds a small modal form for a grid's pitch and snapping, and keeps that pair per folder in the
 * settings. The dialog itself stores nothing: the widgets hold the edits, Chosen reads them back,
 * and the caller passes the result to RememberGrid. The free functions share one key scheme, a
 * group per folder with "pitch" and "snap" under it, so a change to either name must be made in
 * reading and writing alike.
 */
#include "platform/qt/editor/grid_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/editor/program_settings.h"

namespace glyphdot {
namespace {

// The settings' group of `folder`'s grid: "editor/grid/%2Fhome%2Fme%2FGLYFS".
QString GridGroup(const std::filesystem::path& folder) {
  // QSettings treats "/" as a group separator, so the encoded slashes keep a whole path as one
  // level.
  return QStringLiteral("editor/grid/") + QString::fromStdString(GridSettingsKey(folder));
}

}  // namespace

GridDialog::GridDialog(const PitchGrid& grid, std::optional<int> noted, int lattice, QWidget* parent)
    : QDialog(parent), grid_(grid) {
  setObjectName(QStringLiteral("gridDialog"));
  setWindowTitle(tr("Grid"));

  pitch_ = new QSpinBox;
  pitch_->setObjectName(QStringLiteral("pitch"));
  // The range goes in before the value, since a spin box clamps what it is given to the range it
  // has at that moment.
  pitch_->setRange(kLeastGridPitch, kLargestGridPitch);
  pitch_->setSuffix(tr(" units"));
  pitch_->setValue(grid.pitch);
  snap_ = new QCheckBox(tr("&Snap clicks, drags and arrows to the grid"));
  snap_->setObjectName(QStringLiteral("snap"));
  snap_->setChecked(grid.snap);

  auto* useLattice = new QPushButton(tr("&Use %1").arg(lattice));
  useLattice->setObjectName(QStringLiteral("useLattice"));
  // With pitches of 1 to 50, a lattice of 12 is offered, while 1 (no real lattice) and 60 (which
  // the spin box would clamp to 50) are not.
  const bool offered = lattice > kLeastGridPitch && lattice <= kLargestGridPitch;
  useLattice->setEnabled(offered);
  connect(useLattice, &QPushButton::clicked, pitch_, [this, lattice] { pitch_->setValue(lattice); });

  auto* pitchRow = new QHBoxLayout;
  pitchRow->addWidget(pitch_, 1);
  pitchRow->addWidget(useLattice);
  auto* form = new QFormLayout;
  auto* pitchLabel = new QLabel(tr("&Pitch:"));
  pitchLabel->setBuddy(pitch_);
  form->addRow(pitchLabel, pitchRow);
  form->addRow(QString(), snap_);

  QString about = noted ? tr("The folder's notes give a pitch of %1 units.").arg(*noted)
                        : tr("The folder's notes give no pitch.");
  about += QStringLiteral(" ");
  if (lattice > 1) {
    about += tr("Its points lie on a lattice of %1 units.").arg(lattice);
    if (!offered) about += QStringLiteral(" ") + tr("That is more than the grid takes.");
  } else {
    about += tr("Its points lie on no lattice coarser than a unit.");
  }
  auto* words = new QLabel(about + QStringLiteral("\n") +
                           tr("The grid is remembered for this folder; no glyph file is written for it."));
  words->setObjectName(QStringLiteral("gridAbout"));
  words->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The widgets were made without a parent; this layout hands them to the dialog, which then
  // deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(words);
  layout->addLayout(form);
  layout->addWidget(buttons);
  pitch_->setFocus();
}

PitchGrid GridDialog::Chosen() const {
  // Starting from the grid given carries over whatever the form doesn't edit.
  PitchGrid chosen = grid_;
  chosen.pitch = pitch_->value();
  chosen.snap = snap_->isChecked();
  return chosen;
}

PitchGrid RememberedGrid(const std::filesystem::path& folder, PitchGrid start) {
  const std::unique_ptr<QSettings> settings = ProgramSettings();
  const QString group = GridGroup(folder);
  bool ok = false;
  const int pitch = settings->value(group + QStringLiteral("/pitch")).toInt(&ok);
  // A missing or non-numeric pitch clears `ok`. Then, as with a stored 0 or 51, `start` comes back
  // whole and the stored snapping is not read.
  if (!ok || pitch < kLeastGridPitch || pitch > kLargestGridPitch) return start;
  start.pitch = pitch;
  // A pitch stored without snapping turns snapping on, whatever `start` had.
  start.snap = settings->value(group + QStringLiteral("/snap"), true).toBool();
  return start;
}

bool GridRemembered(const std::filesystem::path& folder) {
  // The pitch key alone marks a folder as having a grid.
  return ProgramSettings()->contains(GridGroup(folder) + QStringLiteral("/pitch"));
}

void RememberGrid(const std::filesystem::path& folder, const PitchGrid& grid) {
  const std::unique_ptr<QSettings> settings = ProgramSettings();
  const QString group = GridGroup(folder);
  settings->setValue(group + QStringLiteral("/pitch"), grid.pitch);
  settings->setValue(group + QStringLiteral("/snap"), grid.snap);
}

}  // namespace glyphdot
