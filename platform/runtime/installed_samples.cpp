#include "platform/runtime/installed_samples.h"

#include <system_error>

// Given by the build from the install rules: the sample folder relative to the executable's.
#ifndef GLYPHDOT_SAMPLES_FROM_BINDIR
#error "GLYPHDOT_SAMPLES_FROM_BINDIR must name the installed samples relative to the bin folder"
#endif

namespace glyphdot {

std::filesystem::path InstalledSamplesFolder(const std::filesystem::path& appFolder) {
  // Lexically, so that ".." leaves the folder named, not the target of a link to it.
  return (appFolder / std::filesystem::path(GLYPHDOT_SAMPLES_FROM_BINDIR)).lexically_normal();
}

std::optional<std::filesystem::path> FindInstalledSamples(const std::filesystem::path& appFolder) {
  std::filesystem::path folder = InstalledSamplesFolder(appFolder);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

bool IsInstalledSamples(const std::filesystem::path& folder, const std::filesystem::path& appFolder) {
  const std::optional<std::filesystem::path> samples = FindInstalledSamples(appFolder);
  std::error_code error;
  return samples && std::filesystem::equivalent(folder, *samples, error);
}

}  // namespace glyphdot
