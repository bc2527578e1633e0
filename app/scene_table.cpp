/*
 * Registers, for each screen, the function that builds its scene. Every such function takes the
 * context and the play mode; the lambdas for the menu, about and practice screens drop the mode,
 * which their scenes do not take.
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

void registerScenes(Director& director, const LevelData& level) {
    director.registerScreen(Screen::Menu, [](Context& ctx, PlayMode) { return makeMenuScene(ctx); });
    director.registerScreen(Screen::About, [](Context& ctx, PlayMode) { return makeAboutScene(ctx); });
    director.registerScreen(Screen::Practice, [](Context& ctx, PlayMode) { return makePracticeScene(ctx); });
    // level is captured by reference and not copied, so a temporary passed in would be gone when
    // this runs.
    director.registerScreen(Screen::Level,
                            [&level](Context& ctx, PlayMode mode) { return makeLevelScene(ctx, mode, level); });
    director.registerScreen(Screen::Fail, makeFailScene);
    director.registerScreen(Screen::Celebration, makeCelebrationScene);
    director.registerScreen(Screen::Statistics, makeStatisticsScene);
}

}  // namespace drift
