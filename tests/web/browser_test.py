#!/usr/bin/python3
"""The browser build played in headless Chromium at a phone's size, by touch.

Loads the page, waits for the main menu, touches play, opens the home screen's current
level, matches one pair of tiles, reloads the page and checks that the level left in the
middle is offered again with the pair gone (the saves live in the browser's IndexedDB),
then that the browser's back pauses the level and Escape closes the pause.
Each step leaves a screenshot in the output folder. With --bench N it also opens level N
with the game playing itself and reports the game's own frame timer.

    browser_test.py SITE_DIR OUT_DIR [--bench LEVEL] [--seconds S]

Prints one JSON object of figures on the last line; exits non-zero on the first failure.
"""

import argparse
import functools
import gzip
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2, "mobile": True}


class Failure(Exception):
    pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def start_browser(profile):
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
                 "--window-size=412,915", "--user-data-dir=" + profile):
        options.add_argument(flag)
    # Chromium refuses to start its sandbox as root; an ordinary user keeps it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    chromium = shutil.which("chromium")
    if chromium:
        options.binary_location = chromium
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    driver.execute_cdp_cmd("Emulation.setEmitTouchEventsForMouse", {"enabled": True, "configuration": "mobile"})
    return driver


class Game:
    def __init__(self, driver, out):
        self.driver = driver
        self.out = out
        self.shots = []

    def wait(self, what, test, timeout=30.0):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            last = test()
            if last:
                return last
            time.sleep(0.1)
        raise Failure("timed out waiting for " + what + " (last probe: " + json.dumps(self.probe()) + ")")

    def probe(self, what=""):
        text = self.driver.execute_script(
            "return window.Module && Module._mahjong_web_probe ? "
            "Module.ccall('mahjong_web_probe', 'string', ['string'], [arguments[0]]) : null;", what)
        return json.loads(text) if text else {}

    def touch(self, point, output):
        """A finger's tap at a point of the game's output, through the browser's touch events."""
        rect = self.driver.execute_script(
            "var r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        x = rect[0] + point[0] * rect[2] / output[0]
        y = rect[1] + point[1] * rect[3] / output[1]
        finger = [{"x": x, "y": y, "id": 1, "radiusX": 8, "radiusY": 8, "force": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": finger})
        time.sleep(0.06)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def touch_probe(self, what, timeout=20.0):
        state = self.wait("something to touch for '" + what + "'",
                          lambda: (lambda p: p if p.get("points") else None)(self.probe(what)), timeout)
        self.touch(state["points"][0], state["output"])
        return state

    def shot(self, name):
        time.sleep(0.4)  # the frame of the last change is on the canvas
        path = os.path.join(self.out, name + ".png")
        self.driver.save_screenshot(path)
        self.shots.append(path)

    def loaded(self, timeout=60.0):
        return self.wait("the first frame", lambda: self.driver.execute_script("return window.mahjongFirstFrame;"),
                         timeout)


def download_size(site):
    total = 0
    for name in ("mahjong.wasm", "mahjong.js", "mahjong.data", "mahjong-data.js", "index.html"):
        with open(os.path.join(site, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def play(driver, url, out, figures):
    game = Game(driver, out)
    driver.get(url)
    figures["first_frame_ms"] = round(game.loaded(), 1)
    game.wait("the main menu", lambda: game.probe().get("scene") == "MainMenu")
    game.shot("1-main-menu")
    # Nothing moves on the main menu once it has settled: the page's animation frames go by
    # without the game doing a frame (a busy loop would do 120 in these 2 seconds).
    time.sleep(2)
    before = game.probe()["frames"]
    time.sleep(2)
    figures["main_menu_frames_in_2s"] = game.probe()["frames"] - before
    if figures["main_menu_frames_in_2s"] > 20:
        raise Failure("the idle main menu did %d frames in 2 s" % figures["main_menu_frames_in_2s"])

    game.touch_probe("play")
    game.wait("the home screen", lambda: game.probe().get("scene") == "LevelSelect")
    game.shot("2-home")

    game.touch_probe("level")
    game.wait("the level's start popup", lambda: game.probe("popup").get("points"))
    game.shot("3-level-start")
    game.touch_probe("popup")
    level = game.wait("a level with a free pair", lambda: (lambda p: p if p.get("scene") == "GamePlay" and
                                                           len(p.get("points", [])) == 2 else None)(game.probe("pair")))
    game.shot("4-level")

    before = level["tiles"]
    stored = driver.execute_script("return window.mahjongStored || 0;")
    # A guide on the first level may want the pair's tiles the other way round, or take a
    # moment before it lets the board have a touch: each touch is tried again then.
    matched = False
    for attempt in range(6):
        order = (0, 1) if attempt % 2 == 0 else (1, 0)
        first = level["pair"][order[0]]
        game.touch(level["points"][order[0]], level["output"])
        try:
            game.wait("the first tile to be selected", lambda: game.probe().get("selected") == first, timeout=2)
        except Failure:
            continue
        time.sleep(0.5)
        game.touch(level["points"][order[1]], level["output"])
        try:
            game.wait("the pair to go", lambda: game.probe().get("tiles") == before - 2, timeout=3)
            matched = True
            break
        except Failure:
            if game.probe().get("selected") == first:
                game.touch(level["points"][order[0]], level["output"])  # let go of it, and start again
                time.sleep(0.5)
    if not matched:
        raise Failure("the pair was not matched by touch")
    game.wait("the saves to reach the browser's storage",
              lambda: driver.execute_script("return window.mahjongStored || 0;") > stored)
    game.shot("5-pair-matched")
    figures["tiles_before"] = before

    driver.refresh()
    game.loaded()
    game.wait("the question to continue the level", lambda: game.probe().get("scene") == "ContinueLevel" and
              game.probe("popup").get("points"))
    game.shot("6-reloaded")
    game.touch_probe("popup")
    after = game.wait("the level as it was left, ready to play",
                      lambda: (lambda p: p if p.get("scene") == "GamePlay" and p.get("points") else None)(
                          game.probe("pair")))
    if after["tiles"] != before - 2:
        raise Failure("the continued level has %d tiles, not %d" % (after["tiles"], before - 2))
    figures["tiles_after_reload"] = after["tiles"]
    # The board is seen, not only counted: every tile's picture has come down onto the
    # canvas.
    shown = game.wait("the continued board on the canvas",
                      lambda: (lambda p: p if p.get("shown") == p.get("tiles") else None)(game.probe()), timeout=3)
    figures["tiles_shown_after_reload"] = shown["shown"]
    game.shot("7-continued")

    # The browser's back is the game's back key: in a level it pauses; Escape, the same
    # key, closes the pause again.
    driver.execute_script("history.back();")
    paused = game.wait("the back gesture to pause the level", lambda: game.probe().get("popup"))  # its name
    game.shot("8-back-pauses")
    figures["popup_after_back"] = paused
    for kind in ("keyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                          "windowsVirtualKeyCode": 27})
    game.wait("Escape to close the pause", lambda: game.probe().get("popup") == "")

    # The phone turned on its side: the canvas follows the viewport, the game its canvas.
    turned = dict(PHONE, width=PHONE["height"], height=PHONE["width"])
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", turned)
    want = [round(turned["width"] * turned["deviceScaleFactor"]), round(turned["height"] * turned["deviceScaleFactor"])]
    game.wait("the game to fill the turned screen", lambda: game.probe().get("output") == want)
    game.shot("8b-turned")
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
    return game.shots


def bench(driver, url, out, level, seconds, figures):
    driver.get(url + "?level=%d&demo=1" % level)
    game = Game(driver, out)
    game.loaded()
    state = game.wait("the level", lambda: (lambda p: p if p.get("scene") == "GamePlay" and p.get("tiles", 0) > 0
                                            else None)(game.probe()))
    driver.execute_script("window.mahjongFrames = {count: 0, total: 0, max: 0, samples: []};")
    time.sleep(seconds)
    frames = driver.execute_script("return window.mahjongFrames;")
    game.shot("9-level-%d-playing-itself" % level)
    samples = sorted(frames["samples"])
    if not samples:
        raise Failure("no frames drawn while the level played")
    figures["bench_level"] = level
    figures["bench_tiles"] = state["tiles"]
    figures["bench_frames"] = frames["count"]
    figures["frame_ms_mean"] = round(frames["total"] / frames["count"], 2)
    figures["frame_ms_p95"] = round(samples[int(len(samples) * 0.95) - 1 if len(samples) > 1 else 0], 2)
    figures["frame_ms_max"] = round(frames["max"], 2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("out")
    parser.add_argument("--bench", type=int, default=0, help="a level to time frames in (0: none)")
    parser.add_argument("--seconds", type=float, default=8.0)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    figures = {"download_gzip_bytes": download_size(args.site)}
    server = serve(args.site)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="mahjong-browser-")
    driver = None
    try:
        driver = start_browser(profile)
        shots = play(driver, url + "index.html", args.out, figures)
        if args.bench:
            bench(driver, url + "index.html", args.out, args.bench, args.seconds, figures)
            shots.append(os.path.join(args.out, "9-level-%d-playing-itself.png" % args.bench))
        for path in shots:
            print("browser test: screenshot " + path)
    except Failure as e:
        print("browser test: FAILED: " + str(e), file=sys.stderr)
        if driver:
            driver.save_screenshot(os.path.join(args.out, "failure.png"))
            for entry in driver.get_log("browser")[-40:]:
                print("  console: " + entry.get("message", ""), file=sys.stderr)
        return 1
    finally:
        if driver:
            driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(json.dumps(figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
