#include "app/game.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/asset_manifest.h"
#include "app/pause_notice.h"
#include "app/scene_table.h"
#include "level/level_loader.h"
#include "level/player_controls.h"
#include "screens/menu.h"
#include "platform/data_folder_migration.h"
#include "platform/frame_loop.h"
#include "platform/quit_signals.h"
#include "platform/threads.h"
#include "platform/user_paths.h"
#include "platform/warnings.h"
#include "runtime/frame_builder.h"
#include "runtime/letterbox.h"

namespace drift {

namespace {
const char* phaseName(TouchPhase phase) {
    return phase == TouchPhase::Began ? "began" : phase == TouchPhase::Moved ? "moved" : "ended";
}

// The control of the side panels that a play action of the window stands for; none for the back
// button and fullscreen.
std::optional<Control> controlOf(Action action) {
    switch (action) {
        case Action::JumpLeft: return Control::JumpLeft;
        case Action::JumpRight: return Control::JumpRight;
        case Action::MoveLeft: return Control::MoveLeft;
        case Action::MoveRight: return Control::MoveRight;
        case Action::Back:
        case Action::Pause:
        case Action::Fullscreen: return std::nullopt;
    }
    return std::nullopt;
}
}  // namespace

Game::Game(GameOptions options) : options_(std::move(options)) {
    assetDir_ = options_.rootDir + "/assets";
}

Game::~Game() {
    if (director_) director_->shutdown();
    trace_.flush();
    // Every update made reaches the disk before the lock goes; what failed is tried once more.
    saveWriter_.reset();
    if (documents_) documents_->finish();
}

Status Game::startUp() {
    const std::string dataDir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    if (Status opened = openDocuments(dataDir); !opened) return opened;
    if (!options_.traceFile.empty())
        if (Status opened = trace_.open(options_.traceFile); !opened) return opened;
    if (Status loaded = loadGameFiles(); !loaded) return loaded;
    if (!options_.frameLogFile.empty())
        if (Status opened = frameLog_.open(options_.frameLogFile); !opened) return opened;
    if (!options_.recordFile.empty())
        if (Status opened = recorder_.open(options_.recordFile); !opened) return opened;
    if (Status opened = openDevices(); !opened) return opened;
    ads_ = std::make_unique<AdClient>(timers_, clock_, &trace_);
    if (Status wired = wireScenes(adSettingsFor(dataDir)); !wired) return wired;

    hideStatusBar();
    state_.setMostrarInterstitial("no");
    director_->gotoScene(Route::Menu, Effect::None, 0);
    return {};
}

Status Game::openDocuments(const std::string& dataDir) {
    // One data directory belongs to one running game: a second one stops here, before it has
    // opened, truncated or written anything.
    documents_ =
        std::make_unique<Documents>(dataDir, writeTracer(trace_),
                                    options_.documentsInMemory ? Documents::Storage::Memory : Documents::Storage::Disk);
    statistics_ = std::make_unique<Statistics>(*documents_);
    documents_->claimFiles({soundSettingFile});
    std::string lockMessage;
    switch (documents_->lock(lockMessage)) {
        case Documents::LockResult::Locked: break;
        case Documents::LockResult::Busy: return Status::failure(lockMessage);
        case Documents::LockResult::Unavailable:
            // A storage fault, not a reason to stop: the game plays on without saving, as it says.
            if (!lockMessage.empty()) warn(lockMessage);
            break;
    }
    if (options_.dataDir.empty()) {
        const DataFolderMove move = moveDoubledDataFolder(dataDir);
        if (!move.moved.empty())
            warn("moved " + std::to_string(move.moved.size()) + " file(s) from " + dataDir + doubledFolderName +
                 "/ up into " + dataDir);
        if (move.useOldFolder) {
            // Nothing moved: the old folder holds every value, and this run keeps to it rather than
            // starting afresh beside it.
            const std::string old = dataDir + doubledFolderName;
            warn(move.error + "; this run uses the files in " + old + ", and the next start tries the move again");
            std::string message;
            if (documents_->useSubfolder(doubledFolderName, message) == Documents::LockResult::Busy)
                return Status::failure(message);
            if (!message.empty()) warn(message);
        } else if (move.split) {
            warn(move.error + "; nothing is saved this run, so that neither folder's values are overwritten");
            documents_->stopSaving();
        } else if (!move.error.empty()) {
            warn(move.error);
        }
    }
    return {};
}

Status Game::loadGameFiles() {
    const std::vector<std::string> missing = missingAssets(assetDir_);
    if (!missing.empty()) {
        std::string error = "missing asset file " + assetDir_ + "/" + missing.front();
        if (missing.size() > 1) error += " (and " + std::to_string(missing.size() - 1) + " more)";
        return Status::failure(error);
    }
    const std::optional<std::string> fontPath = Fonts::findBoldFont();
    if (!fontPath)
        return Status::failure("no usable font: fontconfig finds no bold sans-serif font (install fonts-dejavu-core)");
    if (const Status opened = fonts_.open(*fontPath); !opened)
        return Status::failure("no usable font: " + opened.error());
    // A broken level folder is a ParseError that names the file, the line and the record; it ends
    // start-up at the program's edge.
    level_ = loadLevel(options_.levelDir.empty() ? shippedLevelDir(options_.rootDir) : options_.levelDir);
    for (const LevelKind& kind : level_.kinds)
        if (!missingAssets(assetDir_, {kind.image}).empty())
            return Status::failure(level_.folder + "/" + kindsFileName + ": kind " + kind.kind +
                                   ": missing asset file " + assetDir_ + "/" + kind.image);
    return {};
}

Status Game::openDevices() {
    std::unique_ptr<AudioBackend> backend;
    if (!options_.headless) {
        WindowOptions windowOptions = letterboxedWindow();
        windowOptions.fullscreen = options_.fullscreen;
        windowOptions.appId = desktopEntryId;
        // The player block, the one thing every screen of the game is about.
        windowOptions.iconFile = "greenBlock.png";
        windowOptions.nextFrameDue = [this](uint64_t nowNs) { return pacer_.nextDue(nowNs); };
        windowOptions.framePeriodNs = 1000000000 / VirtualClock::framesPerSecond;
        Result<std::unique_ptr<GameWindow>> window = GameWindow::open("driftblock", assetDir_, fonts_, windowOptions);
        if (!window) return Status::failure("cannot open the window: " + window.error());
        window_ = std::move(*window);
        // A frame must never wait for the disk: statistics are saved on a thread of their own.
        // (Headless runs have no frame to keep, and keep every write on the one thread.)
        if (!options_.documentsInMemory && threadsAvailable()) saveWriter_ = std::make_unique<SaveWriter>(*documents_);
        // The sound device opens beside the first frames, not before them; no sound card: play
        // on silently. (In a browser, where the game has one thread, it opens at once: there it
        // takes no time.)
        auto openMixer = [] {
            Result<std::unique_ptr<AudioBackend>> mixer = makeMixerAudio();
            if (!mixer) warn("no sound (" + mixer.error() + "); playing silent");
            releaseSdlThreadState();
            return mixer ? std::move(*mixer) : nullptr;
        };
        backend = threadsAvailable() ? makeOpeningAudio(openMixer) : openMixer();
    }
    if (!backend) backend = makeSilentAudio();
    audio_ = std::make_unique<Audio>(std::move(backend), assetDir_, &trace_);
    return {};
}

AdSettings Game::adSettingsFor(const std::string& dataDir) const {
    // The shipped settings, then the player's own where present. With no settings at all the
    // advert client reports a failed start-up and the menu simply shows no adverts.
    // A settings file that cannot be used is said through warn() and left out: adverts are no
    // reason to stop the game.
    AdSettings adSettings = loadAdSettings(assetDir_ + "/adSettings.json", AdSettings{});
    if (!dataDir.empty() && !options_.documentsInMemory)
        adSettings = loadAdSettings(dataDir + "/adSettings.json", adSettings);
    return adSettings;
}

Status Game::wireScenes(const AdSettings& adSettings) {
    director_ = std::make_unique<Director>();
    GameWindow* window = window_.get();
    context_ = std::unique_ptr<Context>(new Context{
        clock_, timers_, trace_, physics_, *audio_, *documents_, *statistics_, *ads_, tweens_, *director_, state_,
        fonts_, adSettings, [window] {
            return window ? window->visibleHeight() : visibleHeightFor(defaultWindowWidth, defaultWindowHeight);
        }});
    director_->attach(*context_);
    registerScenes(*director_, level_);
    if (const std::optional<Screen> missing = director_->screenWithoutScene()) {
        return Status::failure(std::string("the scene table has no scene for the route ") +
                               routeName(routeTo(*missing, PlayMode::Normal)));
    }
    return {};
}

void Game::script(std::vector<ScriptedTouch> touches) {
    script_ = std::move(touches);
    scriptNext_ = 0;
}

void Game::addScript(const std::vector<ScriptedTouch>& touches) {
    script_.insert(script_.end(), touches.begin(), touches.end());
}

void Game::deliverDueScript() {
    const int64_t now = clock_.nowMs();
    while (scriptNext_ < script_.size() && script_[scriptNext_].ms <= now) {
        const ScriptedTouch& t = script_[scriptNext_++];
        switch (t.phase) {
            case ScriptedTouch::Phase::Down: touch(TouchPhase::Began, t.x, t.y); break;
            case ScriptedTouch::Phase::Move: touch(TouchPhase::Moved, t.x, t.y); break;
            case ScriptedTouch::Phase::Up: touch(TouchPhase::Ended, t.x, t.y); break;
            case ScriptedTouch::Phase::Tap:
                touch(TouchPhase::Began, t.x, t.y);
                touch(TouchPhase::Ended, t.x, t.y);
                break;
        }
    }
}

void Game::touch(TouchPhase phase, float x, float y) {
    recorder_.record(clock_.nowMs(), phase, x, y);
    TouchOutcome outcome;
    // A touch that closes the interstitial belongs to the advert until the finger lifts.
    if (phase == TouchPhase::Began && ads_->closeInterstitialOnTouch()) swallowingTouch_ = true;
    Scene* scene = director_->current();
    if (swallowingTouch_) {
        outcome.target = "adInterstitial";
        touches_.forget();
    } else if (scene && !director_->changing()) {
        outcome = touches_.deliver(scene->view(), director_->entryCount(), TouchEvent{phase, x, y},
                                   [this] { return !director_->changing(); });
    } else {
        // No touches are taken while a scene change runs.
        touches_.forget();
    }
    if (phase == TouchPhase::Ended) swallowingTouch_ = false;
    trace_.emit("touch", {{"phase", phaseName(phase)},
                          {"x", x},
                          {"y", y},
                          {"target", outcome.target.empty() ? nlohmann::json(nullptr) : nlohmann::json(outcome.target)},
                          {"tap", outcome.tap}});
}

bool Game::panelKeysActive() const {
    const Scene* scene = director_->current();
    return scene && scene->panelsAreControls();
}

void Game::input(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Finger: pointer(event.phase, event.x, event.y); break;
        case InputEvent::Kind::Action: action(event.action, event.phase); break;
        case InputEvent::Kind::Suspend: suspend(); break;
        case InputEvent::Kind::Resume: windowResumed(); break;
    }
}

void Game::action(Action action, TouchPhase phase) {
    if (action == Action::Back) {
        back();
    } else if (action == Action::Pause) {
        pauseKey();
    } else if (action == Action::Fullscreen) {
        if (window_) window_->setFullscreen(!window_->fullscreen());
    } else if (const std::optional<Control> control = controlOf(action)) {
        // A play action is a finger on its control's panel, only where the panels are the controls,
        // and while the game stands still (the key that resumes a level only resumes it).
        const PanelPoint point = panelPoint(*control);
        if (panelKeysActive() || suspended()) pointer(phase, point.x, point.y);
    }
}

void Game::pointer(TouchPhase phase, float x, float y) {
    // Away from the window nothing is touched, and a touch the scene had down is over for it.
    if (away_) {
        touches_.forget();
        return;
    }
    // The top overlay gets the touch first. A touch that went down on an overlay stays away from
    // the scene until it lifts, even when the overlay closed on it (the touch that resumes a
    // level only resumes it: it pushes nothing).
    // The menu's quit question goes with the next touch, which acts on the menu as ever.
    if (askingToQuit() && phase == TouchPhase::Began) closeTopOverlay();
    Overlay* top = director_->topOverlay();
    if (overlayTouch_ || top) {
        const OverlayAnswer answer = top ? top->touch(TouchEvent{phase, x, y}) : OverlayAnswer::Take;
        if (answer != OverlayAnswer::Pass || overlayTouch_) {
            if (answer == OverlayAnswer::Close) closeTopOverlay();
            if (phase == TouchPhase::Began) overlayTouch_ = true;
            if (phase == TouchPhase::Ended) overlayTouch_ = false;
            touches_.forget();
            return;
        }
    }
    touch(phase, x, y);
}

bool Game::showStill(const View& view, int waitMs) {
    catchQuitSignals();
    if (quitSignal() != 0) quitRequested_ = true;
    if (!window_) return !quitRequested_;
    std::vector<InputEvent> events;
    if (!window_->poll(events)) quitRequested_ = true;
    for (const InputEvent& e : events) {
        if (e.kind != InputEvent::Kind::Action) continue;
        if (e.action == Action::Back) quitRequested_ = true;
        if (e.action == Action::Fullscreen) window_->setFullscreen(!window_->fullscreen());
    }
    window_->present(frameOf(&view));
    if (!quitRequested_) window_->waitForEvent(waitMs);
    return !quitRequested_;
}

void Game::back() {
    if (away_) return;
    if (paused()) {
        // Esc on the pause leaves the level as its own way out does (the statistics updated on
        // leaving), with the fade of every way to the menu.
        closeTopOverlay();
        director_->gotoScene(Route::Menu, Effect::Fade, Director::fadeMs);
        return;
    }
    if (askingToQuit()) {
        closeTopOverlay();
        quitRequested_ = true;
        return;
    }
    if (Overlay* top = director_->topOverlay()) {
        const OverlayAnswer answer = top->back();
        if (answer == OverlayAnswer::Close) closeTopOverlay();
        if (answer != OverlayAnswer::Pass) return;
    }
    // As on a phone, the back button first closes an advert that covers the screen.
    if (ads_->closeInterstitialOnTouch()) return;
    const Scene* scene = director_->current();
    if (!scene || director_->changing()) return;
    if (scene->route() == Route::Menu) {
        // A page in a browser has no end of its own (closing its tab is the way out), so there
        // the menu's back button does nothing rather than stop the game in an open page. On the
        // desktop the first press asks, and the next one quits.
        if (programCanQuit()) {
            std::unique_ptr<Overlay> notice = makeQuitNotice(fonts_);
            quitNotice_ = notice.get();
            director_->pushOverlay(std::move(notice));
        }
        return;
    }
    // A level pauses; once its attempt is decided (a death in the frame of the press), its own
    // way out goes on to the fail screen or the celebration.
    if (scene->waitsToResume()) {
        if (!scene->leavingByItself()) pause();
        return;
    }
    // Every screen's way to the menu fades for the same 800 ms; the level scenes, which have no
    // such button, update the statistics on leaving as on any other way out.
    director_->gotoScene(Route::Menu, Effect::Fade, Director::fadeMs);
}

void Game::pauseKey() {
    if (away_) return;
    if (paused()) {
        closeTopOverlay();
        return;
    }
    if (askingToQuit()) closeTopOverlay();
    const Scene* scene = director_->current();
    if (!scene || director_->changing()) return;
    if (scene->waitsToResume()) {
        if (!scene->leavingByItself()) pause();
    } else if (scene->route() == Route::Menu) {
        pressButton("playBtn");
    }
}

void Game::pause() {
    if (paused()) return;
    std::unique_ptr<Overlay> notice = makePauseNotice(fonts_);
    pauseNotice_ = notice.get();
    director_->pushOverlay(std::move(notice));
    holdChanged();
}

bool Game::pressButton(const std::string& name) {
    // A press through a key is a tap at the button's middle: the same touches in the trace and in
    // a recording, the same handler, the same route.
    const Scene* scene = director_->current();
    const DisplayObject* button = scene ? scene->view().find(name) : nullptr;
    if (!button || !button->visible) return false;
    const float x = button->x, y = button->y;
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
    return true;
}

void Game::suspend() {
    // A scripted run (a replay, or the autoplayer playing its plan) is watched, not played: it
    // goes on whatever the window's focus, since its touches would otherwise wait for a tap that
    // nobody gives. Once its last touch is delivered the player has the game, and the next time
    // the window is left it suspends as usual.
    if (scriptNext_ < script_.size()) return;
    away_ = true;
    // A level pauses, and stays paused when the window is back, so that nobody dies while finding
    // the window again; the frozen frame says so meanwhile.
    const Scene* scene = director_->current();
    if (scene && scene->waitsToResume() && !scene->leavingByItself()) pause();
    holdChanged();
}

void Game::windowResumed() {
    if (!away_) return;
    away_ = false;
    // Menus and screens go on at once; a level stays under its pause notice until a touch or key.
    holdChanged();
}

void Game::closeTopOverlay() {
    if (director_->topOverlay() == pauseNotice_) pauseNotice_ = nullptr;
    if (director_->topOverlay() == quitNotice_) quitNotice_ = nullptr;
    director_->popOverlay();
    holdChanged();
}

void Game::holdChanged() {
    // The sound stands still with the game, and goes on with it.
    const bool held = suspended();
    if (held == audioHeld_) return;
    audioHeld_ = held;
    if (held) audio_->suspend();
    else audio_->resume();
}

void Game::takeWindowInput() {
    if (!window_) return;
    // The window learns where keys act before it turns key presses into events; the events are
    // checked again as they are taken, since one of them can change the scene.
    window_->setPlayActionsActive(panelKeysActive());
    std::vector<InputEvent> events;
    if (!window_->poll(events)) close();
    for (const InputEvent& e : events) input(e);
}

void Game::close() {
    quitRequested_ = true;
    closed_ = true;
}

void Game::frame() {
    step(true);
}

bool Game::still() {
    return !suspended() && !frameHook_ && !director_->changing() && !tweens_.active() && !physics_.isRunning() &&
           !ads_->interstitialShown() && !audio_->audible();
}

std::optional<int64_t> Game::nextDueMs() const {
    std::optional<int64_t> due = timers_.nextDueMs();
    const auto sooner = [&due](int64_t ms) {
        if (!due || ms < *due) due = ms;
    };
    if (scriptNext_ < script_.size()) sooner(script_[scriptNext_].ms);
    for (const auto& shot : options_.screenshots) sooner(shot.first);
    if (untilMs_) sooner(*untilMs_);
    return due;
}

void Game::sleepWhileStill() {
    // Up to the frame that reaches the next due time (that one is drawn), at most a second: a
    // signal that ends the run is seen within it.
    if (quitSignal() != 0) return;
    constexpr int64_t longest = VirtualClock::framesPerSecond;
    int64_t frames = longest;
    if (const std::optional<int64_t> due = nextDueMs()) {
        const int64_t dueFrame = (*due * VirtualClock::framesPerSecond + 999) / 1000;
        frames = std::clamp<int64_t>(dueFrame - clock_.frame(), 1, longest);
    }
    audio_->rest();
    const int64_t came = window_->sleepFrames(frames);
    if (came == 0) {
        // Input came before the next frame is due: it is taken now, and the frame runs at its time.
        while (!quitRequested_ && quitSignal() == 0 && !suspended() && !window_->waitForNextFrame()) takeWindowInput();
        return;
    }
    // The frames that came due meanwhile, one by one (a timer due among them fires on its own
    // frame), without input or drawing; the last of them, run next, takes what woke the window.
    for (int64_t i = 1; i < came && !quitRequested_ && quitSignal() == 0 && !(untilMs_ && clock_.nowMs() >= *untilMs_);
         ++i)
        step(false);
}

void Game::step(bool live) {
    const FrameLog::Clock::time_point start =
        frameLog_.isOpen() ? FrameLog::Clock::now() : FrameLog::Clock::time_point{};
    if (!suspended()) {
        if (frameHook_) frameHook_(*this);
        deliverDueScript();
    }
    if (live) takeWindowInput();
    holdChanged();
    if (suspended()) {
        // Nothing advances; the window keeps showing the frame as it stands.
        if (window_) window_->present(frameContent());
        return;
    }
    clock_.advanceFrame();
    const int64_t now = clock_.nowMs();
    timers_.runDue(now);
    tweens_.advance(now);
    director_->advance(now);
    ads_->advance(now);
    if (!director_->changing()) physics_.step();
    takeScreenshots();
    if (!window_) return;
    const FrameLog::Clock::time_point drawStart =
        frameLog_.isOpen() ? FrameLog::Clock::now() : FrameLog::Clock::time_point{};
    const bool shown = live && window_->present(frameContent());
    if (frameLog_.isOpen()) frameLog_.frame(start, drawStart, FrameLog::Clock::now(), shown);
}

const FrameContent& Game::frameContent() {
    const int64_t now = clock_.nowMs();
    const Scene* shown = director_->showingLeaving(now) ? director_->leaving() : director_->current();
    const Overlay* top = director_->topOverlay();
    buildFrame(frame_, shown ? &shown->view() : nullptr, director_->fadeDarkness(now), ads_.get(),
               top ? &top->view() : nullptr);
    return frame_;
}

void Game::takeScreenshots() {
    const int64_t now = clock_.nowMs();
    for (auto it = options_.screenshots.begin(); it != options_.screenshots.end();) {
        if (it->first <= now) {
            if (const Status saved = saveScreenshot(frameContent(), assetDir_, fonts_, it->second); !saved)
                warn("screenshot " + it->second + " not saved: " + saved.error());
            it = options_.screenshots.erase(it);
        } else {
            ++it;
        }
    }
}

int Game::run() {
    // Headless runs without --until stop ten seconds after the last scripted touch.
    std::optional<int64_t> until = options_.untilMs;
    if (!until && options_.headless) until = (script_.empty() ? 0 : script_.back().ms) + 10000;
    // A terminal that closes (SIGHUP), SIGQUIT, and SIGINT or SIGTERM where the window does not
    // take them already, end the run as a quit does: every save drained, the trace whole.
    catchQuitSignals();
    untilMs_ = until;
    runFrameLoop(
        window_.get(),
        [this, until] {
            // As closing the window does: a level under way is left first, so its attempt counts.
            if (quitSignal() != 0 && !closed_) close();
            if (quitRequested_ || (until && clock_.nowMs() >= *until)) return false;
            frame();
            return !quitRequested_;
        },
        [this] {
            if (suspended()) {
                // A suspended game has no frames to pace: it waits for the window's next event (and
                // draws now and then, so that an uncovered window shows its picture again).
                window_->waitForEvent(250);
                return;
            }
            if (still()) {
                sleepWhileStill();
                return;
            }
            // Input is taken the moment it arrives, so that the sound of a jump starts without
            // waiting for the next frame. It acts exactly as at the start of that frame would: the
            // virtual clock has not moved, and the push applies at the frame's physics step.
            while (!quitRequested_ && quitSignal() == 0 && !suspended() && !window_->waitForNextFrame())
                takeWindowInput();
        },
        [this] {
            // Closing mid-level must not lose the attempt's result: the level is left first.
            if (closed_) director_->leaveForQuit();
            director_->shutdown();
            trace_.emit("quit");
            // The run itself went as it should, but a trace or record that is missing part of it
            // must not pass for a whole one: each said what failed when it failed.
            const bool traceWhole = trace_.flush();
            const bool recordWhole = recorder_.close();
            exitCode_ = traceWhole && recordWhole ? 0 : 1;
        },
        [this](uint64_t nowNs) { return pacer_.nextDue(nowNs); });
    return exitCode_;
}

}  // namespace drift
