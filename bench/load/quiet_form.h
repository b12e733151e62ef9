// A Form that shows and draws nothing: it counts what the loader asks and dismisses each
// message at once, so a timed load measures the loader alone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "viewer/form.h"

namespace glyphdot::bench {

class QuietForm : public Form {
public:
  explicit QuietForm(std::filesystem::path appFolder) : appFolder_(std::move(appFolder)) {}

  void ShowMessage(std::string_view) override { ++messages; }
  void ShowError(std::string_view text) override { error = text; }
  void Cls() override {}
  void Circle(float, float, float) override { ++circles; }
  void Yield() override {}
  bool IsClosing() const override { return false; }
  std::filesystem::path ApplicationFolder() const override { return appFolder_; }

  long messages = 0;
  long circles = 0;
  std::string error;

private:
  std::filesystem::path appFolder_;
};

}  // namespace glyphdot::bench
