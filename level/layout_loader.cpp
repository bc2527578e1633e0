/*
 * Turns the JSON text of a layout into LevelRecords and throws LayoutError at the first problem
 * met. loadLayout calls readLayoutRecords, which fetches the bytes and passes them to
 * parseLayoutRecords; that function scans the nesting, parses, and converts the array elements one
 * by one through readRecord. Each element gets its own RecordReader, which carries the file, index
 * and name that a message needs. Only loadLayout goes on to run checkLayout, so the other two
 * entry points can return records that break the level's rules.
 */
#include "level/layout_loader.h"

#include <climits>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "level/layout_checker.h"
#include "platform/whole_file.h"

namespace drift {

namespace {

using nlohmann::json;

/// Reads the fields of one record, turning every problem into a LayoutError that names the file,
/// the record and the field.
class RecordReader {
public:
    // Path and record are kept as references, so both must outlive the reader; readRecord meets
    // this by holding the reader as a local beside its own parameters.
    RecordReader(const std::string& path, std::size_t index, const json& record)
        : path_(path), index_(index), record_(record) {}

    // Messages quote only a short piece of what the file holds.
    void setName(const std::string& name) { name_ = quotePiece(name); }

    // Being noreturn lets the callers end on it without returning a value. For a missing x in the
    // fourth record the message reads "PATH: record 3 (blueWall4): field 'x' is missing"; the
    // bracketed name is left out until setName has run.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        std::string where = path_ + ": record " + std::to_string(index_);
        if (!name_.empty()) where += " (" + name_ + ")";
        throw LayoutError(where + ": field '" + field + "' " + problem);
    }

    // Null means that the key is absent. A key written with the JSON value null is found, so an
    // optional field given as null fails its type check instead of counting as left out.
    const json* find(const char* field) const {
        auto it = record_.find(field);
        return it == record_.end() ? nullptr : &*it;
    }

    const json& require(const char* field) const {
        const json* value = find(field);
        if (!value) fail(field, "is missing");
        return *value;
    }

    std::string text(const char* field) const { return asText(field, require(field)); }

    std::string asText(const char* field, const json& value) const {
        if (!value.is_string()) fail(field, "must be a string, not " + std::string(value.type_name()));
        return value.get<std::string>();
    }

    int integer(const char* field) const {
        const json& value = require(field);
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // them too, so this case must come first. Otherwise 18446744073709551615 would convert to
        // the signed value -1 and pass the range check below.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) fail(field, "is out of range");
            return static_cast<int>(value.get<std::uint64_t>());
        }
        // What remains here is negative or no integer at all. A number written as 1.0 is stored as
        // a float and is refused even though its value is whole.
        if (!value.is_number_integer()) fail(field, "must be an integer, not " + describe(value));
        const std::int64_t number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) fail(field, "is out of range");
        return static_cast<int>(number);
    }

    double number(const char* field) const {
        const json& value = require(field);
        if (!value.is_number()) fail(field, "must be a number, not " + describe(value));
        const double number = value.get<double>();
        if (!std::isfinite(number)) fail(field, "must be a finite number");
        return number;
    }

    bool flag(const char* field) const { return asFlag(field, require(field)); }

    bool asFlag(const char* field, const json& value) const {
        if (!value.is_boolean()) fail(field, "must be true or false, not " + describe(value));
        return value.get<bool>();
    }

    /// One of the given words.
    std::string word(const char* field, const json& value, std::initializer_list<const char*> allowed) const {
        // The comparison is exact, including case: "up" does not match "Up". The list of allowed
        // words grows as the loop passes them and is used only when none has matched.
        std::string text = asText(field, value);
        std::string list;
        for (const char* word : allowed) {
            if (text == word) return text;
            list += std::string(list.empty() ? "" : ", ") + "\"" + word + "\"";
        }
        fail(field, "is \"" + quotePiece(text) + "\", expected one of " + list);
    }

private:
    // The library's type name is "number" for integers and fractions alike, which would explain
    // nothing where an integer was expected, so a fraction is shown with its value.
    static std::string describe(const json& value) {
        if (value.is_number_float()) return "the fraction " + value.dump();
        return std::string(value.type_name());
    }

    const std::string& path_;
    std::size_t index_;
    const json& record_;
    std::string name_;
};

// The byte at which brackets outside strings first nest deeper than maxLayoutDepth, if they do.
std::optional<std::size_t> tooDeepAt(const std::string& content) {
    // Square and curly brackets share one count and their pairing is not checked; the parser
    // reports mismatches later.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it are still taken as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 32, a run of 33 opening brackets stops at the last of them, offset
            // 32 counted from 0.
            if (++depth > maxLayoutDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // count round to a huge value.
            --depth;
        }
    }
    return std::nullopt;
}

LevelRecord readRecord(const std::string& path, std::size_t index, const json& value) {
    if (!value.is_object())
        throw LayoutError(path + ": record " + std::to_string(index) + ": must be a JSON object, not " +
                          value.type_name());
    RecordReader reader(path, index, value);
    LevelRecord record;
    record.name = reader.text("name");
    // The name is read first so that problems in the later fields can quote it; a fault in the
    // name itself is reported by index alone.
    reader.setName(record.name);
    record.kind =
        reader.word("kind", reader.require("kind"), {"blueWall", "blueCircle", "orangeTriangle", "cheaterBlock"});
    record.width = reader.integer("width");
    record.height = reader.integer("height");
    record.x = reader.integer("x");
    record.y = reader.integer("y");
    record.rotation = reader.integer("rotation");
    // The three optional fields keep the defaults of LevelRecord when absent: no direction, not a
    // progress step, no identity.
    if (const json* direction = reader.find("direction"))
        record.direction = reader.word("direction", *direction, {"Down", "Up"});
    if (const json* isEven = reader.find("isEven")) record.isEven = reader.asFlag("isEven", *isEven);
    if (const json* myName = reader.find("myName")) record.myName = reader.asText("myName", *myName);
    record.visible = reader.flag("visible");
    record.gravityScale = reader.number("gravityScale");
    // Since word refuses anything else, false here means exactly "running".
    record.waiting = reader.word("state", reader.require("state"), {"running", "waiting"}) == "waiting";
    record.batch = reader.text("batch");
    return record;
}

}  // namespace

std::vector<LevelRecord> readLayoutRecords(const std::string& path) {
    const WholeFile file = readWholeFile(path, maxLayoutBytes);
    if (file.status == WholeFile::Status::Missing)
        throw LayoutError(path + ": cannot open the layout file: no such file");
    if (file.status == WholeFile::Status::Failed)
        throw LayoutError(path + ": cannot read the layout file: " + file.error);
    return parseLayoutRecords(file.text, path);
}

std::vector<LevelRecord> parseLayoutRecords(const std::string& content, const std::string& path) {
    // The parser builds a value for every bracket it opens: deep nesting would take memory and
    // time out of all proportion to the file, so it is refused before parsing.
    if (const std::optional<std::size_t> at = tooDeepAt(content))
        throw LayoutError(path + ": nested more than " + std::to_string(maxLayoutDepth) + " deep at byte " +
                          std::to_string(*at));

    // Declared outside the try block because the conversion below still needs it.
    json document;
    try {
        document = json::parse(content);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so it must be caught first or the byte
        // position would be lost.
        throw LayoutError(path + ": invalid JSON at byte " + std::to_string(e.byte) + ": " + quotePiece(e.what(), 200));
    } catch (const json::exception& e) {
        // Reached by errors of other types, for example a number too large for a double such as
        // 1e999.
        throw LayoutError(path + ": invalid JSON: " + quotePiece(e.what(), 200));
    }
    if (!document.is_array())
        throw LayoutError(path + ": the layout must be a JSON array of records, not " +
                          std::string(document.type_name()));

    std::vector<LevelRecord> records;
    records.reserve(document.size());
    // The first bad record ends the whole read; no partial list is returned.
    for (std::size_t i = 0; i < document.size(); ++i) records.push_back(readRecord(path, i, document[i]));
    return records;
}

std::vector<LevelRecord> loadLayout(const std::string& path) {
    std::vector<LevelRecord> records = readLayoutRecords(path);
    const std::vector<std::string> violations = checkLayout(records);
    // Only the first violation is reported, and checkLayout puts those of single records ahead of
    // those across records.
    if (!violations.empty()) throw LayoutError(path + ": " + violations.front());
    return records;
}

}  // namespace drift
