// Writes the sample glyph files "32" to "126" into the folder named on the command line.
#include <exception>
#include <iostream>

#include "samples/sample_glyphs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_glyphs FOLDER\n";
    return 2;
  }
  try {
    glyphdot::WriteSampleGlyphs(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "make_sample_glyphs: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
