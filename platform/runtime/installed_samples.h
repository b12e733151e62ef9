// Where an installed glyphdot finds its sample glyph folder: share/glyphdot/samples/GLYFS
// beside the bin/ folder that holds the executable, wherever the whole was installed.
#pragma once

#include <filesystem>
#include <optional>

namespace glyphdot {

// The installed sample folder for an executable in `appFolder`: for /usr/bin,
// /usr/share/glyphdot/samples/GLYFS. Made from the path alone; it may not exist.
std::filesystem::path InstalledSamplesFolder(const std::filesystem::path& appFolder);

// InstalledSamplesFolder(appFolder) when it is a folder (through symbolic links); none when it
// is missing or something else, as in the build tree.
std::optional<std::filesystem::path> FindInstalledSamples(const std::filesystem::path& appFolder);

// Whether `folder` is the installed sample folder of an executable in `appFolder`, by
// whatever name (a link, "..", another spelling): a folder the editor never writes into.
bool IsInstalledSamples(const std::filesystem::path& folder, const std::filesystem::path& appFolder);

}  // namespace glyphdot
