/*
 * Makes a uniquely named scratch folder, deletes it with the object that holds it, and writes,
 * reads and lists files for tests. Setup steps throw when they fail, so a test does not run on
 * half-made input, while cleanup ignores errors.
 */
#include "testkit/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/runtime/path_text.h"

namespace glyphdot::testkit {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // Shared by all objects in the process, so two made on the same clock tick still get different
  // names.
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = fs::temp_directory_path() /
                           ("glyphdot-test-" + std::to_string(stamp) + "-" +
                            std::to_string(counter++));
    // False means a folder of that name is already there, perhaps another process's; the next
    // attempt then takes a new counter value. Other failures throw.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Tests may leave folders read-only; give the owner write access back before removing.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // A folder gets its permissions back before increment steps into it, so its entries can be
    // listed. Increment then overwrites ec, so one failed change does not end the walk.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  // Opened by the path's own name, wide on Windows, never through a narrow string.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also shows here, since writing to a stream that did not open leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + PathText(path));
}

void WriteGlyph(const fs::path& appFolder, int number, std::string_view bytes) {
  fs::create_directories(appFolder / "GLYFS");
  WriteFile(appFolder / "GLYFS" / std::to_string(number), bytes);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> Listing(const fs::path& folder) {
  std::vector<fs::path> paths;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    paths.push_back(it->path());
  }
  // Directory order is unspecified; sorting lets two listings be compared directly.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  // Unlike Listing, this throws when the folder cannot be walked.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path()] = entry.is_regular_file() ? ReadFile(entry.path()) : std::string();
  }
  return files;
}

}  // namespace glyphdot::testkit
