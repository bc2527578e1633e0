#pragma once
#include <cstddef>
#include <iterator>

#include "stats/play_mode.h"

namespace drift {

/// The screens of the game. A screen that belongs to a play mode (the level, the fail screen, the
/// celebration, the statistics) has one route for each mode; the others have one route.
enum class Screen { Menu, About, Practice, Level, Fail, Celebration, Statistics };
inline constexpr std::size_t screenCount = static_cast<std::size_t>(Screen::Statistics) + 1;

/// Every route of the scene table. A scene asks for another by one of these, never by a name, so
/// a route that does not exist cannot be asked for.
enum class Route {
    Menu,
    About,
    Practice,
    Level,
    BlindLevel,
    Fail,
    BlindFail,
    Celebration,
    BlindCelebration,
    Statistics,
    BlindStatistics
};

struct RouteEntry {
    Route route;
    const char* name;  ///< the scene's name as the trace writes it ("scene" and "goto" events)
    Screen screen;
    PlayMode mode;  ///< Normal for the screens of no mode
};

/// The one table of routes, in the order of Route: which name each route has in the trace, and
/// which mode goes to which scene.
inline constexpr RouteEntry routeTable[] = {
    {Route::Menu, "menu", Screen::Menu, PlayMode::Normal},
    {Route::About, "about", Screen::About, PlayMode::Normal},
    {Route::Practice, "howTo", Screen::Practice, PlayMode::Normal},
    {Route::Level, "level1", Screen::Level, PlayMode::Normal},
    {Route::BlindLevel, "blindLevel", Screen::Level, PlayMode::Blind},
    {Route::Fail, "fail", Screen::Fail, PlayMode::Normal},
    {Route::BlindFail, "blindFail", Screen::Fail, PlayMode::Blind},
    {Route::Celebration, "100Percent", Screen::Celebration, PlayMode::Normal},
    {Route::BlindCelebration, "blind100Percent", Screen::Celebration, PlayMode::Blind},
    {Route::Statistics, "stats", Screen::Statistics, PlayMode::Normal},
    {Route::BlindStatistics, "blindStats", Screen::Statistics, PlayMode::Blind},
};

inline constexpr std::size_t routeCount = std::size(routeTable);

constexpr const RouteEntry& routeEntry(Route route) {
    return routeTable[static_cast<std::size_t>(route)];
}
/// The scene's name as the trace writes it.
constexpr const char* routeName(Route route) {
    return routeEntry(route).name;
}
constexpr Screen routeScreen(Route route) {
    return routeEntry(route).screen;
}
constexpr PlayMode routeMode(Route route) {
    return routeEntry(route).mode;
}

/// Whether the screen has a route of its own for each play mode.
constexpr bool screenHasModes(Screen screen) {
    for (const RouteEntry& entry : routeTable)
        if (entry.screen == screen && entry.mode == PlayMode::Blind) return true;
    return false;
}

/// The route to the screen in the mode; a screen of no mode has the one route whatever the mode.
constexpr Route routeTo(Screen screen, PlayMode mode) {
    const PlayMode wanted = screenHasModes(screen) ? mode : PlayMode::Normal;
    for (const RouteEntry& entry : routeTable)
        if (entry.screen == screen && entry.mode == wanted) return entry.route;
    return Route::Menu;  // not reached: the checks below prove every screen has its routes
}

namespace route_checks {

constexpr bool inRouteOrder() {
    for (std::size_t i = 0; i < routeCount; ++i)
        if (static_cast<std::size_t>(routeTable[i].route) != i) return false;
    return true;
}

constexpr bool sameText(const char* a, const char* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr bool namesDiffer() {
    for (std::size_t i = 0; i < routeCount; ++i)
        for (std::size_t j = i + 1; j < routeCount; ++j)
            if (sameText(routeTable[i].name, routeTable[j].name)) return false;
    return true;
}

// Each screen has one route, or exactly one for each mode.
constexpr bool oneRoutePerScreenAndMode() {
    for (std::size_t i = 0; i < routeCount; ++i) {
        int normal = 0, blind = 0;
        for (const RouteEntry& entry : routeTable) {
            if (entry.screen != routeTable[i].screen) continue;
            (entry.mode == PlayMode::Normal ? normal : blind) += 1;
        }
        if (normal != 1 || blind > 1) return false;
    }
    return true;
}

}  // namespace route_checks

static_assert(static_cast<std::size_t>(Route::BlindStatistics) + 1 == routeCount,
              "every route has a line in the table");
static_assert(route_checks::inRouteOrder(), "the route table lists the routes in the order of Route");
static_assert(route_checks::namesDiffer(), "two routes have the same name");
static_assert(route_checks::oneRoutePerScreenAndMode(), "a screen has two routes for one mode, or none");

}  // namespace drift
