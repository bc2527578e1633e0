#pragma once
#include <functional>
#include <set>
#include <string>

#include "level/arena.h"
#include "level/level_data.h"
#include "level/level_objects.h"
#include "stats/play_mode.h"

namespace drift {

struct Context;
struct ContactOther;
class StatisticsStore;

/// What ends an attempt, reported to the scene that chooses where to go.
struct LevelOutcomes {
    std::function<void()> died;       ///< 10 ms after the deciding death
    std::function<void()> completed;  ///< once the completion is recorded, 10 ms after the finish
};

/// The level's contact rules: deaths, swallowing and progress, the trigger chain with its arming
/// step, the lift switch, the special sensor and the finish. They know objects by their tags and
/// the level's data, never by name. Every outcome and every arming runs from a 10 ms timer, never
/// inside the contact that caused it. The first death or finish decides the attempt; later ones
/// are ignored.
class ContactRules {
public:
    using Schedule = std::function<void(int delayMs, std::function<void()> action)>;

    ContactRules(Context& ctx, StatisticsStore& store, PlayMode mode, const LevelData& level, LevelOutcomes outcomes,
                 Schedule schedule);

    /// True once a death or the finish decided the attempt.
    bool decided() const { return outcomeDecided_; }
    /// Attaches the rules to the objects that carry them.
    void attach(LevelObjects& objects, const SpikeWalls& walls, DisplayObject& specialSensor, DisplayObject& finishLine,
                DisplayObject& block, DisplayObject& completionText);

private:
    void wallRule(Wall wall, const ContactOther& other);
    void hazardRule(DisplayObject& hazard, const ContactOther& other);
    void liftSwitch(const ContactOther& other);
    void finishRule(const ContactOther& other);

    void death(const std::string& by, DisplayObject* flash);
    void swallow(const ContactOther& other, const std::string& by);
    void reveal(const TriggerRow& row);
    void arm();
    void complete();

    Context& ctx_;
    StatisticsStore& store_;
    PlayMode mode_;
    const LevelData& level_;
    LevelOutcomes outcomes_;
    Schedule schedule_;

    LevelObjects* objects_ = nullptr;
    SpikeWalls walls_;
    DisplayObject* finishLine_ = nullptr;
    DisplayObject* block_ = nullptr;
    DisplayObject* completionText_ = nullptr;
    bool outcomeDecided_ = false;
    std::set<const DisplayObject*> swallowed_;  // so nothing is swallowed, or counted, twice
};

}  // namespace drift
