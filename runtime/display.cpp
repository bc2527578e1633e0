/*
 * Keeps a scene's objects and turns them into draw items. Each factory fills in an object and
 * passes it through insert, which links it to its view; text changes then use that link to measure
 * and trace. Removing an object only marks it and tells the releaser, while its memory stays with
 * the view until the view is destroyed. Drawing and lookup therefore walk a list that still holds
 * removed objects.
 */
#include "runtime/display.h"

#include <cmath>

#include "platform/det_math.h"
#include "platform/fonts.h"
#include "runtime/trace.h"

namespace drift {

namespace {
constexpr float contentWidth = 480;
constexpr float contentHeight = 320;
constexpr float degreesToRadians = 3.14159265358979323846f / 180.0f;
}  // namespace

void DisplayObject::setText(const std::string& text) {
    text_ = text;
    // Without a view there are no fonts and no trace, so only the string changes and the old width
    // and height stay.
    if (view_) {
        if (view_->fonts_) view_->fonts_->measure(text_, fontSize, width, height);
        view_->traceText(*this);
    }
}

bool DisplayObject::contains(float px, float py) const {
    float cx = x, cy = y;
    if (anchorTopLeft) {
        cx = x + width / 2;
        cy = y + height / 2;
    }
    // Turn the point back by the object's rotation so the test is against an upright box.
    const float angle = -rotation * degreesToRadians;
    // The offset from the centre is turned by the negative angle. A 40 x 20 box at (100, 100)
    // rotated 90 degrees, tested at (100, 115): dx = 0, dy = 15, s = -1, c = 0 give ux = 15, uy =
    // 0, which is inside; unrotated, 15 would exceed the half height of 10. Points on the edge
    // count as inside.
    const float dx = px - cx, dy = py - cy;
    float s, c;
    detSinCos(angle, &s, &c);
    const float ux = dx * c - dy * s;
    const float uy = dx * s + dy * c;
    return std::fabs(ux) <= width / 2 && std::fabs(uy) <= height / 2;
}

View::View(std::string sceneName, Trace* trace, ObjectReleaser* releaser, const Fonts* fonts)
    : sceneName_(std::move(sceneName)), trace_(trace), releaser_(releaser), fonts_(fonts) {}

View::~View() {
    // The objects are still alive here, as members are destroyed after this body. Removed objects
    // are released a second time, so a releaser must accept that.
    if (releaser_)
        for (auto& object : objects_) releaser_->release(*object);
}

DisplayObject& View::insert(std::unique_ptr<DisplayObject> object) {
    object->view_ = this;
    objects_.push_back(std::move(object));
    // The list holds pointers, so this reference stays valid when the vector grows.
    return *objects_.back();
}

DisplayObject& View::newImage(const std::string& name, const std::string& file, float width, float height, float x,
                              float y) {
    auto object = std::make_unique<DisplayObject>();
    object->name = name;
    object->kind = ObjectKind::Image;
    object->imageFile = file;
    object->width = width;
    object->height = height;
    object->x = x;
    object->y = y;
    return insert(std::move(object));
}

DisplayObject& View::newBackground(const std::string& file) {
    DisplayObject& object = newImage("background", file, contentWidth, contentHeight, 0, 0);
    object.anchorTopLeft = true;
    return object;
}

DisplayObject& View::newText(const std::string& name, const std::string& text, int fontSize, Color color, float x,
                             float y) {
    auto owned = std::make_unique<DisplayObject>();
    owned->name = name;
    owned->kind = ObjectKind::Text;
    owned->fontSize = fontSize;
    owned->color = color;
    owned->x = x;
    owned->y = y;
    // Inserted before the text is set, because setText measures and traces only through the view.
    DisplayObject& object = insert(std::move(owned));
    object.setText(text);
    return object;
}

DisplayObject& View::newShape(const std::string& name, float width, float height, float x, float y) {
    auto object = std::make_unique<DisplayObject>();
    object->name = name;
    object->kind = ObjectKind::Shape;
    object->width = width;
    object->height = height;
    object->x = x;
    object->y = y;
    object->visible = false;
    return insert(std::move(object));
}

DisplayObject* View::find(const std::string& name) const {
    // Searches from the back, so of several objects with one name the newest wins. Removed objects
    // can still be found.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if ((*it)->name == name) return it->get();
    return nullptr;
}

void View::remove(DisplayObject& object) {
    // A second call stops here, so the releaser hears of an object only once through this path.
    if (object.removed) return;
    object.removed = true;
    object.visible = false;
    object.onTouch = nullptr;
    object.onTap = nullptr;
    if (releaser_) releaser_->release(object);
}

void View::draw(std::vector<DrawItem>& items) const {
    for (const auto& owned : objects_) {
        const DisplayObject& object = *owned;
        if (!object.visible || object.removed) continue;
        DrawItem item;
        if (object.kind == ObjectKind::Image && !object.imageFile.empty()) {
            item.kind = DrawItem::Kind::Picture;
            // Points into the object, so the item must be used before the string changes or the
            // view is destroyed.
            item.file = &object.imageFile;
        } else if (object.kind == ObjectKind::Text) {
            item.kind = DrawItem::Kind::Text;
            item.text = &object.text_;
            item.fontSize = object.fontSize;
            item.color = object.color;
        } else {
            // Shapes and images without a file name end up here and add no item.
            continue;
        }
        item.width = object.width;
        item.height = object.height;
        item.x = object.x;
        item.y = object.y;
        item.rotation = object.rotation;
        item.anchorTopLeft = object.anchorTopLeft;
        items.push_back(item);
    }
}

void View::traceText(const DisplayObject& object) const {
    if (trace_) trace_->emit("text", {{"scene", sceneName_}, {"name", object.name}, {"text", object.text_}});
}

}  // namespace drift
