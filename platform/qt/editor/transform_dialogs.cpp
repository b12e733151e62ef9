// Transform > Scale... and Shift..., of the glyph or of the whole folder: what they ask for
// before the transform is applied.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/editor/editor_window.h"

namespace glyphdot {
namespace {

// Wider than any glyph's drawing area, so that the refusal, not the box, says what is too far.
constexpr int kLargestShift = 4000;

QSpinBox* ShiftBox(const char* name) {
  auto* box = new QSpinBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(-kLargestShift, kLargestShift);
  box->setSuffix(QObject::tr(" units"));
  return box;
}

}  // namespace

void EditorWindow::AskScale(bool wholeFolder) {
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("scaleDialog"));
  dialog.setWindowTitle(wholeFolder ? tr("Scale the Whole Folder") : tr("Scale"));
  dialog.setLabelText(wholeFolder ? tr("Scale every glyph by (about the middle of the folder's points):")
                                  : tr("Scale by (about the middle of the points):"));
  dialog.setInputMode(QInputDialog::DoubleInput);
  dialog.setDoubleDecimals(3);
  dialog.setDoubleRange(0.001, 100);
  dialog.setDoubleValue(2);
  if (dialog.exec() != QDialog::Accepted) return;
  Transform scale;
  scale.kind = TransformKind::Scale;
  scale.factor = dialog.doubleValue();
  if (wholeFolder) {
    TransformFolder(scale, tr("Scale the folder by %1").arg(scale.factor));
  } else {
    TransformPoints(scale, tr("Scale by %1").arg(scale.factor));
  }
}

void EditorWindow::AskShift(bool wholeFolder) {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("shiftDialog"));
  dialog.setWindowTitle(wholeFolder ? tr("Shift the Whole Folder") : tr("Shift"));
  QSpinBox* x = ShiftBox("shiftX");
  QSpinBox* y = ShiftBox("shiftY");
  auto* form = new QFormLayout;
  form->addRow(tr("&Right by:"), x);
  form->addRow(tr("&Down by:"), y);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  // Says what the title says at more length, and makes the box wide enough to show its title.
  if (wholeFolder) layout->addWidget(new QLabel(tr("Shift every glyph of the folder by the same units:")));
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  Transform shift;
  shift.kind = TransformKind::Shift;
  shift.dx = x->value();
  shift.dy = y->value();
  if (wholeFolder) {
    TransformFolder(shift, tr("Shift the folder by (%1, %2)").arg(shift.dx).arg(shift.dy));
  } else {
    TransformPoints(shift, tr("Shift by (%1, %2)").arg(shift.dx).arg(shift.dy));
  }
}

}  // namespace glyphdot
