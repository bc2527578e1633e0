#!/usr/bin/python3
"""The web build in a real browser: Debian's chromium, headless, driven through its DevTools
protocol as a phone held sideways with a touch screen.

Serves SITE on 127.0.0.1, opens the page with ?trace=1 (the game then writes its trace to the
console, one JSON object a line) and checks, from that trace:
  - the menu comes up; a tap on PLAY with touch events is one tap, not also a mouse click;
  - two fingers going down at once on the two jump panels give two pushes;
  - the block, left alone, dies and the fail screen shows its percentage and attempt number;
  - after a reload the next attempt counts on from the statistics stored in the browser;
  - a desktop browser's mouse and keys work: the menu's sound switch (kept over a reload), Esc,
    and a panel key in the level.
Prints the time from opening the page to the menu, and with --screenshots DIR saves what the
page showed on the way (menu, level, fail screen). With --recorded-run DIR it then plays a short
run in a fresh page that records its touches (?record=1) and keeps them and the page's trace in
DIR, for a native replay that must give the same trace (tools/check_same_trace.sh).

    tests/web/browser_test.py build-web/site [--screenshots DIR] [--recorded-run DIR] [--keep-going]
"""
import argparse
import base64
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket  # Debian's python3-websocket

# A phone held sideways (CSS pixels); the game letterboxes 480 x 320 into it.
PHONE_WIDTH, PHONE_HEIGHT, PHONE_SCALE = 844, 390, 2
# The desktop window's first size, which a headless run also takes for the banner's place.
DESKTOP_WIDTH, DESKTOP_HEIGHT = 960, 740
CONTENT_WIDTH, CONTENT_HEIGHT, BANNER_BAND = 480.0, 320.0, 25.0
PLAY = (100, 174)
JUMP_LEFT, JUMP_RIGHT = (22, 240), (458, 240)
SOUND_SWITCH = (240, 208)
FAIL_MAIN_MENU = (350, 240)


def page_point(content_x, content_y, width=PHONE_WIDTH, height=PHONE_HEIGHT):
    """The page point (CSS pixels) where the game draws a content point, by the game's letterbox
    (centred, with a band for the banner always left free below)."""
    scale = min(width / CONTENT_WIDTH, height / (CONTENT_HEIGHT + BANNER_BAND))
    box_w, box_h = round(CONTENT_WIDTH * scale), round(CONTENT_HEIGHT * scale)
    band = round(BANNER_BAND * scale)
    box_x, box_y = (width - box_w) // 2, max(min((height - box_h) // 2, height - box_h - band), 0)
    return box_x + content_x * box_w / CONTENT_WIDTH, box_y + content_y * box_h / CONTENT_HEIGHT


class Failure(Exception):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """One headless chromium with a fresh profile, and a DevTools session on its page."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="driftblock-chromium-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             "--disable-gpu", "--disable-extensions", "--mute-audio", "--remote-debugging-port=0",
             "--remote-debugging-address=127.0.0.1", "--user-data-dir=" + self.profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.time() > deadline or self.process.poll() is not None:
                raise Failure("chromium did not start")
            time.sleep(0.05)
        port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % port))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = queue.Queue()
        self.replies = {}
        self.lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                message = json.loads(self.ws.recv())
            except Exception:
                return
            if "id" in message:
                with self.lock:
                    self.replies[message["id"]] = message
                    self.lock.notify_all()
            else:
                self.events.put((time.monotonic(), message))

    def call(self, method, **params):
        with self.lock:
            self.next_id += 1
            call_id = self.next_id
        self.ws.send(json.dumps({"id": call_id, "method": method, "params": params}))
        with self.lock:
            if not self.lock.wait_for(lambda: call_id in self.replies, timeout=60):
                raise Failure("no answer to " + method)
            reply = self.replies.pop(call_id)
        if "error" in reply:
            raise Failure("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """The game's page in the browser, its trace read from the console as it comes."""

    def __init__(self, browser, url, screenshots, width=PHONE_WIDTH, height=PHONE_HEIGHT, scale=PHONE_SCALE,
                 mobile=True):
        self.browser = browser
        self.url = url
        self.screenshots = screenshots
        self.width, self.height = width, height
        self.trace = []
        self.problems = []
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=scale, mobile=mobile,
                     screenOrientation={"type": "landscapePrimary", "angle": 90})
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, reload=False):
        """Opens (or reloads) the page; returns the seconds until the menu was on screen."""
        self.trace = []
        started = time.monotonic()
        if reload:
            self.browser.call("Page.reload", ignoreCache=True)
        else:
            self.browser.call("Page.navigate", url=self.url)
        shown = self.wait_for(lambda e: e["ev"] == "scene" and e["scene"] == "menu" and e["step"] == "showAfter",
                              "the menu", timeout=20)
        return shown - started

    def pump(self, timeout):
        """Takes the console lines that arrived, waiting up to timeout seconds for the first."""
        try:
            arrived, message = self.browser.events.get(timeout=timeout)
        except queue.Empty:
            return
        while True:
            self._take(arrived, message)
            try:
                arrived, message = self.browser.events.get_nowait()
            except queue.Empty:
                return

    def _take(self, arrived, message):
        method = message.get("method")
        if method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.problems.append(details.get("exception", {}).get("description") or details.get("text", "exception"))
        if method != "Runtime.consoleAPICalled":
            return
        for arg in message["params"]["args"]:
            text = str(arg.get("value", ""))
            if text.startswith("{"):
                try:
                    event = json.loads(text)
                except ValueError:
                    continue
                event["_arrived"] = arrived
                event["_line"] = text
                self.trace.append(event)
            elif os.environ.get("DRIFTBLOCK_WEB_VERBOSE"):
                print("console: " + text, flush=True)
            if not text.startswith("{") and message["params"]["type"] in ("error", "warning"):
                self.problems.append(text)

    def wait_for(self, match, what, timeout=30, since=0):
        """Waits for a trace event; returns the moment it arrived (time.monotonic())."""
        deadline = time.monotonic() + timeout
        while True:
            for event in self.trace[since:]:
                if match(event):
                    return event["_arrived"]
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("waited %.0f s for %s; page problems: %s" % (timeout, what, self.problems[-5:]))
            self.pump(min(left, 0.2))

    def touch(self, kind, points):
        self.browser.call("Input.dispatchTouchEvent", type=kind,
                          touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])

    def tap(self, content_point):
        x, y = page_point(*content_point, width=self.width, height=self.height)
        self.touch("touchStart", [(1, (x, y))])
        self.touch("touchEnd", [])

    def click(self, content_point):
        """A left click of a desktop browser's mouse."""
        x, y = page_point(*content_point)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def key(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.browser.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                              windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def evaluate(self, expression):
        return self.browser.call("Runtime.evaluate", returnByValue=True, expression=expression).get(
            "result", {}).get("value")

    def shot(self, name):
        if not self.screenshots:
            return
        data = self.browser.call("Page.captureScreenshot", format="png")["data"]
        with open(os.path.join(self.screenshots, name + ".png"), "wb") as out:
            out.write(base64.b64decode(data))


def touches_since(page, since):
    return [e for e in page.trace[since:] if e["ev"] == "touch"]


def play_one_attempt(page, checks, attempt):
    """From the menu: tap PLAY, push with two thumbs at once, let the block die; checks the fail
    screen's texts."""
    page.shot("menu-%d" % attempt)
    since = len(page.trace)
    page.tap(PLAY)
    page.wait_for(lambda e: e["ev"] == "scene" and e["scene"] == "level1" and e["step"] == "showAfter",
                  "the level after PLAY", since=since)
    if attempt == 1:
        time.sleep(0.5)  # the page asks for full screen just after the first tap
        state = page.evaluate("JSON.stringify({fullscreen: !!document.fullscreenElement, "
                              "audio: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null})")
        print("after the first tap: %s" % state, flush=True)
        checks.expect(json.loads(state)["audio"] == "running", "the first tap lets the sound play: %s" % state)
    taps = touches_since(page, since)
    phases = [(e["phase"], e["target"], e["tap"]) for e in taps]
    places = [(round(e["x"], 1), round(e["y"], 1)) for e in taps]
    # Within a content unit and a half: the page rounds the canvas to whole pixels.
    checks.expect(len(places) == 2 and all(abs(x - PLAY[0]) <= 1.5 and abs(y - PLAY[1]) <= 1.5 for x, y in places),
                  "the touch lands where the finger was, in content units: %s" % places)
    checks.expect(phases == [("began", None, False), ("ended", "playBtn", True)],
                  "one touch tap on PLAY is one tap and nothing else (no mouse click made from it): %s" % phases)

    since = len(page.trace)
    left, right = page_point(*JUMP_LEFT), page_point(*JUMP_RIGHT)
    page.touch("touchStart", [(1, left), (2, right)])
    page.wait_for(lambda e: len([t for t in touches_since(page, since) if t["phase"] == "began"]) >= 2 or
                  e["ev"] == "death", "two touches", since=since)
    page.shot("level-%d" % attempt)
    page.touch("touchEnd", [])
    page.wait_for(lambda e: e["ev"] == "touch" and e["phase"] == "ended", "the fingers lifting", since=since)
    page.pump(0.3)
    began = [t for t in touches_since(page, since) if t["phase"] == "began"]
    targets = [t["target"] for t in began]
    checks.expect(len(began) == 2 and all(targets) and targets[0] != targets[1],
                  "two fingers at once on the two jump panels are two pushes, one on each: %s" % targets)

    page.wait_for(lambda e: e["ev"] == "death", "the block to die", timeout=60, since=since)
    page.wait_for(lambda e: e["ev"] == "scene" and e["scene"] == "fail" and e["step"] == "showAfter",
                  "the fail screen", since=since)
    texts = {e["name"]: e["text"] for e in page.trace[since:] if e["ev"] == "text" and e.get("scene") == "fail"}
    page.shot("fail-%d" % attempt)
    checks.expect(texts.get("attemptNumber") == "This was attempt #%d" % attempt,
                  "the fail screen shows attempt #%d: %r" % (attempt, texts.get("attemptNumber")))
    checks.expect(texts.get("percent", "").startswith("You completed ") and texts["percent"].endswith("% of the level!"),
                  "the fail screen shows the percentage: %r" % texts.get("percent"))
    writes = [e["file"] for e in page.trace[since:] if e["ev"] == "write"]
    checks.expect("totalPercent.txt" in writes, "leaving the level wrote the statistics: %s" % writes)
    return texts


def desktop_browser(page, checks):
    """From the fail screen, with a mouse and keys as on a desktop browser: the mouse goes to the
    menu and switches the sound off, Esc on the menu leaves the page running (there is nothing to
    quit to), the switch is as it was after a reload, and a panel key pushes the block."""
    since = len(page.trace)
    page.click(FAIL_MAIN_MENU)
    page.wait_for(lambda e: e["ev"] == "scene" and e["scene"] == "menu" and e["step"] == "showAfter",
                  "the menu after a mouse click on the fail screen's menu button", since=since)
    page.pump(1.0)  # the menu's advert events come and go
    page.key("Escape", "Escape", 27)  # closes the advert if one is up; on the bare menu it does nothing
    page.pump(0.5)
    page.key("Escape", "Escape", 27)
    page.pump(0.5)
    checks.expect(not any(e["ev"] == "quit" for e in page.trace[since:]), "Esc on the menu does not end the page's game")
    since = len(page.trace)
    page.click(SOUND_SWITCH)
    page.wait_for(lambda e: e["ev"] == "write" and e["file"] == "savedSound.txt", "the sound switch's write",
                  since=since)
    writes = [e["text"] for e in page.trace[since:] if e["ev"] == "write" and e["file"] == "savedSound.txt"]
    checks.expect(writes == ["1"], "a mouse click on the sound switch turns the sound off: %s" % writes)
    checks.expect(wait_until_stored(page), "the sound setting reached the browser's storage")

    page.open(reload=True)
    flags = [e["value"] for e in page.trace if e["ev"] == "flag" and e["name"] == "isAudioPlaying"]
    checks.expect(flags[-1:] == [False], "after a reload the menu has the sound off, as it was left: %s" % flags)
    since = len(page.trace)
    page.click(PLAY)
    page.wait_for(lambda e: e["ev"] == "scene" and e["scene"] == "level1" and e["step"] == "showAfter",
                  "the level after a mouse click on PLAY", since=since)
    since = len(page.trace)
    page.key("q", "KeyQ", 81)
    page.wait_for(lambda e: e["ev"] == "touch" and e["phase"] == "ended", "the Q key's touch", since=since)
    keyed = [(t["phase"], t["target"], t["x"], t["y"]) for t in touches_since(page, since)]
    checks.expect(len(keyed) == 2 and keyed[0][0] == "began" and keyed[0][1] and tuple(keyed[0][2:]) == JUMP_LEFT,
                  "the Q key pushes once on the lower left panel: %s" % keyed)


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def expect(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


def wait_until_stored(page):
    """The page stores the documents folder in IndexedDB after each write; wait until that has
    run, so that the reload reads what this visit wrote."""
    deadline = time.time() + 10
    while time.time() < deadline:
        result = page.browser.call("Runtime.evaluate", returnByValue=True,
                                   expression="Module.driftblockStored === true")
        if result.get("result", {}).get("value"):
            return True
        time.sleep(0.1)
    return False


def record_a_short_run(browser, url, folder, checks):
    """A short run recorded by the page in a fresh origin's storage, in a page of the desktop
    window's default shape (the banner's place depends on the shape): PLAY, a few jumps, until the
    block dies. Saves the recorded touches (run.input) and the trace (trace.jsonl) in folder, for
    a native replay that must give the same trace."""
    browser.call("Page.navigate", url="about:blank")  # the last page's storage work ends with it
    time.sleep(0.5)
    browser.call("Storage.clearDataForOrigin", origin=url.split("/index.html")[0], storageTypes="all")
    page = Page(browser, url + "&record=1", None, width=DESKTOP_WIDTH, height=DESKTOP_HEIGHT, scale=1, mobile=False)
    page.open()
    since = len(page.trace)
    page.tap(PLAY)
    page.wait_for(lambda e: e["ev"] == "scene" and e["scene"] == "level1" and e["step"] == "showAfter",
                  "the level after PLAY", since=since)
    for panel in (JUMP_RIGHT, JUMP_LEFT, JUMP_RIGHT):
        page.tap(panel)
        page.pump(0.2)
    page.wait_for(lambda e: e["ev"] == "scene" and e["scene"] == "fail" and e["step"] == "showAfter",
                  "the fail screen of the recorded run", timeout=60, since=since)
    page.pump(0.3)
    result = browser.call("Runtime.evaluate", returnByValue=True,
                          expression="FS.readFile('/run.input', {encoding: 'utf8'})")
    recorded = result.get("result", {}).get("value", "")
    checks.expect(recorded.count(" down ") >= 4, "the page recorded the run's touches: %r" % recorded[:200])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "run.input"), "w") as out:
        out.write(recorded)
    with open(os.path.join(folder, "trace.jsonl"), "w") as out:
        out.writelines(event["_line"] + "\n" for event in page.trace)
    checks.expect(not page.problems, "the recording page reported no errors: %s" % page.problems[:5])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--screenshots")
    parser.add_argument("--recorded-run", metavar="DIR",
                        help="also record a short run in a fresh page and keep its touches and trace in DIR")
    args = parser.parse_args()
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)

    server = serve(os.path.abspath(args.site))
    url = "http://127.0.0.1:%d/index.html?trace=1" % server.server_address[1]
    browser = Browser()
    checks = Checks()
    try:
        page = Page(browser, url, args.screenshots)
        first = page.open()
        print("page opened: menu on screen %.2f s after opening it" % first, flush=True)
        play_one_attempt(page, checks, 1)
        checks.expect(wait_until_stored(page), "the statistics reached the browser's storage")
        again = page.open(reload=True)
        print("page reloaded: menu on screen %.2f s after reloading" % again, flush=True)
        play_one_attempt(page, checks, 2)
        desktop_browser(page, checks)
        checks.expect(not page.problems, "the page reported no errors: %s" % page.problems[:5])
        if args.recorded_run:
            record_a_short_run(browser, url, args.recorded_run, checks)
    except Failure as e:
        checks.expect(False, str(e))
    finally:
        browser.close()
        server.shutdown()
    print("%d passed, %d failed" % (checks.passed, checks.failed), flush=True)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
