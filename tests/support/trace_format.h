#pragma once
// Checks a trace against the trace format the game promises to tools: one JSON object a line,
// "t" an integer that never decreases, "ev" a known event carrying its fields with the right types,
// and "quit" as the last event.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace drift::testing {

enum class FieldKind { String, Integer, Number, Boolean, StringOrNull, FlagValue };

struct EventFormat {
    std::map<std::string, FieldKind> fields;
    /// Fields whose value must be one of a fixed set (null is written as "null").
    std::map<std::string, std::set<std::string>> choices;
};

inline const std::map<std::string, EventFormat>& traceEvents() {
    using K = FieldKind;
    static const std::map<std::string, EventFormat> events{
        {"scene",
         {{{"scene", K::String}, {"step", K::String}},
          {{"step", {"load", "create", "showBefore", "showAfter", "hideBefore", "hideAfter", "destroy"}}}}},
        {"goto", {{{"scene", K::String}, {"effect", K::String}, {"ms", K::Integer}}, {{"effect", {"fade", "none"}}}}},
        {"touch",
         {{{"phase", K::String}, {"x", K::Number}, {"y", K::Number}, {"target", K::StringOrNull}, {"tap", K::Boolean}},
          {{"phase", {"began", "moved", "ended"}}}}},
        {"sound", {{{"name", K::String}, {"file", K::String}}, {}}},
        {"audio", {{{"op", K::String}}, {{"op", {"stopAll", "rewindAll", "resumeAll"}}}}},
        {"write", {{{"file", K::String}, {"text", K::String}}, {}}},
        {"text", {{{"scene", K::String}, {"name", K::String}, {"text", K::String}}, {}}},
        {"flag", {{{"name", K::String}, {"value", K::FlagValue}}, {}}},
        {"death", {{{"by", K::String}}, {}}},
        {"swallow", {{{"object", K::String}, {"by", K::String}, {"percent", K::Integer}}, {}}},
        {"reveal", {{{"trigger", K::String}}, {}}},
        {"arm", {{{"trigger", K::String}}, {}}},
        {"finish", {{}, {}}},
        {"ad",
         {{{"op", K::String}, {"kind", K::StringOrNull}},
          {{"op", {"init", "load", "show"}}, {"kind", {"banner", "interstitial", "null"}}}}},
        {"quit", {{}, {}}},
    };
    return events;
}

inline bool fieldHasKind(const nlohmann::json& v, FieldKind kind) {
    switch (kind) {
        case FieldKind::String: return v.is_string();
        case FieldKind::Integer: return v.is_number_integer();
        case FieldKind::Number: return v.is_number();
        case FieldKind::Boolean: return v.is_boolean();
        case FieldKind::StringOrNull: return v.is_string() || v.is_null();
        case FieldKind::FlagValue: return v.is_string() || v.is_boolean() || v.is_null();
    }
    return false;
}

/// Every way the trace text breaks the format, one message a problem naming its line; empty when
/// the trace follows the format. A trace with no events at all is a problem too.
inline std::vector<std::string> traceFormatProblems(const std::string& text) {
    std::vector<std::string> problems;
    std::string lastEvent;
    long long lastT = 0;
    bool haveT = false;
    int events = 0;
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string row = text.substr(start, end - start);
        start = end + 1;
        if (row.find_first_not_of(" \t\r") == std::string::npos) continue;
        ++events;
        const std::string at = "line " + std::to_string(line) + ": ";
        const nlohmann::json e = nlohmann::json::parse(row, nullptr, false);
        if (e.is_discarded()) {
            problems.push_back(at + "not JSON");
            continue;
        }
        if (!e.is_object()) {
            problems.push_back(at + "not an object");
            continue;
        }
        const auto t = e.find("t");
        if (t == e.end() || !t->is_number_integer()) {
            problems.push_back(at + "\"t\" must be an integer");
        } else if (haveT && t->get<long long>() < lastT) {
            problems.push_back(at + "\"t\" goes back from " + std::to_string(lastT) + " to " + t->dump());
        } else {
            lastT = t->get<long long>();
            haveT = true;
        }
        const auto ev = e.find("ev");
        const std::string name = ev != e.end() && ev->is_string() ? ev->get<std::string>() : "";
        lastEvent = name;
        const auto format = traceEvents().find(name);
        if (format == traceEvents().end()) {
            problems.push_back(at + "unknown \"ev\" " + (ev == e.end() ? "(none)" : ev->dump()));
            continue;
        }
        for (const auto& [field, kind] : format->second.fields) {
            const auto value = e.find(field);
            if (value == e.end()) {
                problems.push_back(at + name + " event lacks \"" + field + "\"");
            } else if (!fieldHasKind(*value, kind)) {
                problems.push_back(at + name + "." + field + " has the wrong type: " + value->dump());
            } else if (const auto choice = format->second.choices.find(field); choice != format->second.choices.end()) {
                const std::string shown = value->is_string() ? value->get<std::string>() : value->dump();
                if (!choice->second.count(shown)) problems.push_back(at + name + "." + field + " is " + value->dump());
            }
        }
    }
    if (events == 0) problems.push_back("the trace holds no events");
    else if (lastEvent != "quit") problems.push_back("the last event is not quit");
    return problems;
}

/// The same for a trace file; a file that cannot be read is one problem.
inline std::vector<std::string> traceFileProblems(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {path + ": cannot read the trace"};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return traceFormatProblems(text);
}

/// The first few problems on one line each, for a test's failure message.
inline std::string describeProblems(const std::vector<std::string>& problems) {
    std::string out;
    for (size_t i = 0; i < problems.size() && i < 20; ++i) out += problems[i] + "\n";
    return out;
}

}  // namespace drift::testing
