/*
 * Creates both images at one place and hangs a single shared handler on the normal one, as either
 * a tap or a touch listener.
 */
#include "screens/button_pair.h"

namespace drift {

ButtonPair makeButtonPair(View& view, const ButtonImages& images, float width, float height, float x, float y,
                          Activation activation, std::function<void()> action) {
    ButtonPair pair;
    pair.normal = &view.newImage(images.normalName, images.normalFile, width, height, x, y);
    pair.pressed = &view.newImage(images.pressedName, images.pressedFile, width, height, x, y);
    pair.pressed->visible = false;
    // The handler captures the image pointer itself, because the local pair is gone once this
    // function returns.
    DisplayObject* pressed = pair.pressed;
    auto activate = [pressed, action = std::move(action)] {
        pressed->visible = true;
        action();
        return true;
    };
    // With AnyTouch one press can run the action several times.
    if (activation == Activation::Tap) pair.normal->onTap = activate;
    else pair.normal->onTouch = [activate](const TouchEvent&) { return activate(); };
    return pair;
}

}  // namespace drift
