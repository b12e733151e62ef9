// A Form that records every request GView makes instead of showing anything, and
// dismisses each message at once. Hooks let a test act inside a message or a yield,
// as a user would: press the button again, close the window.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/form.h"

namespace glyphdot::testing {

class RecordingForm : public Form {
public:
  explicit RecordingForm(std::filesystem::path appFolder) : appFolder_(std::move(appFolder)) {}

  void ShowMessage(std::string_view text) override {
    requests.push_back("message " + std::string(text));
    if (onMessage) onMessage();
  }
  void ShowError(std::string_view text) override { requests.push_back("error " + std::string(text)); }
  void Cls() override { requests.push_back("cls"); }
  void Circle(float x, float y, float radius) override {
    char text[96];
    std::snprintf(text, sizeof text, "circle %g %g %g", x, y, radius);
    requests.push_back(text);
  }
  void Yield() override {
    requests.push_back("yield");
    if (onYield) onYield();
  }
  bool IsClosing() const override { return closing; }
  std::filesystem::path ApplicationFolder() const override { return appFolder_; }

  std::vector<std::string> requests;
  std::function<void()> onMessage;
  std::function<void()> onYield;
  bool closing = false;

private:
  std::filesystem::path appFolder_;
};

}  // namespace glyphdot::testing
