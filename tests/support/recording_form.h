// The program's window-less form, with every request GView makes written down in order.
// Its hooks let a test act inside a message or a yield, as a user would: press the
// button again, close the window.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/headless_form.h"

namespace glyphdot::testkit {

class RecordingForm : public HeadlessForm, public Canvas {
public:
  // The whole form, drawing on this recorder.
  Form AsForm() { return With(*this); }

  void ShowMessage(std::string_view text) override {
    requests.push_back("message " + std::string(text));
    HeadlessForm::ShowMessage(text);
  }
  void ShowError(std::string_view text) override {
    requests.push_back("error " + std::string(text));
    HeadlessForm::ShowError(text);
  }
  void Cls() override {
    requests.push_back("cls");
  }
  void Circle(float x, float y, float radius) override {
    char text[96];
    std::snprintf(text, sizeof text, "circle %g %g %g", x, y, radius);
    requests.push_back(text);
  }
  bool Yield() override {
    requests.push_back("yield");
    return HeadlessForm::Yield();
  }

  std::vector<std::string> requests;
};

}  // namespace glyphdot::testkit
