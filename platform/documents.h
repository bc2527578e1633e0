#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drift {

class Trace;

/// The decimal number that text begins with: leading white space skipped, an optional sign,
/// digits with an optional fraction, and an optional exponent ("12", " -3.5e2", "7abc" -> 7).
/// Nothing for text that does not begin with such a number, for hex, "inf" and "nan", and for a
/// value too large for a double; a value too small for one reads as 0.
std::optional<double> leadingNumber(std::string_view text);

/// The per-user documents directory: small text files read whole and replaced atomically.
/// File names are the game's own constants, never taken from outside input.
class Documents {
public:
    /// Reads stop after this many bytes: the game only ever writes a few bytes to a file.
    static constexpr std::size_t maxReadBytes = 1024 * 1024;

    /// dir is created (with its parents) on first write if it does not exist; an empty dir means
    /// there is no documents directory (reads give nothing, writes fail). trace may be null.
    Documents(std::string dir, Trace* trace);

    /// The file's whole content (at most maxReadBytes of it), or nothing when it is missing,
    /// unreadable or not a regular file.
    std::optional<std::string> readText(const std::string& file) const;
    /// The decimal number the file's content begins with (leading blanks skipped), or nothing when
    /// the file is missing or does not begin with a finite number. See leadingNumber.
    std::optional<double> readNumber(const std::string& file) const;
    /// Replaces the file's whole content: writes a temporary file in the same directory, syncs it,
    /// renames it over the old one and syncs the directory, so a crash leaves the old or the new
    /// content, never a torn file. Returns false (and changes nothing) when it cannot write.
    /// Every attempt is traced as a "write" event; a failed one carries "ok": false.
    bool replace(const std::string& file, const std::string& text);

    /// The name of the temporary file that replace writes before renaming it over file. A copy
    /// left behind by a crash is never read and is overwritten by the next replace of file.
    static std::string temporaryName(const std::string& file);

    const std::string& dir() const { return dir_; }

private:
    bool writeAtomically(const std::string& file, const std::string& text) const;

    std::string dir_;
    Trace* trace_;
};

}  // namespace drift
