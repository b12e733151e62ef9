// The window's part without a window: every box is dismissed at once and nothing is drawn.
// The check runs the loader on it; hooks let a caller see or act on each request (the
// sheet draws the circles, tests press the button again inside a yield).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

#include "viewer/form.h"

namespace glyphdot {

class HeadlessForm : public Form {
public:
  explicit HeadlessForm(std::filesystem::path appFolder = {}) : appFolder_(std::move(appFolder)) {}

  void ShowMessage(std::string_view text) override {
    if (onMessage) onMessage(text);
  }
  void ShowError(std::string_view text) override {
    if (onError) onError(text);
  }
  void Cls() override {
    if (onCls) onCls();
  }
  void Circle(float x, float y, float radius) override {
    if (onCircle) onCircle(x, y, radius);
  }
  void Yield() override {
    if (onYield) onYield();
  }
  bool IsClosing() const override { return closing; }
  std::filesystem::path ApplicationFolder() const override { return appFolder_; }

  std::function<void(std::string_view)> onMessage;
  std::function<void(std::string_view)> onError;
  std::function<void()> onCls;
  std::function<void(float x, float y, float radius)> onCircle;
  std::function<void()> onYield;
  bool closing = false;  // set it to stop a load, as closing the window would

private:
  std::filesystem::path appFolder_;
};

}  // namespace glyphdot
