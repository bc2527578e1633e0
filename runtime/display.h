#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/touch_phase.h"

namespace drift {

class Fonts;
class Trace;
class View;
struct ContactOther;

/// One touch event in content units.
struct TouchEvent {
    TouchPhase phase;
    float x = 0, y = 0;
};

enum class ObjectKind {
    Image,  ///< an image file drawn at width x height
    Text,   ///< a text in the system's bold font; width and height are its measured bounds
    Shape,  ///< a plain rectangle that is never drawn (walls that only have a body)
};

/// One object of a scene's display list. Places are centres in content units (x right, y down),
/// rotations in degrees clockwise; full-screen backgrounds are anchored by their top-left corner.
class DisplayObject {
public:
    std::string name;
    ObjectKind kind = ObjectKind::Image;
    std::string imageFile;  ///< file name under assets/, for images
    float width = 0, height = 0;
    float x = 0, y = 0, rotation = 0;
    bool visible = true;
    bool anchorTopLeft = false;

    int fontSize = 0;
    Color color;
    const std::string& text() const { return text_; }
    /// Changes the text (and its measured bounds); traced as a "text" event.
    void setText(const std::string& text);

    /// Any-touch handler: gets every touch event that reaches the object; returns true when it
    /// handled the event, which then reaches nothing beneath.
    std::function<bool(const TouchEvent&)> onTouch;
    /// Tap handler: runs when a touch goes down and comes up again on this object.
    std::function<bool()> onTap;

    /// The owner's own handle on the object, opaque here (a scene keeps its tags for the object
    /// behind it); contacts hand on the other object's as it was when the contact began.
    std::uintptr_t userData = 0;

    /// Contact rule: runs when a contact between this object's body and another body begins.
    std::function<void(DisplayObject& self, const ContactOther& other)> onCollision;

    /// True once the object has been swallowed: gone from the view's drawing and from the world.
    bool removed = false;

    /// The view that owns the object.
    View* view() const { return view_; }

    /// True when the content point lies inside the object's (rotated) box.
    bool contains(float px, float py) const;

private:
    friend class View;
    std::string text_;
    View* view_ = nullptr;
};

/// Told when a view lets an object go (removed, or the view destroyed), so that what is bound to
/// the object elsewhere, such as its body in the physics world, goes with it.
class ObjectReleaser {
public:
    virtual ~ObjectReleaser() = default;
    virtual void release(DisplayObject& object) = 0;
};

/// A scene's display list. It owns its objects; drawing order is the order of insertion (later
/// objects on top). Texts are measured in fonts (none: they measure nothing). Objects the view lets
/// go of, and all of them when it is destroyed, go to the releaser.
class View {
public:
    View(std::string sceneName, Trace* trace, ObjectReleaser* releaser, const Fonts* fonts);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    /// An image drawn at width x height, centred at (x, y).
    DisplayObject& newImage(const std::string& name, const std::string& file, float width, float height, float x,
                            float y);
    /// A full-screen background: anchored at (0, 0), stretched to 480 x 320.
    DisplayObject& newBackground(const std::string& file);
    /// A text in the system's bold font, centred at (x, y); traced as a "text" event.
    DisplayObject& newText(const std::string& name, const std::string& text, int fontSize, Color color, float x,
                           float y);
    /// An undrawn rectangle, for bodies that are never seen.
    DisplayObject& newShape(const std::string& name, float width, float height, float x, float y);

    const std::vector<std::unique_ptr<DisplayObject>>& objects() const { return objects_; }
    /// The last object inserted under this name, or null.
    DisplayObject* find(const std::string& name) const;

    /// Takes the object out of the drawing and out of the physics world for good. Harmless twice.
    void remove(DisplayObject& object);

    /// Appends what the view shows to items, in drawing order: its visible images and texts
    /// (shapes never show). The items borrow the objects' strings.
    void draw(std::vector<DrawItem>& items) const;

private:
    friend class DisplayObject;
    DisplayObject& insert(std::unique_ptr<DisplayObject> object);
    void traceText(const DisplayObject& object) const;

    std::string sceneName_;
    Trace* trace_;
    ObjectReleaser* releaser_;
    const Fonts* fonts_;
    std::vector<std::unique_ptr<DisplayObject>> objects_;
};

}  // namespace drift
