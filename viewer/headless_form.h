// The window's boxes and event pass without a window: every box is dismissed at once and the
// event pass has nothing to do. The check runs the loader on it; hooks let a caller act on
// each request (tests press the button again inside a yield, or close the window).
#pragma once

#include <functional>
#include <string_view>

#include "viewer/form.h"

namespace glyphdot {

class HeadlessForm : public Boxes, public EventPass {
public:
  void ShowMessage(std::string_view text) override {
    if (onMessage) onMessage(text);
  }
  void ShowError(std::string_view text) override {
    if (onError) onError(text);
  }
  bool Yield() override {
    if (onYield) onYield();
    return closing;
  }
  bool IsClosing() const override { return closing; }

  // The form a load runs on: these boxes and event pass, drawing on `canvas`.
  Form With(Canvas& canvas) { return {canvas, *this, *this}; }

  std::function<void(std::string_view)> onMessage;
  std::function<void(std::string_view)> onError;
  std::function<void()> onYield;
  bool closing = false;  // set it to stop a load, as closing the window would
};

}  // namespace glyphdot
