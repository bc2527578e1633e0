/*
 * Compares a frame with stored copies of the last one and overwrites those copies in the same
 * pass. changedSince checks the frame-wide values first, then the two optional pictures, then runs
 * lookAt over items and overFade, whose looks sit back to back in looks_. No step may be skipped
 * once a change is found, or the next call would compare against stale values.
 */
#include "platform/draw_list.h"

namespace drift {

namespace {
const std::string& textOf(const std::string* text) {
    static const std::string none;
    return text ? *text : none;
}

// A changed optional picture: appeared, went, or names another file. Keeps the new one.
bool pictureChanged(const std::string* now, bool& had, std::string& was) {
    // The had flag keeps a missing picture distinct from one whose name is empty, since both are
    // stored as an empty string.
    const bool changed = (now != nullptr) != had || (now && *now != was);
    if (changed) {
        had = now != nullptr;
        was = textOf(now);
    }
    return changed;
}
}  // namespace

bool FrameChanges::sameLook(const Look& look, const DrawItem& item) {
    // Floats are compared exactly, so the smallest movement counts as a change.
    return look.kind == item.kind && look.x == item.x && look.y == item.y && look.rotation == item.rotation &&
           look.width == item.width && look.height == item.height && look.anchorTopLeft == item.anchorTopLeft &&
           look.fontSize == item.fontSize && look.r == item.color.r && look.g == item.color.g &&
           look.b == item.color.b && look.file == textOf(item.file) && look.text == textOf(item.text);
}

void FrameChanges::takeLook(Look& look, const DrawItem& item) {
    look.kind = item.kind;
    look.file = textOf(item.file);
    look.text = textOf(item.text);
    look.fontSize = item.fontSize;
    look.r = item.color.r;
    look.g = item.color.g;
    look.b = item.color.b;
    look.width = item.width;
    look.height = item.height;
    look.x = item.x;
    look.y = item.y;
    look.rotation = item.rotation;
    look.anchorTopLeft = item.anchorTopLeft;
}

bool FrameChanges::lookAt(const std::vector<DrawItem>& items, size_t first) {
    bool changed = false;
    size_t index = first;
    for (const DrawItem& item : items) {
        // Growing by one is enough as long as first is at most looks_.size(); the items pass
        // ensures that for the overFade pass.
        if (index == looks_.size()) {
            looks_.emplace_back();
            changed = true;
        }
        Look& look = looks_[index++];
        if (!sameLook(look, item)) {
            takeLook(look, item);
            changed = true;
        }
    }
    return changed;
}

bool FrameChanges::changedSince(const FrameContent& frame) {
    // The item count matters by itself: going from 3 items and 1 overFade to 2 and 2 could leave
    // all four looks equal though the fade now covers one fewer.
    bool changed = !known_ || frame.width != width_ || frame.height != height_ || frame.fadeDarkness != fadeDarkness_ ||
                   frame.items.size() != itemCount_ || frame.edgeWidth != edgeWidth_ || frame.edgeHeight != edgeHeight_;
    known_ = true;
    width_ = frame.width;
    height_ = frame.height;
    fadeDarkness_ = frame.fadeDarkness;
    edgeWidth_ = frame.edgeWidth;
    edgeHeight_ = frame.edgeHeight;
    if (pictureChanged(frame.cover, hasCover_, cover_)) changed = true;
    if (pictureChanged(frame.edgePicture, hasEdgePicture_, edgePicture_)) changed = true;
    itemCount_ = frame.items.size();
    if (lookAt(frame.items, 0)) changed = true;
    if (lookAt(frame.overFade, frame.items.size())) changed = true;
    const size_t looked = frame.items.size() + frame.overFade.size();
    // Only shrinking happens here, as lookAt has already added missing looks: 5 looks and 3 drawn
    // items leave 3.
    if (looked != looks_.size()) {
        looks_.resize(looked);
        changed = true;
    }
    return changed;
}

}  // namespace drift
