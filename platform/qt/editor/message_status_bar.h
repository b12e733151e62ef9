// A status bar that shows every message whole. A message that fits beside the fields on the
// right (the cursor, the count, the zoom) is shown there; a longer one hides the fields
// while it shows, and one longer than the whole bar wraps onto as many lines as it needs,
// the bar growing for it; a field that grows while a message shows (the cursor's place, the
// selection) is given the same look. The message is the bar's tooltip too.
#pragma once

#include <QStatusBar>

#include <vector>

namespace glyphdot {

class MessageStatusBar : public QStatusBar {
  Q_OBJECT

public:
  explicit MessageStatusBar(QWidget* parent = nullptr);

  // Adds a field on the right, as addPermanentWidget does, that gives way to long messages.
  void AddField(QWidget* field);
  // Whether the message now shown needed more than its line beside the fields.
  bool FieldsGaveWay() const { return !hidden_.empty(); }
  bool Wrapped() const { return wrapped_; }

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Arrange();
  // The room a message has: beside the fields, or the whole bar.
  int MessageWidth(bool besideFields) const;

  std::vector<QWidget*> fields_;
  std::vector<QWidget*> hidden_;  // the fields hidden while the message shows
  bool wrapped_ = false;
  bool arranging_ = false;
};

}  // namespace glyphdot
