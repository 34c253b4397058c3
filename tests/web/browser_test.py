#!/usr/bin/python3
"""The browser build played in headless Chromium at a phone's size, by touch.

Loads the page, waits for the main menu, touches play, opens the home screen's current
level, matches one pair of tiles, reloads the page and checks that the level left in the
middle is offered again with the pair gone (the saves live in the browser's IndexedDB),
then that the browser's back pauses the level and Escape closes the pause. Around that:
a link's switches start no level; quitting leaves the page as the browser's back does; a
second tab finds the game open elsewhere and takes it over without rolling progress back,
the hidden tab's sound paused; a full storage is told and recovered from; a browser that
refuses site data tells the player at once that nothing will be kept.
Each step leaves a screenshot in the output folder. With --bench N it also opens level N
with the game playing itself and reports the game's own frame timer.

    browser_test.py SITE_DIR OUT_DIR [--bench LEVEL] [--seconds S]

Prints one JSON object of figures on the last line; exits non-zero on the first failure.
"""

import argparse
import gzip
import json
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app", "web"))
import serve as web_server  # noqa: E402  (the page's own server, beside the page)

PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2, "mobile": True}


class Failure(Exception):
    pass


def serve(site):
    server = web_server.make_server(site, 0, QuietHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(web_server.Handler):
    """The site as scripts/web.sh --serve serves it (compressed), and offline on demand."""
    offline = threading.Event()  # set: the site answers nothing, as with no network

    def do_GET(self):
        if QuietHandler.offline.is_set():
            self.send_error(503)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def start_browser(profile, prefs=None):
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
    if prefs:
        options.add_experimental_option("prefs", prefs)
    chromium = shutil.which("chromium")
    if chromium:
        options.binary_location = chromium
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    emulate_phone(driver)
    return driver


def emulate_phone(driver):
    """The current tab as a phone's: its size, and touches."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    driver.execute_cdp_cmd("Emulation.setEmitTouchEventsForMouse", {"enabled": True, "configuration": "mobile"})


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

    def touch_settled(self, what, timeout=20.0):
        """Touches what the probe shows once it has come in (a popup's entrance grows it)."""
        def settled():
            first = self.probe(what).get("points")
            time.sleep(0.15)
            second = self.probe(what)
            return second if first and second.get("points") == first else None
        state = self.wait("'" + what + "' to come in", settled, timeout)
        self.touch(state["points"][0], state["output"])
        return state

    def shot(self, name):
        time.sleep(0.4)  # the frame of the last change is on the canvas
        path = os.path.join(self.out, name + ".png")
        self.driver.save_screenshot(path)
        self.shots.append(path)

    def notice(self):
        """The page's own word to the player over the game, or None when there is none."""
        return self.driver.execute_script(
            "var n = document.getElementById('notice');"
            "return n && !n.hidden ? document.getElementById('notice-text').textContent : null;")

    def touch_notice(self):
        """A finger's tap on the button of the page's word to the player."""
        rect = self.driver.execute_script(
            "var r = document.getElementById('notice-button').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];")
        finger = [{"x": rect[0], "y": rect[1], "id": 1, "radiusX": 8, "radiusY": 8, "force": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": finger})
        time.sleep(0.06)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def stored(self):
        return self.driver.execute_script("return window.mahjongStored || 0;")

    def level_ready(self):
        return self.wait("a level with a free pair", lambda: (lambda p: p if p.get("scene") == "GamePlay" and
                                                              len(p.get("points", [])) == 2 else None)(self.probe("pair")))

    def match_pair(self):
        """Matches a free pair by touch; returns the tiles left."""
        level = self.level_ready()
        before = level["tiles"]
        # A guide on the first level may want the pair's tiles the other way round, or take a
        # moment before it lets the board have a touch: each touch is tried again then.
        for attempt in range(6):
            order = (0, 1) if attempt % 2 == 0 else (1, 0)
            first = level["pair"][order[0]]
            self.touch(level["points"][order[0]], level["output"])
            try:
                self.wait("the first tile to be selected", lambda: self.probe().get("selected") == first, timeout=2)
            except Failure:
                continue
            time.sleep(0.5)
            self.touch(level["points"][order[1]], level["output"])
            try:
                self.wait("the pair to go", lambda: self.probe().get("tiles") == before - 2, timeout=3)
                return before - 2
            except Failure:
                if self.probe().get("selected") == first:
                    self.touch(level["points"][order[0]], level["output"])  # let go of it, and start again
                    time.sleep(0.5)
        raise Failure("the pair was not matched by touch")

    def continue_level(self):
        """Answers "Continue level N?" by touch; returns the level as it opens again."""
        self.loaded()
        self.wait("the question to continue the level", lambda: self.probe().get("scene") == "ContinueLevel" and
                  self.probe("popup").get("points"))
        self.touch_settled("popup")
        return self.level_ready()

    def loaded(self, timeout=60.0):
        return self.wait("the first frame", lambda: self.driver.execute_script("return window.mahjongFirstFrame;"),
                         timeout)


def download_size(site):
    total = 0
    for name in ("mahjong.wasm", "mahjong.js", "mahjong.data", "mahjong-data.js", "mahjong-play.data",
                 "mahjong-play.js", "mahjong-sound.data", "mahjong-sound.js", "mahjong-maps.data", "mahjong-maps.js",
                 "index.html"):
        with open(os.path.join(site, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def play(driver, url, out, figures):
    game = Game(driver, out)
    # A link's switches start no level: a new player who follows one finds the main menu.
    driver.get("data:text/html,<title>before the game</title>")
    driver.get(url + "?level=40&demo=1")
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
    if game.probe().get("scene") != "MainMenu":
        raise Failure("a link's switches changed the game: " + json.dumps(game.probe()))
    # The sounds come after the first frame; the main menu's tune starts once they are in.
    arrived = game.wait("the sounds to come", lambda: driver.execute_script(
        "return window.mahjongArrived && window.mahjongArrived['mahjong-sound'];"))
    figures["sound_after_first_frame_ms"] = round(arrived - driver.execute_script("return window.mahjongFirstFrame;"), 0)
    if figures["sound_after_first_frame_ms"] < 0:
        raise Failure("the sounds came before the first frame")
    figures["music_on_main_menu"] = game.wait("the main menu's tune to play", lambda: game.probe().get("music"))

    # Quitting from the main menu leaves the page, as the browser's back would.
    driver.execute_script("history.back();")
    game.wait("the question to quit", lambda: game.probe("popup").get("points"))
    game.shot("1b-quit")
    game.touch_probe("popup")
    game.wait("quitting to leave the page", lambda: driver.current_url.startswith("data:"), timeout=10)

    driver.get(url)
    game.loaded()
    game.wait("the main menu again", lambda: game.probe().get("scene") == "MainMenu")
    game.touch_probe("play")
    game.wait("the home screen", lambda: game.probe().get("scene") == "LevelSelect")
    game.shot("2-home")

    game.touch_probe("level")
    game.touch_settled("popup")
    level = game.level_ready()
    game.shot("4-level")

    before = level["tiles"]
    stored = game.stored()
    game.match_pair()
    game.wait("the saves to reach the browser's storage", lambda: game.stored() > stored)
    game.shot("5-pair-matched")
    figures["tiles_before"] = before

    driver.refresh()
    after = game.continue_level()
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
    turn_hint = "var t = document.getElementById('turn-left'); return t ? [getComputedStyle(t).display, t.offsetWidth] : null;"
    hint = game.wait("the hint to turn the phone upright",
                     lambda: (lambda h: h if h and h[0] != "none" and h[1] > 100 else None)(driver.execute_script(turn_hint)),
                     timeout=3)
    figures["turn_hint_width"] = hint[1]
    game.shot("8b-turned")
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
    game.wait("the hint to go when upright", lambda: driver.execute_script(turn_hint)[0] == "none", timeout=3)

    two_tabs(driver, url, game, figures)
    older_copy(driver, url, game, figures)
    offline(driver, url, game, figures)
    missing_glyphs(game, figures)
    return game.shots


def missing_glyphs(game, figures):
    """The faces are cut to the characters the game shows: none it drew lacked its glyph."""
    missing = game.driver.execute_script("return Module.ccall('mahjong_web_missing_glyphs', 'string', [], []);")
    if missing:
        raise Failure("characters drawn without a glyph in their cut face: " + missing)
    figures["glyphs_missing"] = missing


NO_LOCKS = "Object.defineProperty(Navigator.prototype, 'locks', { get: function () { return undefined; } });"


def older_copy(driver, url, game, figures):
    """A browser without Web Locks lets two tabs play at once: the copy whose saves are
    older than the ones stored never writes them (it stops, and says so)."""
    first = driver.current_window_handle
    script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_LOCKS})
    try:
        driver.refresh()
        start = game.continue_level()["tiles"]
        driver.switch_to.new_window("tab")
        second = driver.current_window_handle
        emulate_phone(driver)
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_LOCKS})
        driver.get(url)
        if game.continue_level()["tiles"] != start:
            raise Failure("the second tab did not open the same level")
        driver.switch_to.window(first)
        stored = game.stored()
        game.match_pair()
        ahead = game.match_pair()
        game.wait("the first tab's saves to be stored", lambda: game.stored() > stored)
        driver.switch_to.window(second)
        stored = game.stored()
        # The older copy's first save (a tile taken, or the pair) finds the newer saves.
        level = game.level_ready()
        for point in level["points"]:
            game.touch(point, level["output"])
            time.sleep(0.5)
        told = game.wait("the older copy to stop", game.notice, timeout=10)
        if game.stored() != stored:
            raise Failure("the older copy wrote its saves over newer ones")
        game.shot("12c-older-copy-stopped")
        driver.close()
        driver.switch_to.window(first)
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
    driver.refresh()
    again = game.continue_level()
    if again["tiles"] != ahead:
        raise Failure("the level has %d tiles after the older copy played, not the newer %d" % (again["tiles"], ahead))
    figures["older_copy_told"] = told


def offline(driver, url, game, figures):
    """An app: the manifest and icons a phone installs it by, a service worker in control;
    then, with no network, the page reloads and a level plays."""
    site = url.rsplit("/", 1)[0] + "/"
    manifest = driver.execute_async_script(
        "var done = arguments[arguments.length - 1];"
        "fetch(document.querySelector('link[rel=manifest]').href).then(function (r) { return r.json(); })"
        ".then(done, function (e) { done(String(e)); });")
    if not isinstance(manifest, dict):
        raise Failure("no web app manifest: %r" % manifest)
    for key, want in (("display", "fullscreen"), ("orientation", "portrait"), ("start_url", "./")):
        if manifest.get(key) != want:
            raise Failure("the manifest's %s is %r, not %r" % (key, manifest.get(key), want))
    if not manifest.get("name") or not manifest.get("short_name"):
        raise Failure("the manifest names no app: %r" % manifest)
    sizes = set()
    for icon in manifest.get("icons", []):
        seen = driver.execute_async_script(
            "var done = arguments[arguments.length - 1], i = new Image();"
            "i.onload = function () { done(i.naturalWidth + 'x' + i.naturalHeight); };"
            "i.onerror = function () { done(null); }; i.src = arguments[0];", site + icon["src"])
        if seen != icon["sizes"]:
            raise Failure("the icon %s is %r, not %s" % (icon["src"], seen, icon["sizes"]))
        sizes.add(seen)
    if not {"192x192", "512x512"} <= sizes:
        raise Failure("the manifest lacks a 192 or 512 pixel icon: %s" % sorted(sizes))
    favicon = driver.execute_async_script(
        "var done = arguments[arguments.length - 1];"
        "fetch('favicon.ico').then(function (r) { return r.ok ? r.arrayBuffer() : null; })"
        ".then(function (b) { done(b ? Array.from(new Uint8Array(b.slice(0, 6))) : null); }, function () { done(null); });")
    if not favicon or favicon[:4] != [0, 0, 1, 0] or favicon[4] == 0:
        raise Failure("favicon.ico is not an icon file: %r" % favicon)
    try:
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors", [])
    except Exception:  # an older or newer browser without the command: the checks above stand
        errors = None
    if errors:
        raise Failure("the browser would not install the game: %s" % json.dumps(errors))
    figures["installability_errors"] = errors
    game.wait("the service worker to control the page",
              lambda: driver.execute_script("return !!(navigator.serviceWorker && navigator.serviceWorker.controller);"),
              timeout=30)

    # No network at all: the site answers nothing and the browser is offline.
    QuietHandler.offline.set()
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                                "downloadThroughput": -1, "uploadThroughput": -1})
    try:
        driver.refresh()
        level = game.continue_level()
        left = game.match_pair()
        game.shot("12b-offline")
        figures["tiles_offline"] = left
        if left != level["tiles"] - 2:
            raise Failure("offline the level went from %d to %d tiles" % (level["tiles"], left))
    finally:
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                                    "downloadThroughput": -1, "uploadThroughput": -1})
        QuietHandler.offline.clear()


def two_tabs(driver, url, game, figures):
    """One running game per player: a second tab offers to play there instead; the first
    stops, and neither rolls the other's progress back. The hidden tab's sound pauses."""
    first = driver.current_window_handle
    level = game.level_ready()
    sound = driver.execute_script("return window.mahjongSoundState();")
    driver.switch_to.new_window("tab")
    second = driver.current_window_handle
    emulate_phone(driver)
    driver.get(url)
    elsewhere = game.wait("the second tab to find the game open elsewhere", game.notice)
    time.sleep(1)
    if "another tab" not in elsewhere or game.probe().get("scene") or game.probe().get("frames"):
        raise Failure("the second tab started a game of its own: %r %s" % (elsewhere, json.dumps(game.probe())))
    game.shot("10-second-tab")

    # The first tab plays on meanwhile; its sound was paused while it was hidden.
    driver.switch_to.window(first)
    figures["sound_when_hidden"] = driver.execute_script("return window.mahjongSoundWhenHidden || null;")
    if sound == "running":
        if figures["sound_when_hidden"] != "suspended":
            raise Failure("the sound went on in a hidden tab (%r)" % figures["sound_when_hidden"])
        game.wait("the sound to go on when the tab is shown",
                  lambda: driver.execute_script("return window.mahjongSoundState();") == "running", timeout=5)
    stored = game.stored()
    won = game.match_pair()
    game.wait("the first tab's saves to be stored", lambda: game.stored() > stored)

    # Played here instead: the second tab gets the first tab's latest saves.
    driver.switch_to.window(second)
    game.touch_notice()
    taken = game.continue_level()
    if taken["tiles"] != won:
        raise Failure("the second tab continued with %d tiles, not the first tab's %d" % (taken["tiles"], won))
    stored = game.stored()
    left = game.match_pair()
    game.wait("the second tab's saves to be stored", lambda: game.stored() > stored)
    game.shot("11-played-here")
    driver.close()

    driver.switch_to.window(first)
    stopped = game.notice()
    if not stopped or "another tab" not in stopped:
        raise Failure("the first tab did not stop when the game was played elsewhere: %r" % stopped)
    game.shot("12-first-tab-stopped")
    driver.refresh()
    again = game.continue_level()
    if again["tiles"] != left:
        raise Failure("after both tabs the level has %d tiles, not the last played %d" % (again["tiles"], left))
    figures["tiles_after_two_tabs"] = again["tiles"]


def full_storage(url, out, figures):
    """A full storage (the site's quota forced to 2,000 bytes before its first visit, which
    the saves soon outgrow): the save is told to have failed, and saving recovers once there
    is room again."""
    profile = tempfile.mkdtemp(prefix="mahjong-browser-")
    driver = start_browser(profile)
    origin = url.split("/index.html")[0].rstrip("/")
    try:
        game = Game(driver, out)
        driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 2000})
        driver.get(url)
        game.loaded()
        game.wait("the main menu", lambda: game.probe().get("scene") == "MainMenu")
        game.touch_probe("play")
        game.wait("the home screen", lambda: game.probe().get("scene") == "LevelSelect")
        game.touch_probe("level")
        game.wait("the level's start popup", lambda: game.probe("popup").get("points"))
        game.shot("3-level-start")
        game.touch_settled("popup")
        game.match_pair()
        game.wait("the saves to fail", lambda: driver.execute_script("return window.mahjongStoreFailures || 0;") > 0)
        told = game.wait("the failed save to be told", lambda: (lambda p: p if p.get("toast") ==
                                                              "Your progress could not be saved." else None)(game.probe()))
        game.shot("13-storage-full")
        driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})
        stored = game.stored()
        left = game.match_pair()
        game.wait("the saves to be stored again once there is room", lambda: game.stored() > stored, timeout=10)
        driver.refresh()
        again = game.continue_level()
        if again["tiles"] != left:
            raise Failure("after the storage had room again the level has %d tiles, not %d" % (again["tiles"], left))
        figures["save_failures_told"] = told["toasts"]
        figures["tiles_after_full_storage"] = again["tiles"]
        return game.shots
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def refused_storage(url, out, figures):
    """A browser that refuses the site its storage: the first screen says that nothing
    will be kept, and the game plays."""
    profile = tempfile.mkdtemp(prefix="mahjong-browser-")
    driver = start_browser(profile, {"profile.default_content_setting_values.cookies": 2})
    try:
        game = Game(driver, out)
        driver.get(url)
        game.loaded()
        told = game.wait("the word that progress will not be kept", game.notice, timeout=10)
        if "will not be kept" not in told:
            raise Failure("the first screen says %r" % told)
        game.shot("14-storage-refused")
        game.touch_notice()
        game.wait("the word to go", lambda: game.notice() is None, timeout=5)
        game.wait("the main menu", lambda: game.probe().get("scene") == "MainMenu")
        figures["refused_storage_told"] = told
        return game.shots
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def bench(driver, url, out, level, seconds, figures):
    # The test's own switches, set before the page runs (a link cannot set them).
    script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": "window.mahjongTestArgs = ['--level', '%d', '--demo'];" % level})
    driver.get(url)
    driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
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


def measure(url, out, figures):
    """A first visit over a 10 Mbit/s line with 40 ms of latency: the first frame, the first
    level playable after touching Play, the level and its Play, when the last of the files
    fetched after the first frame came, and the bytes that came."""
    profile = tempfile.mkdtemp(prefix="mahjong-browser-")
    driver = start_browser(profile)
    try:
        game = Game(driver, out)
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 40, "downloadThroughput": 10e6 / 8, "uploadThroughput": 10e6 / 8})
        driver.get(url)
        figures["line_first_frame_ms"] = round(game.loaded(timeout=180), 0)
        game.wait("the main menu", lambda: game.probe().get("scene") == "MainMenu")
        game.touch_probe("play")
        game.touch_probe("level")
        game.touch_settled("popup")
        game.level_ready()
        figures["line_first_level_ms"] = round(driver.execute_script("return performance.now();"), 0)
        figures["line_level_pictures_ms"] = round(driver.execute_script(
            "return window.mahjongArrived['mahjong-play'];"), 0)
        figures["line_all_arrived_ms"] = round(game.wait("everything to come", lambda: driver.execute_script(
            "return window.mahjongArrived && window.mahjongArrived['mahjong-maps'];"), timeout=180), 0)
        figures["line_bytes"] = driver.execute_script(
            "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".reduce(function (n, e) { return n + (e.transferSize || 0); }, 0);")
        return []
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("out")
    parser.add_argument("--bench", type=int, default=0, help="a level to time frames in (0: none)")
    parser.add_argument("--seconds", type=float, default=8.0)
    parser.add_argument("--measure", action="store_true", help="also time a first visit over a 10 Mbit/s line")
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
        shots += full_storage(url + "index.html", args.out, figures)
        shots += refused_storage(url + "index.html", args.out, figures)
        if args.measure:
            measure(url + "index.html", args.out, figures)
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
