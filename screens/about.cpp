/*
 * Shows one picture and a button whose tap asks the director for the menu.
 */
#include "screens/about.h"

#include "scene/director.h"
#include "screens/button_pair.h"

namespace drift {

namespace {

class AboutScene : public Scene {
public:
    explicit AboutScene(Context& ctx) : Scene(ctx, Route::About) {}

    void create() override {
        view().newBackground("aboutApp.png");
        // The action captures the context pointer, not the scene.
        Context* c = &ctx;
        mainButton_ = makeButtonPair(view(), {"mainBtn", "mainStat.png", "main2Btn", "mainStat2.png"}, 90, 90, 300, 260,
                                     Activation::Tap, [c] { c->director.gotoScene(Route::Menu); });
    }
    // Needs the pair made in create: reset writes through its pressed pointer, which is null until
    // then.
    void showBefore() override { mainButton_.reset(); }

private:
    ButtonPair mainButton_;
};

}  // namespace

std::unique_ptr<Scene> makeAboutScene(Context& ctx) {
    return std::make_unique<AboutScene>(ctx);
}

}  // namespace drift
