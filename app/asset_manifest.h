#pragma once
#include <string>
#include <vector>

namespace drift {

/// Every image and sound file the game loads, by the names the game uses.
const std::vector<std::string>& assetManifest();

/// The manifest's files that are missing under assetDir, in manifest order.
std::vector<std::string> missingAssets(const std::string& assetDir);
/// The given files that are missing under assetDir (or are no regular files), in the given order;
/// a full path is looked up as it is.
std::vector<std::string> missingAssets(const std::string& assetDir, const std::vector<std::string>& files);

}  // namespace drift
