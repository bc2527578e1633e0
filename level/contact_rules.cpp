/*
 * Turns physics contacts into the course of one attempt. The callbacks that attach installs read
 * the tags of the object that was touched and lead on to a death, a swallowing, a revealed batch,
 * a rising lift or the finish. attach must run before contacts arrive, because the rules work
 * through the pointers it stores. Death and finish share outcomeDecided_, while swallowing has its
 * own set, swallowed_. A trigger is handled in two stages: its batch is revealed inside the
 * contact, and its hazards are activated later through the schedule.
 */
#include "level/contact_rules.h"

#include "scene/context.h"
#include "scene/game_state.h"
#include "level/object_tags.h"
#include "runtime/audio.h"
#include "runtime/physics.h"
#include "runtime/trace.h"
#include "stats/number_text.h"
#include "stats/statistics_store.h"

namespace drift {

namespace {
const ObjectTags& tagsOf(const ContactOther& other) {
    return LevelTags::of(other.userData);
}
}  // namespace

ContactRules::ContactRules(Context& ctx, StatisticsStore& store, PlayMode mode, const LevelData& level,
                           LevelOutcomes outcomes, Schedule schedule)
    : ctx_(ctx),
      store_(store),
      mode_(mode),
      level_(level),
      outcomes_(std::move(outcomes)),
      schedule_(std::move(schedule)) {}

// Keeps plain pointers to the objects passed in, and the callbacks capture this, so the objects
// and these rules must both live as long as contacts can arrive.
void ContactRules::attach(LevelObjects& objects, const SpikeWalls& walls, DisplayObject& specialSensor,
                          DisplayObject& finishLine, DisplayObject& block, DisplayObject& completionText) {
    objects_ = &objects;
    walls_ = walls;
    finishLine_ = &finishLine;
    block_ = &block;
    completionText_ = &completionText;

    walls.bottom->onCollision = [this](DisplayObject&, const ContactOther& other) { wallRule(Wall::Bottom, other); };
    walls.top->onCollision = [this](DisplayObject&, const ContactOther& other) { wallRule(Wall::Top, other); };
    specialSensor.onCollision = [this](DisplayObject& self, const ContactOther& other) {
        if (tagsOf(other).liftPair) swallow(other, self.name);
    };
    finishLine.onCollision = [this](DisplayObject&, const ContactOther& other) { finishRule(other); };
    const std::string* switchName = level_.roles.lift ? &level_.roles.lift->switchName : nullptr;
    // all and records run in parallel: index i means the same object in both. The hazard test
    // comes first, so a hazard gets hazardRule even if it also bears the switch's name.
    for (size_t i = 0; i < objects.all.size(); ++i) {
        DisplayObject& object = *objects.all[i];
        if (objects.isHazard(object))
            object.onCollision = [this](DisplayObject& self, const ContactOther& other) { hazardRule(self, other); };
        else if (switchName && objects.records[i]->name == *switchName)
            object.onCollision = [this](DisplayObject&, const ContactOther& other) { liftSwitch(other); };
    }
}

// One contact can take several branches: a trigger drifting Down that touches the bottom wall
// first reveals its batch and is then swallowed. At the top wall the same object is not swallowed,
// because Down is not Up, and it reveals nothing unless the table has a row for that wall too.
void ContactRules::wallRule(Wall wall, const ContactOther& other) {
    const bool bottom = wall == Wall::Bottom;
    const std::string& by = bottom ? walls_.bottom->name : walls_.top->name;
    const ObjectTags& tags = tagsOf(other);
    if (tags.player) death(by, bottom ? walls_.bottomFlash : walls_.topFlash);
    if (tags.identity) {
        if (const TriggerRow* row = level_.findTrigger(*tags.identity, wall)) {
            // The trigger is stored before arm is scheduled, since arm takes it from the state and
            // gets no argument. A row without this flag only reveals.
            if (row->recordsAndArms) ctx_.state.setMyCollision(row->trigger);
            reveal(*row);
            if (row->recordsAndArms) schedule_(10, [this] { arm(); });
        }
    }
    if (tags.drift == (bottom ? Drift::Down : Drift::Up)) swallow(other, by);
}

void ContactRules::hazardRule(DisplayObject& hazard, const ContactOther& other) {
    const ObjectTags& tags = tagsOf(other);
    if (tags.player) {
        death(hazard.name, nullptr);
        return;
    }
    // Drifting into its own wall: the wall's rule counts it; removing it here as well is harmless.
    const Drift drift = LevelTags::of(hazard.userData).drift;
    if ((drift == Drift::Down && tags.wall == Wall::Bottom) || (drift == Drift::Up && tags.wall == Wall::Top))
        hazard.view()->remove(hazard);
}

void ContactRules::liftSwitch(const ContactOther& other) {
    // The lift is used below without a check because attach installs this rule only when the level
    // has one. Touching the switch again just sets the same scale again.
    if (!tagsOf(other).player) return;
    for (const std::string& name : level_.roles.lift->pair) {
        DisplayObject* lift = objects_->find(name);
        if (lift && !lift->removed) ctx_.physics.setGravityScale(*lift, level_.roles.lift->risingGravityScale);
    }
}

void ContactRules::finishRule(const ContactOther& other) {
    if (!tagsOf(other).player || outcomeDecided_) return;
    outcomeDecided_ = true;
    ctx_.trace.emit("finish");
    if (ctx_.state.soundOn()) ctx_.audio.play(ctx_.state.finishSound, "finishSound");
    schedule_(10, [this] { complete(); });
}

// flash is null when a hazard kills, since only the two walls have a flash image.
void ContactRules::death(const std::string& by, DisplayObject* flash) {
    if (outcomeDecided_) return;
    outcomeDecided_ = true;
    ctx_.trace.emit("death", {{"by", by}});
    if (ctx_.state.soundOn()) ctx_.audio.play(ctx_.state.explosionSound, "explosionSound");
    if (flash) flash->visible = true;
    block_->visible = false;
    schedule_(10, [this] { outcomes_.died(); });
}

void ContactRules::swallow(const ContactOther& other, const std::string& by) {
    DisplayObject* object = other.object;
    // Each object is swallowed once: a hazard's own rule may already have taken it out of the
    // same contact, but the wall still counts it (once) and reports it.
    if (!swallowed_.insert(object).second) return;
    // The step is added first so that progress, the text and the trace see the new value: from 41,
    // the text becomes 42% and the trace reports 42. Other objects are traced with the percentage
    // unchanged.
    if (tagsOf(other).progressStep) {
        store_.attempt().currentPercent += 1;
        store_.progress();
        completionText_->setText(wholeNumberText(store_.attempt().currentPercent) + "%");
    }
    ctx_.trace.emit(
        "swallow",
        {{"object", other.name}, {"by", by}, {"percent", static_cast<long long>(store_.attempt().currentPercent)}});
    // Removal comes last, after the object's tags and name have been read.
    object->view()->remove(*object);
}

void ContactRules::reveal(const TriggerRow& row) {
    ctx_.trace.emit("reveal", {{"trigger", row.trigger}});
    const bool blind = mode_ == PlayMode::Blind;
    auto batch = objects_->batches.find(row.trigger);
    if (batch != objects_->batches.end()) {
        for (DisplayObject* member : batch->second) {
            if (member->removed) continue;
            // A hidden object is never drawn, and the blind level draws nothing it reveals.
            if (!blind && !LevelTags::of(member->userData).hidden) member->visible = true;
            // Non-hazards turn solid here. Hazards remain sensors and wait for arm to activate
            // them.
            if (!objects_->isHazard(*member)) ctx_.physics.setSensor(*member, false);
            ctx_.physics.setAwake(*member, true);
        }
    }
    // Unlike the members of a batch, the finish line is shown in blind mode too.
    if (row.armsFinishLine && !finishLine_->removed) {
        finishLine_->visible = true;
        ctx_.physics.setAwake(*finishLine_, true);
    }
}

void ContactRules::arm() {
    // The arming step reads the last recorded trigger when it runs, not when it was scheduled.
    const std::optional<std::string>& trigger = ctx_.state.myCollision();
    // With no trigger recorded, or one that the table lacks, arming does nothing.
    if (!trigger) return;
    ctx_.trace.emit("arm", {{"trigger", *trigger}});
    const TriggerRow* row = level_.findTrigger(*trigger);
    if (!row) return;
    auto batch = objects_->batches.find(row->trigger);
    if (batch != objects_->batches.end())
        for (DisplayObject* member : batch->second)
            if (!member->removed && objects_->isHazard(*member)) ctx_.physics.setActive(*member, true);
    if (row->armsFinishLine && !finishLine_->removed) ctx_.physics.setActive(*finishLine_, true);
}

void ContactRules::complete() {
    store_.completion();
    block_->visible = false;
    outcomes_.completed();
}

}  // namespace drift
