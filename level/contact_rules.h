#pragma once
#include <functional>
#include <set>
#include <string>

#include "level/arena.h"
#include "level/level_objects.h"
#include "level/trigger_table.h"
#include "scene/routes.h"
#include "stats/play_mode.h"

namespace drift {

struct Context;
struct ContactOther;
class StatisticsStore;

/// Where an attempt goes when it ends.
struct LevelExits {
    Route fail;         ///< the fail screen of the mode
    Route celebration;  ///< the celebration of the mode
};

/// The level's contact rules: deaths, swallowing and progress, the trigger chain with its arming
/// step, the lift switch, the special sensor and the finish. Every change of scene and every arming
/// runs from a 10 ms timer, never inside the contact that caused it. The first death or finish
/// decides the attempt; later ones are ignored.
class ContactRules {
public:
    using Schedule = std::function<void(int delayMs, std::function<void()> action)>;

    ContactRules(Context& ctx, StatisticsStore& store, PlayMode mode, LevelExits exits, Schedule schedule);

    /// Attaches the rules to the objects that carry them.
    void attach(LevelObjects& objects, const SpikeWalls& walls, DisplayObject& specialSensor, DisplayObject& finishLine,
                DisplayObject& block, DisplayObject& completionText);

    bool outcomeDecided() const { return outcomeDecided_; }

private:
    void bottomWall(const ContactOther& other);
    void topWall(const ContactOther& other);
    void wallRule(Wall wall, const ContactOther& other);
    void hazardRule(DisplayObject& hazard, const ContactOther& other);
    void liftSwitch(const ContactOther& other);
    void specialSensor(const ContactOther& other);
    void finishRule(const ContactOther& other);

    void death(const std::string& by, DisplayObject* flash);
    void swallow(const ContactOther& other, const std::string& by);
    void reveal(const TriggerRow& row);
    void arm();
    void complete();

    Context& ctx_;
    StatisticsStore& store_;
    PlayMode mode_;
    LevelExits exits_;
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
