/*
 * Keeps the fixed list of the game's image and sound names and checks on disk which names have no
 * regular file behind them. The one-argument check hands that list to the two-argument one, which
 * does the looking up. Start-up runs the first for the whole list, then the second for each level
 * kind's image, and fails on a name that comes back.
 */
#include "app/asset_manifest.h"

#include <sys/stat.h>

namespace drift {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& assetManifest() {
    // Grouped by the screens that use them, several names a line.
    // clang-format off
    static const std::vector<std::string> files = {
        // menu
        "background2.png", "playNowButton.png", "playNow2Button.png", "blindButton.png", "blind2Button.png",
        "statsButton.png", "stats2Button.png", "howToButton.png", "howTo2Button.png", "aboutButton.png",
        "about2Button.png", "soundOn.png", "soundOff.png",
        // level
        "levelBackground.png", "levelBackground2.png", "spikeWall.png", "spikeWall2.png", "greenBlock.png",
        "blueWall.png", "blueCircle.png", "blueTriangle.png", "cheaterBlock.png", "finishLine.png",
        // fail and celebration
        "fail.png", "playAgainButton.png", "playAgainButton2.png", "mainMenuButton.png", "mainMenuButton2.png",
        "hundredWhite.png", "hundredBlue.png", "hundredGreen.png", "hundredRed.png", "hundredYellow.png",
        // statistics, practice and about
        "normalModeBackground.png", "blindModeBackground.png", "mainStat.png", "mainStat2.png",
        "blindStatsButton.png", "blindStatsButton2.png", "normalStatsButton.png", "normalStatsButton2.png",
        "aboutApp.png",
        // our own adverts
        "adBanner.png", "adInterstitial.png",
        // sounds
        "Audio/jump.mp3", "Audio/move.ogg", "Audio/explosion.wav", "Audio/finishLine.wav",
        "Audio/backgroundMusic.mp3", "Audio/backgroundMusic.wav", "Audio/clapping.mp3",
    };
    // clang-format on
    return files;
}

std::vector<std::string> missingAssets(const std::string& assetDir) {
    return missingAssets(assetDir, assetManifest());
}

std::vector<std::string> missingAssets(const std::string& assetDir, const std::vector<std::string>& files) {
    std::vector<std::string> missing;
    for (const std::string& file : files) {
        struct stat info {};
        // The empty test must come first, since front() on an empty string is undefined. With
        // assetDir "/g/assets", "Audio/jump.mp3" becomes "/g/assets/Audio/jump.mp3", while
        // "/tmp/a.png" stays as it is. An empty name becomes the folder itself and so counts as
        // missing.
        const std::string path = !file.empty() && file.front() == '/' ? file : assetDir + "/" + file;
        // stat follows symbolic links, so a link to a regular file passes and a dangling one is
        // missing. The name goes in as given, without the folder, because callers put assetDir in
        // front for their messages.
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) missing.push_back(file);
    }
    return missing;
}

}  // namespace drift
