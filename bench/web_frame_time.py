#!/usr/bin/python3
"""The time a page spends in the browser's frame callbacks (requestAnimationFrame) per game frame
(30 a second), in headless chromium as a phone held sideways, measured from inside the page.

Used by bench/table.py for the game's page and the minimal SDL page (bench/web/build.sh); alone:
    bench/web_frame_time.py SITE [--seconds N] [--play]
--play taps the menu's PLAY first, so the figure is a level in play.
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "web"))
import browser_test as bt  # noqa: E402

# Wraps every frame callback so the page adds up the time it spends in them.
FRAME_CLOCK = """
(function () {
  window.__frameMs = 0; window.__frames = 0;
  var request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return request(function (t) {
      var start = performance.now();
      try { callback(t); } finally { window.__frameMs += performance.now() - start; window.__frames += 1; }
    });
  };
})();
"""


def frame_time(site, seconds, play=False):
    """Milliseconds of frame callbacks per game frame over the given seconds."""
    index = "index.html" if os.path.exists(os.path.join(site, "index.html")) else None
    server = bt.serve(site)
    browser = bt.Browser()
    try:
        url = "http://127.0.0.1:%d/%s" % (server.server_address[1], index or "")
        page = bt.Page(browser, url, None)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_CLOCK)
        browser.call("Page.navigate", url=url)
        time.sleep(4)
        if play:
            page.tap(bt.PLAY)
            time.sleep(1.5)
        read = lambda: browser.call("Runtime.evaluate", expression="window.__frameMs",
                                    returnByValue=True)["result"].get("value", 0.0)
        before = read()
        time.sleep(seconds)
        return (read() - before) / (seconds * 30)
    finally:
        browser.close()
        server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--play", action="store_true")
    args = parser.parse_args()
    print("%.3f ms per game frame" % frame_time(args.site, args.seconds, args.play))


if __name__ == "__main__":
    sys.exit(main())
