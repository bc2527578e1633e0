#include "platform/documents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fast_float/fast_float.h>
#include <nlohmann/json.hpp>

#include "platform/trace.h"

namespace drift {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C locale's white space, spelled out so that no locale can change what a file means.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A name inside the documents directory, never a path that could leave it.
bool isPlainName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string::npos &&
           file.find('\0') == std::string::npos;
}

int closeKeepingErrno(int fd) {
    const int saved = errno;
    const int result = ::close(fd);
    errno = saved;
    return result;
}

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a directory; the new content is
// in place by then all the same, so this is best effort.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<double> leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Hex is not a decimal number, even though it begins with the digit 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) return std::nullopt;

    const std::size_t start = i;
    std::size_t digits = 0;
    // Decimal exponent of the first significant digit, before the written exponent: tells an
    // overflow from an underflow when the value is out of range.
    long long magnitude = 0;
    bool seenSignificant = false;
    while (i < text.size() && isDigit(text[i])) {
        if (text[i] != '0') seenSignificant = true;
        if (seenSignificant) ++magnitude;
        ++digits;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            if (!seenSignificant) {
                if (text[i] != '0') seenSignificant = true;
                else --magnitude;
            }
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return std::nullopt;

    // The exponent counts only when digits follow it: "5e" and "5e+" read as 5.
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                if (exponent < 1000000000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
    }

    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    // fast_float rounds correctly on every target, so a file reads as the same value whatever C
    // library the game was built with. Depending on its version it reports a value out of range
    // or gives the infinity or zero it rounds to; both mean the same here.
    const auto [end, error] = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value))) {
        if (magnitude + exponent > 0) return std::nullopt;  // too large: would be infinity
        value = 0;
    } else if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

Documents::Documents(std::string dir, Trace* trace) : dir_(std::move(dir)), trace_(trace) {}

std::string Documents::temporaryName(const std::string& file) {
    return "." + file + ".tmp";
}

std::optional<std::string> Documents::readText(const std::string& file) const {
    if (dir_.empty() || !isPlainName(file)) return std::nullopt;
    const std::string path = (std::filesystem::path(dir_) / file).string();
    // Non-blocking so that a FIFO or device put in place of a file cannot hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    while (text.size() < maxReadBytes) {
        const std::size_t want = std::min(sizeof buffer, maxReadBytes - text.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

std::optional<double> Documents::readNumber(const std::string& file) const {
    const std::optional<std::string> text = readText(file);
    if (!text) return std::nullopt;
    return leadingNumber(*text);
}

bool Documents::replace(const std::string& file, const std::string& text) {
    const bool ok = writeAtomically(file, text);
    if (trace_) {
        nlohmann::json fields = {{"file", file}, {"text", text}};
        if (!ok) fields["ok"] = false;
        trace_->emit("write", std::move(fields));
    }
    return ok;
}

bool Documents::writeAtomically(const std::string& file, const std::string& text) const {
    if (dir_.empty() || !isPlainName(file)) return false;
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    if (error) return false;

    const std::string target = (std::filesystem::path(dir_) / file).string();
    const std::string temporary = (std::filesystem::path(dir_) / temporaryName(file)).string();
    // A temporary file left by a crash is removed first; O_EXCL and O_NOFOLLOW then make sure we
    // write a file of our own, never through a link that something else put there.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return false;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;

    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    if (closeKeepingErrno(fd) != 0 || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(dir_);
    return true;
}

}  // namespace drift
