#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "app/game.h"
#include "platform/parse_error.h"
#include "platform/result.h"
#include "platform/warnings.h"
#include "program/autoplay_run.h"
#include "program/command_line.h"
#include "program/say.h"

int main(int argc, char** argv) try {
    // Everything below the program that does not stop the game says so here.
    drift::setWarningSink(drift::say);
    drift::CommandLine line;
    if (const std::optional<int> done = drift::readCommandLine(argc, argv, line)) return *done;
    const std::unique_ptr<drift::AutoplayRun> autoplay = drift::makeAutoplayRun(line);
    if (const std::optional<int> stop = autoplay->start()) return *stop;

    // On the heap: in a browser the frames go on after main has returned to the page.
    auto game = std::make_unique<drift::Game>(line.game);
    if (const drift::Status started = game->startUp(); !started) {
        drift::say(started.error());
        return 1;
    }
    game->script(std::move(line.touches));
    if (const std::optional<int> stop = autoplay->play(*game)) return *stop;
    return autoplay->finish(game->run());
} catch (const drift::ParseError& e) {
    // A file start-up needs that cannot be used (the layout): it names the file and the record.
    drift::say(e.what());
    return 1;
} catch (const std::exception& e) {
    // An exception nothing else caught ends the run with its message and status 1, not an abort.
    drift::say(e.what());
    return 1;
}
