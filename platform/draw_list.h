#pragma once
#include <string>
#include <vector>

namespace drift {

/// A colour as red, green and blue on a scale of 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1;
};

/// One picture or text of a frame. Places are in content units (x right, y down): the item's
/// centre, or its top-left corner when anchorTopLeft; the rotation is in degrees clockwise about
/// the centre. The strings are borrowed from whoever built the frame and must hold until it is
/// drawn.
struct DrawItem {
    enum class Kind {
        Picture,  ///< an image file under the asset directory, drawn at width x height
        Text,     ///< a text in the bold font at fontSize, in its colour, at the size it renders
    };
    Kind kind = Kind::Picture;
    const std::string* file = nullptr;  ///< Picture
    const std::string* text = nullptr;  ///< Text
    int fontSize = 0;
    Color color;
    float width = 0, height = 0;
    float x = 0, y = 0, rotation = 0;
    bool anchorTopLeft = false;
};

/// What one frame shows, in a content area of width x height content units: the items in order
/// (later ones on top), the darkness of a fade over them (0 to 1), the items drawn over the fade,
/// a picture that covers the whole content area over all of that, and a picture on the window's
/// bottom edge, outside the content area, of edgeWidth x edgeHeight content units.
struct FrameContent {
    float width = 0, height = 0;
    std::vector<DrawItem> items;
    float fadeDarkness = 0;
    std::vector<DrawItem> overFade;
    const std::string* cover = nullptr;
    const std::string* edgePicture = nullptr;
    float edgeWidth = 0, edgeHeight = 0;
};

/// Tells whether a frame would now look different from the last one looked at: an item moved,
/// turned, was resized, appeared, disappeared or changed its picture, text, font size or colour,
/// or the fade, the cover or the edge picture changed. A frame in which nothing changed needs no
/// drawing. It keeps a copy of what the last frame showed, so it needs no help from the code that
/// builds the frames.
class FrameChanges {
public:
    /// True when the frame looks different from the last call, or on the first call; keeps what it
    /// looks like now for the next.
    bool changedSince(const FrameContent& frame);
    /// Forgets the last look, so the next changedSince is true whatever the frame shows.
    void forget() { known_ = false; }

private:
    /// What one drawn item looks like, with copies of its strings.
    struct Look {
        DrawItem::Kind kind = DrawItem::Kind::Picture;
        std::string file, text;
        int fontSize = 0;
        float r = 0, g = 0, b = 0;
        float width = 0, height = 0, x = 0, y = 0, rotation = 0;
        bool anchorTopLeft = false;
    };
    static bool sameLook(const Look& look, const DrawItem& item);
    static void takeLook(Look& look, const DrawItem& item);
    /// Compares the items with the looks from `first` on, takes the new looks; true when any differs.
    bool lookAt(const std::vector<DrawItem>& items, size_t first);

    bool known_ = false;
    float width_ = 0, height_ = 0, fadeDarkness_ = 0;
    std::string cover_, edgePicture_;
    bool hasCover_ = false, hasEdgePicture_ = false;
    float edgeWidth_ = 0, edgeHeight_ = 0;
    size_t itemCount_ = 0;  ///< of the last frame's items; the looks of its overFade items follow
    std::vector<Look> looks_;
};

}  // namespace drift
