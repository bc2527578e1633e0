#include "platform/data_folder_migration.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace drift {

namespace {

namespace fs = std::filesystem;

// Makes a rename or a new file in dir last across a power cut.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeMarker(const fs::path& marker) {
    const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    syncDirectory(marker.parent_path());
    return synced;
}

// True when dir holds anything besides the doubled folder and the marker.
bool holdsFilesOfItsOwn(const fs::path& dir, std::error_code& ec) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != doubledFolderName && name != folderMoveMarkerName) return true;
    }
    return false;
}

std::vector<std::string> entriesOf(const fs::path& dir, std::error_code& ec) {
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

DataFolderMove moveDoubledDataFolder(const std::string& dataDir, const std::function<void()>& afterStep,
                                     const std::function<bool(const std::string& name)>& failsToMove) {
    DataFolderMove result;
    if (dataDir.empty()) return result;
    const fs::path dir(dataDir);
    const fs::path old = dir / doubledFolderName;
    const fs::path marker = dir / folderMoveMarkerName;
    auto step = [&afterStep] {
        if (afterStep) afterStep();
    };
    std::error_code ec;

    if (!fs::is_directory(fs::symlink_status(old, ec))) {
        // A move that had moved everything but was stopped before the marker went.
        if (fs::exists(marker, ec)) fs::remove(marker, ec);
        return result;
    }
    // A move under way: what dataDir holds came out of the old folder (the move starts only when
    // dataDir holds nothing of its own, and no run saves there before it ends).
    std::vector<std::string> movedBefore;
    if (fs::exists(marker, ec)) {
        for (const std::string& name : entriesOf(dir, ec))
            if (name != doubledFolderName && name != folderMoveMarkerName) movedBefore.push_back(name);
    } else {
        if (holdsFilesOfItsOwn(dir, ec) || ec) return result;
        if (!writeMarker(marker)) {
            result.error = "cannot write " + marker.string();
            return result;
        }
        step();
    }

    const std::vector<std::string> names = entriesOf(old, ec);
    if (ec) {
        result.error = "cannot read " + old.string() + ": " + ec.message();
        return result;
    }
    for (const std::string& name : names) {
        const fs::path target = dir / name;
        if (fs::exists(fs::symlink_status(target, ec))) {
            result.kept.push_back(name);
            continue;
        }
        if (failsToMove && failsToMove(name)) ec = std::make_error_code(std::errc::cross_device_link);
        else fs::rename(old / name, target, ec);
        if (ec) {
            result.error = "cannot move " + (old / name).string() + " to " + target.string() + ": " + ec.message();
            // Undone, so that the old folder holds every value again and this run can use it.
            std::vector<std::string> back = movedBefore;
            back.insert(back.end(), result.moved.begin(), result.moved.end());
            bool undone = true;
            for (const std::string& entry : back) {
                std::error_code backError;
                if (fs::exists(fs::symlink_status(old / entry, backError))) {
                    undone = false;  // a name in both: neither copy is put over the other
                    continue;
                }
                fs::rename(dir / entry, old / entry, backError);
                if (backError) undone = false;
            }
            syncDirectory(dir);
            syncDirectory(old);
            if (undone && result.kept.empty()) {
                result.moved.clear();
                fs::remove(marker, ec);
                syncDirectory(dir);
                result.useOldFolder = true;
            } else {
                // The marker stays, so the next start goes on from here.
                result.split = true;
            }
            return result;
        }
        syncDirectory(dir);
        syncDirectory(old);
        result.moved.push_back(name);
        step();
    }
    if (!result.kept.empty()) {
        // Two files of one name: which holds the player's value is not known, so both stay, and
        // so does the marker, until one of them is taken away.
        std::string names;
        for (const std::string& name : result.kept) names += (names.empty() ? "" : ", ") + name;
        result.error =
            "cannot finish moving the files of " + old.string() + " up into " + dir.string() + ": both hold " + names;
        result.split = true;
        return result;
    }
    if (fs::remove(old, ec)) {  // only when empty
        syncDirectory(dir);
        step();
    }
    if (ec) {
        result.error = "cannot remove the emptied folder " + old.string() + ": " + ec.message();
        return result;
    }
    fs::remove(marker, ec);
    syncDirectory(dir);
    return result;
}

}  // namespace drift
