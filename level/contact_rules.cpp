#include "level/contact_rules.h"

#include "scene/context.h"
#include "scene/director.h"
#include "scene/game_state.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "runtime/trace.h"
#include "stats/number_text.h"
#include "stats/statistics_store.h"

namespace drift {

namespace {
const char* const playerIdentity = "greenBlock";

bool is(const std::optional<std::string>& field, const char* value) {
    return field && *field == value;
}
}  // namespace

ContactRules::ContactRules(Context& ctx, StatisticsStore& store, PlayMode mode, LevelExits exits, Schedule schedule)
    : ctx_(ctx), store_(store), mode_(mode), exits_(exits), schedule_(std::move(schedule)) {}

void ContactRules::attach(LevelObjects& objects, const SpikeWalls& walls, DisplayObject& specialSensor,
                          DisplayObject& finishLine, DisplayObject& block, DisplayObject& completionText) {
    objects_ = &objects;
    walls_ = walls;
    finishLine_ = &finishLine;
    block_ = &block;
    completionText_ = &completionText;

    walls.bottom->onCollision = [this](DisplayObject&, const ContactOther& other) { wallRule(Wall::Bottom, other); };
    walls.top->onCollision = [this](DisplayObject&, const ContactOther& other) { wallRule(Wall::Top, other); };
    specialSensor.onCollision = [this](DisplayObject&, const ContactOther& other) { this->specialSensor(other); };
    finishLine.onCollision = [this](DisplayObject&, const ContactOther& other) { finishRule(other); };
    for (size_t i = 0; i < objects.all.size(); ++i) {
        DisplayObject& object = *objects.all[i];
        const LevelRecord& record = *objects.records[i];
        if (kindParameters(record.kind)->hazard)
            object.onCollision = [this](DisplayObject& self, const ContactOther& other) { hazardRule(self, other); };
        else if (record.name == "blueWall3")
            object.onCollision = [this](DisplayObject&, const ContactOther& other) { liftSwitch(other); };
    }
}

void ContactRules::wallRule(Wall wall, const ContactOther& other) {
    const bool bottom = wall == Wall::Bottom;
    if (is(other.myName, playerIdentity))
        death(bottom ? "spikeWall" : "spikeWall2", bottom ? walls_.bottomFlash : walls_.topFlash);
    if (other.myName) {
        if (const TriggerRow* row = findTrigger(*other.myName, wall)) {
            if (row->recordsAndArms) ctx_.state.setMyCollision(row->trigger);
            reveal(*row);
            if (row->recordsAndArms) schedule_(10, [this] { arm(); });
        }
    }
    if (is(other.direction, bottom ? "Down" : "Up")) swallow(other, bottom ? "spikeWall" : "spikeWall2");
}

void ContactRules::hazardRule(DisplayObject& hazard, const ContactOther& other) {
    if (is(other.myName, playerIdentity)) {
        death(hazard.name, nullptr);
        return;
    }
    // Drifting into its own wall: the wall's rule counts it; removing it here as well is harmless.
    if (is(hazard.direction, "Down") && is(other.myName, "spikeWall")) hazard.view()->remove(hazard);
    if (is(hazard.direction, "Up") && is(other.myName, "spikeWall2")) hazard.view()->remove(hazard);
}

void ContactRules::liftSwitch(const ContactOther& other) {
    if (!is(other.myName, playerIdentity)) return;
    for (const char* name : {"blueWall4", "blueWall5"}) {
        DisplayObject* lift = objects_->find(name);
        if (lift && !lift->removed) ctx_.physics.setGravityScale(*lift, -0.1f);
    }
}

void ContactRules::specialSensor(const ContactOther& other) {
    if (is(other.myName, "blueWall4") || is(other.myName, "blueWall5")) swallow(other, "spikeWall5");
}

void ContactRules::finishRule(const ContactOther& other) {
    if (!is(other.myName, playerIdentity) || outcomeDecided_) return;
    outcomeDecided_ = true;
    ctx_.trace.emit("finish");
    if (ctx_.state.soundOn()) ctx_.audio.play(ctx_.state.finishSound, "finishSound");
    schedule_(10, [this] { complete(); });
}

void ContactRules::death(const std::string& by, DisplayObject* flash) {
    if (outcomeDecided_) return;
    outcomeDecided_ = true;
    ctx_.trace.emit("death", {{"by", by}});
    if (ctx_.state.soundOn()) ctx_.audio.play(ctx_.state.explosionSound, "explosionSound");
    if (flash) flash->visible = true;
    block_->visible = false;
    const Route scene = exits_.fail;
    Context* c = &ctx_;
    schedule_(10, [c, scene] { c->director.gotoScene(scene); });
}

void ContactRules::swallow(const ContactOther& other, const std::string& by) {
    DisplayObject* object = other.object;
    // Each object is swallowed once: a hazard's own rule may already have taken it out of the
    // same contact, but the wall still counts it (once) and reports it.
    if (!swallowed_.insert(object).second) return;
    if (other.isEven) {
        store_.attempt().currentPercent += 1;
        store_.progress();
        completionText_->setText(wholeNumberText(store_.attempt().currentPercent) + "%");
    }
    ctx_.trace.emit(
        "swallow",
        {{"object", other.name}, {"by", by}, {"percent", static_cast<long long>(store_.attempt().currentPercent)}});
    object->view()->remove(*object);
}

void ContactRules::reveal(const TriggerRow& row) {
    ctx_.trace.emit("reveal", {{"trigger", row.trigger}});
    const bool blind = mode_ == PlayMode::Blind;
    auto batch = objects_->batches.find(row.trigger);
    if (batch != objects_->batches.end()) {
        for (DisplayObject* member : batch->second) {
            if (member->removed) continue;
            // The hidden trigger is never drawn, and the blind level draws nothing it reveals.
            if (!blind && member->name != "blueWall184") member->visible = true;
            if (!objects_->isHazard(*member)) ctx_.physics.setSensor(*member, false);
            ctx_.physics.setAwake(*member, true);
        }
    }
    if (row.armsFinishLine && !finishLine_->removed) {
        finishLine_->visible = true;
        ctx_.physics.setAwake(*finishLine_, true);
    }
}

void ContactRules::arm() {
    // The arming step reads the last recorded trigger when it runs, not when it was scheduled.
    const std::optional<std::string>& trigger = ctx_.state.myCollision();
    if (!trigger) return;
    ctx_.trace.emit("arm", {{"trigger", *trigger}});
    const TriggerRow* row = findTrigger(*trigger, Wall::Bottom);
    if (!row) row = findTrigger(*trigger, Wall::Top);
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
    ctx_.director.gotoScene(exits_.celebration);
}

}  // namespace drift
