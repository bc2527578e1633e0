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

DataFolderMove moveDoubledDataFolder(const std::string& dataDir, const std::function<void()>& afterStep) {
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
    if (!fs::exists(marker, ec)) {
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
        fs::rename(old / name, target, ec);
        if (ec) {
            // The marker stays, so the next start tries again.
            result.error = "cannot move " + (old / name).string() + " to " + target.string() + ": " + ec.message();
            return result;
        }
        syncDirectory(dir);
        syncDirectory(old);
        result.moved.push_back(name);
        step();
    }
    if (fs::remove(old, ec)) {  // only when empty: an entry kept above stays with its folder
        syncDirectory(dir);
        step();
    }
    fs::remove(marker, ec);
    syncDirectory(dir);
    return result;
}

}  // namespace drift
