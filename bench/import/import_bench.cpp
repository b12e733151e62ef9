// Import benchmark: `glyphdot --import`'s plan of a font (read, rendered, placed, every
// glyph file's text made; nothing written) against a yardstick in the same run that only
// opens the same font with FreeType, picks the same character map and size or strike, and
// renders the characters 0 to 127 with the same FT_LOAD_RENDER | FT_LOAD_TARGET_MONO. One
// font of each kind: TrueType, PCF, BDF (written here from the PCF), Type 1 and CFF; a kind
// whose font is missing is skipped with a note. A Hershey font has no such yardstick: its
// import is timed against reading its file alone, a figure to keep, not a target.
// Usage: import_bench [timed rounds, 15 unless given]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "fontimport/font_file.h"
#include "fontimport/font_import.h"
#include "fontimport/import_options.h"
#include "testkit/temp_folder.h"

namespace glyphdot::bench {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

struct Library {
  Library() {
    if (FT_Init_FreeType(&library) != 0) Fail("FreeType does not start");
  }
  ~Library() { FT_Done_FreeType(library); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  FT_Library library = nullptr;
};

struct Face {
  Face(FT_Library library, const fs::path& path) {
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Fail(path.string() + ": FreeType cannot open it");
  }
  ~Face() { FT_Done_Face(face); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  FT_Face face = nullptr;
};

// The map the import takes where it has one: Unicode, else Latin-1, else the font's one map.
void SelectMap(FT_Face face) {
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return;
  if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_LATIN_1) == 0) return;
  if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
}

// The yardstick: the same font, map and size or strike, the characters 0 to 127 rendered.
// Returns the set bytes seen, so that nothing is left out as unused.
unsigned Render(FT_Library library, const fs::path& path) {
  const Face face(library, path);
  SelectMap(face.face);
  if (FT_IS_SCALABLE(face.face)) {
    FT_Set_Pixel_Sizes(face.face, 0, fontimport::kDefaultSize);
  } else {
    FT_Select_Size(face.face, 0);
  }
  unsigned seen = 0;
  for (FT_ULong code = 0; code < 128; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face.face, code);
    if (index == 0) continue;
    if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) Fail("a glyph failed");
    const FT_Bitmap& bitmap = face.face->glyph->bitmap;
    if (bitmap.rows > 0 && bitmap.buffer != nullptr) seen += bitmap.buffer[0];
  }
  return seen;
}

std::size_t Plan(const fs::path& path) {
  const fontimport::ImportPlan plan = fontimport::PlanImport(path, {});
  std::size_t bytes = 0;
  for (const auto& file : plan.files) bytes += file.text.size();
  return bytes;
}

// A BDF font with the glyphs 0 to 127 of the bitmap font `pcf`, each as FreeType loads it: a
// BDF made from a PCF, as a converter would make it, for want of one on the system.
void WriteBdf(FT_Library library, const fs::path& pcf, const fs::path& bdf) {
  const Face face(library, pcf);
  SelectMap(face.face);
  FT_Select_Size(face.face, 0);
  const int height = face.face->available_sizes[0].height;
  std::string glyphs;
  int count = 0, ascent = 0, descent = 0;
  for (FT_ULong code = 0; code < 128; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face.face, code);
    if (index == 0 || FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    const int rows = static_cast<int>(b.rows), width = static_cast<int>(b.width);
    ascent = std::max(ascent, slot->bitmap_top);
    descent = std::max(descent, rows - slot->bitmap_top);
    const long advance = slot->advance.x / 64;
    glyphs += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
              "\nSWIDTH " + std::to_string(advance * 1000 / height) + " 0\nDWIDTH " +
              std::to_string(advance) + " 0\nBBX " + std::to_string(width) + " " +
              std::to_string(rows) + " " + std::to_string(slot->bitmap_left) + " " +
              std::to_string(slot->bitmap_top - rows) + "\nBITMAP\n";
    const int bytesPerRow = (width + 7) / 8;
    for (int row = 0; row < rows; ++row) {
      for (int i = 0; i < std::max(bytesPerRow, 1); ++i) {
        char hex[3];
        const unsigned byte = i < bytesPerRow ? b.buffer[row * b.pitch + i] : 0;
        std::snprintf(hex, sizeof hex, "%02X", byte);
        glyphs += hex;
      }
      glyphs += "\n";
    }
    glyphs += "ENDCHAR\n";
    ++count;
  }
  std::ofstream out(bdf, std::ios::binary);
  out << "STARTFONT 2.1\nFONT -bench-Fixed-Medium-R-Normal--" << height << "-" << height * 10
      << "-75-75-C-60-ISO10646-1\nSIZE " << height << " 75 75\nFONTBOUNDINGBOX " << height << " "
      << ascent + descent << " 0 " << -descent << "\nSTARTPROPERTIES 4\nFONT_ASCENT " << ascent
      << "\nFONT_DESCENT " << descent << "\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
      << "ENDPROPERTIES\nCHARS " << count << "\n"
      << glyphs << "ENDFONT\n";
  if (!out.flush()) Fail(bdf.string() + ": cannot be written");
}

struct Kind {
  const char* name;
  fs::path font;
  const char* package;
};

int Run(int rounds) {
  const Library freetype;
  const testkit::TempFolder scratch;
  const fs::path pcf = "/usr/share/fonts/X11/misc/6x13.pcf.gz";
  std::vector<Kind> kinds = {
      {"TrueType", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
      {"PCF", pcf, "xfonts-base"},
      {"BDF", scratch / "6x13.bdf", "xfonts-base (made from its 6x13.pcf.gz)"},
      {"Type 1", "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", "fonts-urw-base35"},
      {"CFF", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "fonts-urw-base35"}};
  if (fs::exists(pcf)) WriteBdf(freetype.library, pcf, scratch / "6x13.bdf");

  double worst = 0;
  std::string worstKind;
  unsigned sink = 0;
  for (const Kind& kind : kinds) {
    if (!fs::exists(kind.font)) {
      std::printf("%-8s skipped: %s is missing (%s)\n", kind.name, kind.font.c_str(), kind.package);
      continue;
    }
    Timings import, render;
    sink += Render(freetype.library, kind.font) + static_cast<unsigned>(Plan(kind.font));  // warm
    for (int round = 0; round < rounds; ++round) {
      render.Time([&] { sink += Render(freetype.library, kind.font); });
      import.Time([&] { sink += static_cast<unsigned>(Plan(kind.font)); });
    }
    const double ratio = import.Best() / render.Best();
    std::printf("%-8s %s: import %.3f ms, render %.3f ms (best of %d), import/render ratio: %.2f\n",
                kind.name, kind.font.filename().c_str(), import.Best() * 1e3, render.Best() * 1e3,
                rounds, ratio);
    if (ratio > worst) {
      worst = ratio;
      worstKind = kind.name;
    }
  }

  const fs::path hershey = "/usr/share/hershey-fonts/rowmans.jhf";
  if (fs::exists(hershey)) {
    Timings import, read;
    for (int round = 0; round < rounds; ++round) {
      read.Time([&] { sink += static_cast<unsigned>(fontimport::ReadFontFile(hershey, 1 << 20, "a font").size()); });
      import.Time([&] { sink += static_cast<unsigned>(Plan(hershey)); });
    }
    std::printf("Hershey  %s: import %.3f ms, read %.3f ms, import/read: %.1f (a figure, no target)\n",
                hershey.filename().c_str(), import.Best() * 1e3, read.Best() * 1e3,
                import.Best() / read.Best());
  } else {
    std::printf("Hershey  skipped: %s is missing (hershey-fonts-data)\n", hershey.c_str());
  }
  if (worstKind.empty()) Fail("no font of any kind to measure");
  std::printf("(checksum %u)\n", sink);
  std::printf("import/render ratio: %.2f (the worst, %s)\n", worst, worstKind.c_str());
  return 0;
}

}  // namespace
}  // namespace glyphdot::bench

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  try {
    return glyphdot::bench::Run(rounds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "import_bench: %s\n", error.what());
    return 1;
  }
}
