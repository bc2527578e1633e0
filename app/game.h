#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scene/context.h"
#include "scene/director.h"
#include "scene/game_state.h"
#include "app/input_script.h"
#include "level/level_data.h"
#include "runtime/ad_client.h"
#include "runtime/audio.h"
#include "platform/documents.h"
#include "runtime/frame_log.h"
#include "runtime/frame_pacer.h"
#include "platform/fonts.h"
#include "platform/result.h"
#include "runtime/physics.h"
#include "platform/save_writer.h"
#include "runtime/timers.h"
#include "runtime/touch_router.h"
#include "runtime/trace.h"
#include "runtime/tweens.h"
#include "runtime/virtual_clock.h"
#include "platform/window.h"
#include "stats/statistics.h"

namespace drift {

/// The id of the game's desktop entry and AppStream metainfo (packaging/<id>.desktop); the window
/// carries it as its app id, so a desktop shows the window with the entry's name and icon.
inline constexpr const char* desktopEntryId = "org.driftblock.driftblock";

/// How one run of the game is set up (the command line's options).
struct GameOptions {
    std::string rootDir;   ///< where assets/ and level/ are
    std::string levelDir;  ///< the level folder played; empty: the shipped level under rootDir
    std::string dataDir;   ///< documents directory; empty: the per-user data directory
    bool headless = false;
    bool fullscreen = false;  ///< the window opens in desktop fullscreen
    std::string inputFile, recordFile, traceFile;
    std::optional<int64_t> untilMs;
    std::vector<std::pair<int64_t, std::string>> screenshots;
    /// Keep the documents in memory only: nothing on disk is read or written, and no lock is taken
    /// (a game that must leave no trace, such as the autoplayer's look-ahead).
    bool documentsInMemory = false;
    std::string frameLogFile;  ///< one line of wall-clock times per window frame; empty: none
};

/// The whole program: start-up, the frame loop and the routing of touches.
///
/// Each frame, in this order: deliver the input due, advance the virtual clock by 1000/30 ms, run
/// the due timers, advance glides and the scene fade, step the physics world (not while a scene
/// change is under way) with its contact rules, then draw.
class Game {
public:
    explicit Game(GameOptions options);
    ~Game();

    /// Loads and checks everything start-up needs and shows the menu. The failure names what is
    /// missing or broken when the game cannot start.
    /// @throws ParseError for a layout file that cannot be read or breaks a rule.
    Status startUp();
    /// Runs frames until the window is closed or the --until time is reached. Returns the exit code:
    /// 0, or 1 when the trace or the record file could not be written whole. In a browser's window
    /// it returns at once and the frames go on from the page's frame callback, so the game must
    /// then live on the heap, not on the caller's stack.
    int run();
    /// Runs one frame.
    void frame();
    /// True when nothing of the game moves before the next input or due time: no scene change
    /// or fade, no glide, no physics, nothing heard, no interstitial on its clock, no frame hook
    /// (the autoplayer). A window then sleeps instead of drawing the same frame again.
    bool still();
    /// The virtual time of the next thing due by itself: a timer, a scripted touch, a screenshot
    /// or the --until time; nothing when none is.
    std::optional<int64_t> nextDueMs() const;
    /// Delivers one finger event now, as the touch input of the device would.
    void touch(TouchPhase phase, float x, float y);
    /// Takes one event from the window now: a finger; a play action (a finger on its control's side
    /// panel, only in the scenes whose panels are the controls; elsewhere it does nothing); the back
    /// button (in a level it pauses, and from the pause it leaves for the menu; elsewhere back to
    /// the menu with the fade of the screen's own way there; on the menu it asks once, then quits);
    /// the pause key (pauses a level or goes on, presses PLAY on the menu); fullscreen on or off;
    /// or the window being suspended (a level pauses) or resumed.
    void input(const InputEvent& event);
    /// True when the panel keys act in the scene shown now.
    bool panelKeysActive() const;
    /// True while the game stands still: the window was minimised or lost the focus, or an overlay
    /// that holds the clock is shown (such as the pause notice over a level). Nothing advances meanwhile: the virtual
    /// clock, timers, glides, fades, physics and audio all stand where they were.
    bool suspended() const { return away_ || director_->clockHeld(); }
    /// True while a level is paused under the pause notice: a touch or key goes on (and acts on
    /// nothing else), Esc leaves for the menu.
    bool paused() const { return pauseNotice_ && director_->topOverlay() == pauseNotice_; }
    /// True while the menu asks "press Esc again to quit".
    bool askingToQuit() const { return quitNotice_ && director_->topOverlay() == quitNotice_; }
    /// The window was closed (its close button, Alt+F4) or a signal asks the program to end
    /// (SIGTERM, SIGHUP, SIGQUIT, SIGINT): the run ends after this frame, and the scene shown is
    /// left first as on any way out, so a level records its percentage as Esc would.
    void close();
    /// True once the back button asked to quit (on the menu) or the window was closed.
    bool quitRequested() const { return quitRequested_; }
    /// Ends the run after this frame, as closing the window would.
    void quit() { quitRequested_ = true; }
    /// Shows a picture of the game's own in the window, before any frame has run (the autoplayer's
    /// planning), and waits up to waitMs for the window's next event. Nothing of the game advances;
    /// touches and keys are ignored, the back button and closing the window ask to quit. Returns
    /// false once quitting was asked for.
    bool showStill(const View& view, int waitMs);
    /// Queues scripted touches, delivered at their times.
    void script(std::vector<ScriptedTouch> touches);
    /// Adds touches to the end of the script while it plays (the autoplayer's plan as it is
    /// settled); ones before the virtual time now would come late and are the caller's fault.
    void addScript(const std::vector<ScriptedTouch>& touches);
    /// Called at the start of every frame, before scripted input (the autoplayer plugs in here).
    void setFrameHook(std::function<void(Game&)> hook) { frameHook_ = std::move(hook); }

    Context& context() { return *context_; }
    int64_t nowMs() const { return clock_.nowMs(); }
    Director& director() { return *director_; }
    GameState& state() { return state_; }
    Statistics& statistics() { return *statistics_; }
    Physics& physics() { return physics_; }
    const std::string& assetDir() const { return assetDir_; }
    const Fonts& fonts() const { return fonts_; }

private:
    // The steps of start-up, in their order.
    Status openDocuments(const std::string& dataDir);
    Status loadGameFiles();
    Status openDevices();
    AdSettings adSettingsFor(const std::string& dataDir) const;
    Status wireScenes(const AdSettings& adSettings);

    /// One frame; a frame that is not live neither takes the window's input nor draws (the frames
    /// a still window slept through, run on waking).
    void step(bool live);
    /// In a window with nothing moving: waits for the next input or due time with the sound
    /// device resting, then runs the frames that would have run meanwhile, so the virtual clock
    /// stands where 30 frames a second would have brought it.
    void sleepWhileStill();
    void deliverDueScript();
    void takeWindowInput();
    void action(Action action, TouchPhase phase);
    void pointer(TouchPhase phase, float x, float y);
    void back();
    void pauseKey();
    void pause();
    bool pressButton(const std::string& name);
    void suspend();
    void windowResumed();
    void closeTopOverlay();
    void holdChanged();
    void takeScreenshots();
    /// What the window shows now (built anew at each call, into the one frame kept for it).
    const FrameContent& frameContent();

    GameOptions options_;
    std::string assetDir_;
    VirtualClock clock_;
    Trace trace_{clock_};
    Timers timers_;
    Physics physics_;
    Tweens tweens_{&physics_};
    Fonts fonts_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Documents> documents_;
    /// The statistics of both play modes; their files live in documents_.
    std::unique_ptr<Statistics> statistics_;
    /// In a window, saves the documents off the frame thread; destroyed (so drained) before them.
    std::unique_ptr<SaveWriter> saveWriter_;
    std::unique_ptr<AdClient> ads_;
    GameState state_{&trace_};
    LevelData level_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<Context> context_;
    std::unique_ptr<Director> director_;
    InputRecorder recorder_;
    FrameLog frameLog_;

    std::optional<int64_t> untilMs_;  ///< when run() ends the run
    std::vector<ScriptedTouch> script_;
    size_t scriptNext_ = 0;
    std::function<void(Game&)> frameHook_;

    TouchRouter touches_;
    bool swallowingTouch_ = false;
    bool quitRequested_ = false;
    bool closed_ = false;  ///< the window was closed or the program told to end
    int exitCode_ = 0;
    bool away_ = false;          ///< the window is minimised or has lost the focus
    bool audioHeld_ = false;     ///< the audio stands still, as the game does
    bool overlayTouch_ = false;  ///< the touch down went to an overlay, and so do its later events
    /// The pause notice and the menu's quit question while they are on the director's stack.
    const Overlay* pauseNotice_ = nullptr;
    const Overlay* quitNotice_ = nullptr;
    /// The window's frames: one every 1/30 s of the steady clock, in nanoseconds.
    FramePacer pacer_{1000000000, VirtualClock::framesPerSecond};
    FrameContent frame_;
};

}  // namespace drift
