/*
 * Reads the four files of a level folder into a LevelData and throws ParseError at the first
 * problem. Text goes through a nesting check and the JSON parser, and FieldReader then takes typed
 * fields out of each object. Error messages are built from a place string that is composed before
 * an object is read, with line numbers from a separate scan of the text, because the parsed values
 * carry none. loadLevel reads everything first and only then runs checkLevel, whose rules compare
 * the files with one another.
 */
#include "level/level_loader.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "level/level_checker.h"
#include "platform/whole_file.h"

namespace drift {

namespace {

using nlohmann::json;

/// Reads the fields of one JSON object of a level file, turning every problem into a ParseError
/// that names the file, the line where known, the object ("record 3 (blueWall2)") and the field.
class FieldReader {
public:
    // Keeps a reference to the object but its own copy of where, so the JSON document must outlive
    // the reader.
    FieldReader(std::string where, const json& object) : where_(std::move(where)), object_(object) {}

    // Never returns, which is why the functions below can end in a call to it without returning a
    // value.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw ParseError(where_ + ": field '" + field + "' " + problem);
    }

    // Null means that the field is absent. A field given as JSON null is found, and then fails the
    // type check of whoever reads it.
    const json* find(const char* field) const {
        auto it = object_.find(field);
        return it == object_.end() ? nullptr : &*it;
    }

    const json& require(const char* field) const {
        const json* value = find(field);
        if (!value) fail(field, "is missing");
        return *value;
    }

    std::string text(const char* field) const { return asText(field, require(field)); }

    std::string asText(const char* field, const json& value) const {
        if (!value.is_string()) fail(field, "must be a string, not " + describe(value));
        return value.get<std::string>();
    }

    int integer(const char* field) const { return asInteger(field, require(field)); }

    // The JSON library counts unsigned numbers as integers too, so they are handled first: read as
    // a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the range check. A
    // number written 3.0 is a fraction to the parser and is refused.
    int asInteger(const char* field, const json& value) const {
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) fail(field, "is out of range");
            return static_cast<int>(value.get<std::uint64_t>());
        }
        if (!value.is_number_integer()) fail(field, "must be an integer, not " + describe(value));
        const std::int64_t number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) fail(field, "is out of range");
        return static_cast<int>(number);
    }

    double number(const char* field) const { return asNumber(field, require(field)); }

    double asNumber(const char* field, const json& value) const {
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

    // A missing flag is false, but one that is present with another type still throws.
    bool optionalFlag(const char* field) const {
        const json* value = find(field);
        return value && asFlag(field, *value);
    }

    /// One of the given words.
    std::string word(const char* field, const json& value, std::initializer_list<const char*> allowed) const {
        // The comparison is exact, so "down" does not match "Down". The list for the message grows
        // as words fail to match and is complete when the loop ends.
        std::string text = asText(field, value);
        std::string list;
        for (const char* word : allowed) {
            if (text == word) return text;
            list += std::string(list.empty() ? "" : ", ") + "\"" + word + "\"";
        }
        fail(field, "is \"" + quotePiece(text) + "\", expected one of " + list);
    }

    const json& object(const char* field) const {
        const json& value = require(field);
        if (!value.is_object()) fail(field, "must be a JSON object, not " + describe(value));
        return value;
    }

    // An empty array is accepted here; for the lift pair, checkRoles reports it.
    std::vector<std::string> names(const char* field, const json& value) const {
        if (!value.is_array()) fail(field, "must be an array of names, not " + describe(value));
        std::vector<std::string> names;
        for (const json& name : value) names.push_back(asText(field, name));
        return names;
    }

    const std::string& where() const { return where_; }

private:
    // Fractions are shown with their value because the type name alone would only say "number",
    // which explains little where an integer was expected.
    static std::string describe(const json& value) {
        if (value.is_number_float()) return "the fraction " + value.dump();
        return std::string(value.type_name());
    }

    std::string where_;
    const json& object_;
};

// The byte at which brackets outside strings first nest deeper than maxLevelFileDepth, if they do.
std::optional<std::size_t> tooDeepAt(const std::string& content) {
    // Counts brackets without checking that they match, since malformed text is left to the
    // parser. A depth equal to the limit passes; the first bracket beyond it is returned.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (inString) {
            // Skips the escaped byte, so that an escaped quote does not end the string and
            // brackets after it are not counted by mistake.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The guard on closing brackets below keeps a stray one from wrapping the unsigned
            // depth round to a huge value.
            if (++depth > maxLevelFileDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::size_t lineAt(const std::string& content, std::size_t byte) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < byte && i < content.size(); ++i) line += content[i] == '\n';
    return line;
}

/// Parses the text of one level file, refusing deep nesting before the parser sees it: the parser
/// builds a value for every bracket it opens, which would take memory and time out of all
/// proportion to the file.
json parseDocument(const std::string& content, const std::string& path) {
    // Here the byte counts from 0, as the scan returns it.
    if (const std::optional<std::size_t> at = tooDeepAt(content))
        throw ParseError(path + ":" + std::to_string(lineAt(content, *at)) + ": nested more than " +
                         std::to_string(maxLevelFileDepth) + " deep at byte " + std::to_string(*at));
    try {
        return json::parse(content);
    } catch (const json::parse_error& e) {
        // The parser counts the byte after the one it stopped at, from 1.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        // The line is looked up with the index from 0, while the message keeps the parser's own
        // count from 1.
        throw ParseError(path + ":" + std::to_string(lineAt(content, at)) + ": invalid JSON at byte " +
                         std::to_string(e.byte) + ": " + quotePiece(e.what(), 200));
    } catch (const json::exception& e) {
        // Reached for errors that are not syntax errors, such as a number too large for a double
        // like 1e999. They carry no byte, so the message has no line.
        throw ParseError(path + ": invalid JSON: " + quotePiece(e.what(), 200));
    }
}

// Turns both failures of the read into a ParseError that begins with the path, so callers get the
// text or an exception.
std::string readText(const std::string& path) {
    WholeFile file = readWholeFile(path, maxLevelFileBytes);
    if (file.status == WholeFile::Status::Missing) throw ParseError(path + ": cannot open the file: no such file");
    if (file.status == WholeFile::Status::Failed) throw ParseError(path + ": cannot read the file: " + file.error);
    return std::move(file.text);
}

/// "PATH:LINE: WHAT INDEX (NAME)", naming what it can.
std::string place(const std::string& path, const std::vector<std::size_t>& lines, std::size_t index,
                  const std::string& what, const std::string& name = "") {
    // Builds for instance "layout.json:5: record 3 (blueWall2)". The line is left out when the
    // scan found fewer elements than the index, and the name when it is empty.
    std::string where = path;
    if (index < lines.size()) where += ":" + std::to_string(lines[index]);
    where += ": " + what + " " + std::to_string(index);
    if (!name.empty()) where += " (" + quotePiece(name) + ")";
    return where;
}

const json& requireArray(const json& document, const std::string& path, const char* what) {
    if (!document.is_array())
        throw ParseError(path + ": must be a JSON array of " + what + ", not " + std::string(document.type_name()));
    return document;
}

// Hands the same value back, so it can stand inside the call that builds a FieldReader and refuse
// a non-object before the reader looks for fields in it.
const json& requireObject(const json& value, const std::string& where) {
    if (!value.is_object()) throw ParseError(where + ": must be a JSON object, not " + value.type_name());
    return value;
}

// The name of a record or kind, when it has one, for naming it in messages.
std::string nameIn(const json& object, const char* field) {
    // find on a value that is not an object gives end(), so this can run before requireObject and
    // the message for a bad entry can still be composed.
    auto it = object.find(field);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// Checks the form of the fields one by one; whether they agree with each other and with the other
// files is left to checkLevel.
LevelRecord readRecord(const FieldReader& reader) {
    LevelRecord record;
    record.name = reader.text("name");
    record.kind = reader.text("kind");
    record.width = reader.integer("width");
    record.height = reader.integer("height");
    record.x = reader.integer("x");
    record.y = reader.integer("y");
    record.rotation = reader.integer("rotation");
    // A record without a direction is accepted here; the checker allows it only for the lift pair.
    if (const json* direction = reader.find("direction"))
        record.direction = reader.word("direction", *direction, {"Down", "Up"});
    record.isEven = reader.optionalFlag("isEven");
    if (const json* myName = reader.find("myName")) record.myName = reader.asText("myName", *myName);
    record.visible = reader.flag("visible");
    record.gravityScale = reader.number("gravityScale");
    if (const json* density = reader.find("density")) {
        record.density = reader.asNumber("density", *density);
        if (!(*record.density > 0)) reader.fail("density", "must be greater than 0");
    }
    // word lets only the two states through, so anything but "waiting" means running.
    record.waiting = reader.word("state", reader.require("state"), {"running", "waiting"}) == "waiting";
    record.batch = reader.text("batch");
    return record;
}

std::vector<LevelRecord> readRecords(const json& document, const std::string& content, const std::string& path) {
    requireArray(document, path, "records");
    // Element i of the document starts on lines[i]; both count the elements of the outermost array
    // from 0.
    const std::vector<std::size_t> lines = recordLines(content);
    std::vector<LevelRecord> records;
    records.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string where = place(path, lines, i, "record", nameIn(document[i], "name"));
        // The reader refers to document[i], which lives in the caller's document for the whole
        // loop.
        FieldReader reader(where, requireObject(document[i], where));
        records.push_back(readRecord(reader));
    }
    return records;
}

// Tests the double before narrowing it. Zero and negative values are refused.
float positive(const FieldReader& reader, const char* field) {
    const double value = reader.number(field);
    if (!(value > 0)) reader.fail(field, "must be greater than 0");
    return static_cast<float>(value);
}

LevelKind readKind(const FieldReader& reader) {
    LevelKind kind;
    kind.kind = reader.text("kind");
    // The test below puts slashes round the path so that ".." matches only as a whole component:
    // "../a.png" becomes "/../a.png/" and is refused, while "a..b.png" passes.
    kind.image = reader.text("image");
    // The image is a file of the level's own folder or else of the game's assets folder, and never
    // reaches out of either.
    if (kind.image.empty() || kind.image.front() == '/' || ("/" + kind.image + "/").find("/../") != std::string::npos)
        reader.fail("image",
                    "must name a file of the level's folder or of assets/, not \"" + quotePiece(kind.image) + "\"");
    const std::string shape = reader.word("shape", reader.require("shape"), {"box", "circle", "polygon"});
    kind.shape = shape == "box" ? ShapeKind::Box : shape == "circle" ? ShapeKind::Circle : ShapeKind::Polygon;
    // Vertices are read only for a polygon; on a box or circle the field is ignored, like others
    // that are not looked up.
    if (kind.shape == ShapeKind::Polygon) {
        const json& vertices = reader.require("vertices");
        // Box2D takes convex polygons of 3 to 8 points.
        if (!vertices.is_array() || vertices.size() < 3 || vertices.size() > 8)
            reader.fail("vertices", "must be an array of 3 to 8 points [x, y]");
        for (const json& point : vertices) {
            if (!point.is_array() || point.size() != 2) reader.fail("vertices", "must hold points [x, y]");
            const double x = reader.asNumber("vertices", point[0]);
            const double y = reader.asNumber("vertices", point[1]);
            kind.vertices.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    // A size left out stays unset, and checkSize then lets records of this kind choose it.
    if (const json* width = reader.find("width")) kind.width = reader.asInteger("width", *width);
    if (const json* height = reader.find("height")) kind.height = reader.asInteger("height", *height);
    kind.density = positive(reader, "density");
    kind.friction = static_cast<float>(reader.number("friction"));
    kind.bounce = static_cast<float>(reader.number("bounce"));
    kind.hazard = reader.flag("hazard");
    return kind;
}

std::vector<LevelKind> readKinds(const std::string& path) {
    // The text is kept beside the parsed document because recordLines needs it for the line
    // numbers.
    const std::string text = readText(path);
    const json document = parseDocument(text, path);
    requireArray(document, path, "kinds");
    const std::vector<std::size_t> lines = recordLines(text);
    std::vector<LevelKind> kinds;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string where = place(path, lines, i, "kind", nameIn(document[i], "kind"));
        kinds.push_back(readKind(FieldReader(where, requireObject(document[i], where))));
    }
    return kinds;
}

// The order of the rows is kept, and it carries meaning: the checker requires a trigger's record
// to belong to an earlier batch than its own.
std::vector<TriggerRow> readTriggers(const std::string& path) {
    const std::string text = readText(path);
    const json document = parseDocument(text, path);
    requireArray(document, path, "triggers");
    const std::vector<std::size_t> lines = recordLines(text);
    std::vector<TriggerRow> rows;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string where = place(path, lines, i, "trigger", nameIn(document[i], "trigger"));
        const FieldReader reader(where, requireObject(document[i], where));
        TriggerRow row;
        row.trigger = reader.text("trigger");
        row.wall =
            reader.word("wall", reader.require("wall"), {"bottom", "top"}) == "bottom" ? Wall::Bottom : Wall::Top;
        row.recordsAndArms = reader.flag("recordsAndArms");
        row.armsFinishLine = reader.optionalFlag("armsFinishLine");
        rows.push_back(row);
    }
    return rows;
}

Vec2 readPlace(const FieldReader& reader) {
    return {static_cast<float>(reader.number("x")), static_cast<float>(reader.number("y"))};
}

// A route of the route table, by the name the table gives it.
Route readRoute(const FieldReader& reader, const char* field) {
    // Compares with the names in the route table, so a new entry there is accepted here without a
    // change. The list of names is built only after nothing matched.
    const std::string name = reader.text(field);
    for (const RouteEntry& entry : routeTable)
        if (name == entry.name) return entry.route;
    std::string names;
    for (const RouteEntry& entry : routeTable) names += std::string(names.empty() ? "" : ", ") + entry.name;
    reader.fail(field, "is \"" + quotePiece(name) + "\", no route of the game (" + names + ")");
}

LevelExits readExits(const FieldReader& reader) {
    // The order must match the members of LevelExits: died first, then completed. Both have the
    // same type, so a swap would compile.
    return {readRoute(reader, "died"), readRoute(reader, "completed")};
}

// Fills the player, finish line, roles and exits of the level and leaves its other parts alone.
// The readers refer into the local document, so every value is copied out before it goes.
void readLevelFile(const std::string& path, LevelData& level) {
    const json document = parseDocument(readText(path), path);
    requireObject(document, path);
    const FieldReader top(path, document);

    const FieldReader player(path + ": player", top.object("player"));
    level.playerStart = readPlace(player);
    const FieldReader finish(path + ": finishLine", top.object("finishLine"));
    level.finishLine = readPlace(finish);
    level.finishLineGravityScale = static_cast<float>(finish.number("gravityScale"));

    const FieldReader roles(path + ": roles", top.object("roles"));
    // A level without a lift leaves this out. Once given, its three fields are required, and the
    // lift is assigned only after they have been read.
    if (const json* lift = roles.find("lift")) {
        const FieldReader reader(path + ": roles.lift", requireObject(*lift, path + ": roles.lift"));
        LevelRoles::Lift made;
        made.switchName = reader.text("switch");
        made.pair = reader.names("pair", reader.require("pair"));
        made.risingGravityScale = static_cast<float>(reader.number("risingGravityScale"));
        level.roles.lift = made;
    }
    if (const json* hidden = roles.find("hidden")) level.roles.hidden = roles.names("hidden", *hidden);

    const FieldReader exits(path + ": exits", top.object("exits"));
    level.normalExits = readExits(FieldReader(path + ": exits.normal", exits.object("normal")));
    level.blindExits = readExits(FieldReader(path + ": exits.blind", exits.object("blind")));
}

// Adds a slash only where one is needed: "levels/a" and "levels/a/" both give
// "levels/a/level.json". An empty folder gives the bare name, a path relative to the working
// directory.
std::string folderFile(const std::string& folder, const char* name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A finding as the loader reports it: "FOLDER/FILE:LINE: WHAT INDEX (NAME): RULE" for an entry of a
// file, "FOLDER/FILE: RULE" for the file as a whole.
std::string findingMessage(const LevelData& level, const LevelFinding& finding, const std::string& layoutText) {
    // The checker names only a file and an index, so the line is worked out here. The layout text
    // is passed in, while the kinds and triggers files are read a second time, which happens only
    // when a level is refused.
    const std::string path = folderFile(level.folder, finding.file.c_str());
    if (!finding.entry) return path + ": " + finding.rule;
    const std::size_t i = *finding.entry;
    std::string where;
    if (finding.file == layoutFileName && i < level.records.size())
        where = place(path, recordLines(layoutText), i, "record", level.records[i].name);
    else if (finding.file == kindsFileName && i < level.kinds.size())
        where = place(path, recordLines(readText(path)), i, "kind", level.kinds[i].kind);
    else if (finding.file == triggersFileName && i < level.triggers.size())
        where = place(path, recordLines(readText(path)), i, "trigger", level.triggers[i].trigger);
    else where = path + ": entry " + std::to_string(i);
    return where + ": " + finding.rule;
}

}  // namespace

std::vector<std::size_t> recordLines(const std::string& content) {
    // Where each element of the outermost array starts: the first byte after '[' or a ',' at
    // depth 1 that is neither blank nor the closing bracket.
    std::vector<std::size_t> lines;
    std::size_t depth = 0, line = 1;
    bool inString = false, awaiting = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\n') ++line;
        if (inString) {
            // The escaped byte is skipped, so quotes, commas and brackets inside strings do not
            // disturb the depth.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        // Must come before the brackets are counted: an element that opens with '{' is noted
        // first, and only then raises the depth to 2. Commas inside it are then not at depth 1 and
        // start no element.
        if (awaiting && c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            awaiting = false;
            if (c != ']') lines.push_back(line);
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth == 1 && c == '[') awaiting = true;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        } else if (c == ',' && depth == 1) {
            awaiting = true;
        }
    }
    return lines;
}

std::string shippedLevelDir(const std::string& rootDir) {
    return folderFile(rootDir, shippedLevelFolder);
}

// Checks only the form of the records; the level's rules need the kinds and triggers as well and
// are not applied here.
std::vector<LevelRecord> parseLayoutRecords(const std::string& content, const std::string& path) {
    return readRecords(parseDocument(content, path), content, path);
}

LevelData loadLevel(const std::string& folder) {
    LevelData level;
    level.folder = folder;
    readLevelFile(folderFile(folder, levelFileName), level);
    level.kinds = readKinds(folderFile(folder, kindsFileName));
    // A picture the level brings in its own folder is drawn from there, by its full path.
    for (LevelKind& kind : level.kinds) {
        // With an error code, a picture that is not in the level's folder makes the test false
        // instead of throwing, and kind.image keeps the name it had.
        std::error_code ec;
        const std::filesystem::path own = std::filesystem::path(folder) / kind.image;
        if (std::filesystem::is_regular_file(own, ec))
            kind.image = std::filesystem::absolute(own, ec).lexically_normal().string();
    }
    level.triggers = readTriggers(folderFile(folder, triggersFileName));

    const std::string layoutPath = folderFile(folder, layoutFileName);
    // Kept until the end, so that a finding about a record can be given its line.
    const std::string layout = readText(layoutPath);
    level.records = parseLayoutRecords(layout, layoutPath);

    const std::vector<LevelFinding> findings = checkLevel(level);
    // Only the first finding is reported. As the checks of single records come first, a bad record
    // is named before a problem in the triggers or roles.
    if (!findings.empty()) throw ParseError(findingMessage(level, findings.front(), layout));
    return level;
}

}  // namespace drift
