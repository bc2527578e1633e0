/*
 * Tests a loaded level against the rules that its own kinds, triggers and roles imply, and returns
 * the violations as data instead of throwing. checkLevel first builds an index of names, then runs
 * the checks of single records, and after them those of kinds, triggers and roles, which append to
 * one shared list. The order of the calls is therefore the order of the findings, which matters to
 * a caller that reports only the first.
 */
#include "level/level_checker.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace drift {

namespace {

constexpr const char* opening = "opening";
constexpr double pi = 3.14159265358979323846;
// Keeps rounding in the rotated box from counting as an overlap. An object of width 20 turned by
// 90 degrees and centred at y 0 ends at y 10, give or take a rounding error; it only touches the
// arena edge and counts as outside.
constexpr double boxTolerance = 1e-6;

// The open arena: the part of the screen between the side panels and the spike walls.
constexpr double arenaMinX = 45, arenaMaxX = 435, arenaMinY = 10, arenaMaxY = 310;

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

bool drifts(const LevelRecord& r, const char* direction) {
    return r.direction && *r.direction == direction;
}

bool inOpenArena(const LayoutBox& box) {
    return box.minX < arenaMaxX - boxTolerance && box.maxX > arenaMinX + boxTolerance &&
           box.minY < arenaMaxY - boxTolerance && box.maxY > arenaMinY + boxTolerance;
}

// Collects findings in the order they are made. take moves the list out, so it is called once, at
// the end.
class Findings {
public:
    void record(std::size_t index, const std::string& rule) { list_.push_back({layoutFileName, index, rule}); }
    void entry(const char* file, std::size_t index, const std::string& rule) { list_.push_back({file, index, rule}); }
    // A finding without an entry concerns the file as a whole.
    void file(const char* name, const std::string& rule) { list_.push_back({name, std::nullopt, rule}); }
    std::vector<LevelFinding> take() { return std::move(list_); }

private:
    std::vector<LevelFinding> list_;
};

/// What the rules need to know about the names of a level.
struct Names {
    std::map<std::string, std::size_t> last;  ///< the record a name reaches (a later one replaces an earlier)
    std::set<std::string> liftPair;
    std::map<std::string, std::size_t> batchIndex;  ///< 0 for the opening batch, row + 1 for a trigger's
};

Names namesOf(const LevelData& level) {
    Names names;
    for (std::size_t i = 0; i < level.records.size(); ++i) names.last[level.records[i].name] = i;
    if (level.roles.lift) names.liftPair.insert(level.roles.lift->pair.begin(), level.roles.lift->pair.end());
    // The opening batch is 0 and row numbers are shifted by one: triggers A and B give opening 0,
    // A 1, B 2. emplace keeps the first entry, so a trigger listed twice keeps its earliest row.
    names.batchIndex[opening] = 0;
    for (std::size_t row = 0; row < level.triggers.size(); ++row)
        names.batchIndex.emplace(level.triggers[row].trigger, row + 1);
    return names;
}

// The three tests are independent, so one record can yield several findings. A kind that fixes
// only its width leaves the height free, and the message then says "any height".
void checkSize(Findings& findings, std::size_t index, const LevelRecord& r, const LevelKind& kind) {
    const std::string size = std::to_string(r.width) + " by " + std::to_string(r.height);
    if (r.width <= 0 || r.height <= 0) findings.record(index, "is " + size + ": sizes are greater than 0");
    if ((kind.width && r.width != *kind.width) || (kind.height && r.height != *kind.height))
        findings.record(index, "is " + size + ", but every " + kind.kind + " is " +
                                   (kind.width ? std::to_string(*kind.width) : "any width") + " by " +
                                   (kind.height ? std::to_string(*kind.height) : "any height"));
    if (kind.shape == ShapeKind::Circle && r.width != r.height)
        findings.record(index, "is " + size + ": a circle's width equals its height");
}

void checkDrift(Findings& findings, std::size_t index, const LevelRecord& r, const Names& names) {
    if (!r.direction && !names.liftPair.count(r.name))
        findings.record(index, "has no drift direction: only the lift pair lacks one");
    // Written as a negation so that a scale of 0 is reported too; it is wrong for both directions.
    if (drifts(r, "Down") && !(r.gravityScale > 0))
        findings.record(index, "gravity scale " + text(r.gravityScale) +
                                   " has the wrong sign: objects drifting Down have a positive scale");
    if (drifts(r, "Up") && !(r.gravityScale < 0))
        findings.record(index, "gravity scale " + text(r.gravityScale) +
                                   " has the wrong sign: objects drifting Up have a negative scale");
    // An object that starts in the wall it drifts into would be swallowed before it is seen.
    if (drifts(r, "Down") && r.y >= arenaMaxY)
        findings.record(index, "starts at y " + std::to_string(r.y) +
                                   ", in the bottom wall it drifts into: objects drifting Down start above y 310");
    if (drifts(r, "Up") && r.y <= arenaMinY)
        findings.record(index, "starts at y " + std::to_string(r.y) +
                                   ", in the top wall it drifts into: objects drifting Up start below y 10");
}

// Needs the record's kind, so checkLevel calls it only for a known one.
void checkRecord(Findings& findings, std::size_t index, const LevelRecord& r, const LevelKind& kind,
                 const Names& names) {
    checkSize(findings, index, r, kind);
    // An unknown batch gets only this finding, since whether the record should wait cannot be
    // judged without a batch. Otherwise waiting must equal "not in the opening batch": an opening
    // record with waiting true compares true with false and is reported.
    if (!names.batchIndex.count(r.batch))
        findings.record(index, "batch \"" + r.batch + "\" is neither opening nor a trigger of " + triggersFileName);
    else if (r.waiting != (r.batch != opening))
        findings.record(index, r.waiting ? "waits, but the opening batch runs from the start"
                                         : "starts running, but only the opening batch runs from the start");
    checkDrift(findings, index, r, names);
    if (kind.hazard && r.myName) findings.record(index, "hazards never carry myName");
    if (r.myName && *r.myName != r.name)
        findings.record(index, "myName \"" + *r.myName + "\" differs from the object's name");
    // Both bounds are allowed: a centre at x 45 or 435 passes, 44 or 436 does not.
    if (r.x < arenaMinX || r.x > arenaMaxX)
        findings.record(index, "centre x " + std::to_string(r.x) + " lies outside the open arena (x 45 to 435)");
    if (r.waiting && r.visible && inOpenArena(layoutBox(r, kind.shape)))
        findings.record(index,
                        "visible while waiting, but its box lies partly in the open arena "
                        "(x 45 to 435, y 10 to 310)");
}

void checkKinds(Findings& findings, const LevelData& level) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < level.kinds.size(); ++i)
        if (!seen.insert(level.kinds[i].kind).second) findings.entry(kindsFileName, i, "is given twice");
}

// Looks at each row together with the record its trigger name reaches. Problems of the table are
// reported against the row, problems of the object against its record.
void checkTriggers(Findings& findings, const LevelData& level, const Names& names) {
    // Keyed by trigger and wall together, so one trigger may have a row for each wall.
    std::set<std::pair<std::string, Wall>> seen;
    bool finish = false;
    for (std::size_t row = 0; row < level.triggers.size(); ++row) {
        const TriggerRow& t = level.triggers[row];
        finish |= t.armsFinishLine;
        if (!seen.insert({t.trigger, t.wall}).second) findings.entry(triggersFileName, row, "is given twice");
        auto it = names.last.find(t.trigger);
        if (it == names.last.end()) {
            findings.entry(triggersFileName, row, std::string("no record of ") + layoutFileName + " has this name");
            continue;
        }
        const LevelRecord& r = level.records[it->second];
        // myName is optional, and an absent one compares unequal, so it is reported as well.
        if (r.myName != t.trigger)
            findings.record(it->second, "trigger of batch " + t.trigger + " must carry its name as myName");
        // A batch index is its row plus one, so "greater than row" also rejects the trigger's own
        // batch, which could never wake itself. For row 2 the indexes 0 to 2 pass: the opening
        // batch and those of rows 0 and 1. An unknown batch is passed over here.
        auto member = names.batchIndex.find(r.batch);
        if (member != names.batchIndex.end() && member->second > row)
            findings.record(it->second, "trigger of batch " + t.trigger + " must be a member of an earlier batch");
        const bool bottom = t.wall == Wall::Bottom;
        if (!drifts(r, bottom ? "Down" : "Up"))
            findings.record(it->second, std::string("trigger of the ") + (bottom ? "bottom" : "top") +
                                            " wall must drift " + (bottom ? "Down" : "Up"));
    }
    if (!finish) findings.file(triggersFileName, "no trigger brings the finish line (armsFinishLine)");
}

void checkRoles(Findings& findings, const LevelData& level, const Names& names) {
    // With identity set, the record must also carry its name as myName; the switch and the hidden
    // objects need only exist.
    auto requireRecord = [&](const std::string& role, const std::string& name, bool identity) {
        auto it = names.last.find(name);
        if (it == names.last.end())
            findings.file(levelFileName, "role " + role + " names " + name + ", but no record has this name");
        else if (identity && level.records[it->second].myName != name)
            findings.record(it->second, "member of role " + role + " must carry its name as myName");
    };
    if (const auto& lift = level.roles.lift) {
        requireRecord("lift.switch", lift->switchName, false);
        if (lift->pair.empty()) findings.file(levelFileName, "role lift.pair names no record");
        // The special sensor recognises the pair by identity.
        for (const std::string& name : lift->pair) requireRecord("lift.pair", name, true);
    }
    for (const std::string& name : level.roles.hidden) requireRecord("hidden", name, false);
}

}  // namespace

LayoutBox layoutBox(const LevelRecord& r, ShapeKind shape) {
    double halfX = r.width / 2.0, halfY = r.height / 2.0;
    if (shape != ShapeKind::Circle) {
        // The half extents of a turned rectangle are its sides projected on the axes. A 40 by 10
        // box at 90 degrees has c near 0 and s 1, so halfX is 5 and halfY 20; centred at (100,
        // 100) it spans x 95 to 105 and y 80 to 120. The absolute values make every quadrant work
        // alike. A polygon is measured by its width and height, not its vertices.
        const double angle = r.rotation * pi / 180.0;
        const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
        halfX = (r.width * c + r.height * s) / 2.0;
        halfY = (r.width * s + r.height * c) / 2.0;
    }
    return {r.x - halfX, r.y - halfY, r.x + halfX, r.y + halfY};
}

std::vector<LevelFinding> checkLevel(const LevelData& level) {
    Findings findings;
    const Names names = namesOf(level);
    for (std::size_t i = 0; i < level.records.size(); ++i) {
        const LevelRecord& r = level.records[i];
        const LevelKind* kind = level.findKind(r.kind);
        if (!kind) findings.record(i, "kind " + r.kind + " is not one of the kinds of " + kindsFileName);
        else checkRecord(findings, i, r, *kind, names);
    }
    // An empty layout skips the loop above, so it needs its own finding.
    if (level.records.empty()) findings.file(layoutFileName, "holds no records");
    checkKinds(findings, level);
    checkTriggers(findings, level, names);
    checkRoles(findings, level, names);
    return findings.take();
}

}  // namespace drift
