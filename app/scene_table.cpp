/*
 * Ties scene names to the factories that build the scenes, and tells by name where panel keys
 * apply. The normal and blind variants share a factory and differ only in the PlayMode bound here.
 */
#include "app/scene_table.h"

#include "scene/director.h"
#include "level/level_scene.h"
#include "screens/about.h"
#include "screens/celebration_screen.h"
#include "screens/fail_screen.h"
#include "screens/menu.h"
#include "screens/practice_arena.h"
#include "screens/statistics_screen.h"

namespace drift {

void registerScenes(Director& director, const std::vector<LevelRecord>& layout) {
    director.registerScene("menu", makeMenuScene);
    director.registerScene("about", makeAboutScene);
    // The capture is by reference, so the stored lambda reads the caller's vector whenever it
    // runs; a temporary passed as layout would dangle.
    director.registerScene("level1", [&layout](Context& ctx) { return makeLevelScene(ctx, PlayMode::Normal, layout); });
    director.registerScene("blindLevel",
                           [&layout](Context& ctx) { return makeLevelScene(ctx, PlayMode::Blind, layout); });
    director.registerScene("howTo", makePracticeScene);
    director.registerScene("fail", [](Context& ctx) { return makeFailScene(ctx, PlayMode::Normal); });
    director.registerScene("blindFail", [](Context& ctx) { return makeFailScene(ctx, PlayMode::Blind); });
    // The autoplayer compares the current scene's name with this string, "blind100Percent" and
    // both level names, so renaming one means changing scenesOf there too.
    director.registerScene("100Percent", [](Context& ctx) { return makeCelebrationScene(ctx, PlayMode::Normal); });
    director.registerScene("blind100Percent", [](Context& ctx) { return makeCelebrationScene(ctx, PlayMode::Blind); });
    director.registerScene("stats", [](Context& ctx) { return makeStatisticsScene(ctx, PlayMode::Normal); });
    director.registerScene("blindStats", [](Context& ctx) { return makeStatisticsScene(ctx, PlayMode::Blind); });
}

bool takesPanelKeys(const std::string& scene) {
    // Exact, case-sensitive match: an empty or unlisted name gives false, so a new
    // panel-controlled scene must be added here as well as registered.
    return scene == "level1" || scene == "blindLevel" || scene == "howTo";
}

}  // namespace drift
