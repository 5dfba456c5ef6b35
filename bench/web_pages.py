"""The web display's costs with real pages, on loopback:
  latency  from a key press in the page (its keydown, in Chromium) to the
           changed cells arriving back in that page: P on the start screen,
           which is still until the key comes, so the first frame after
           the key is the game it started; a few games, each given up with
           Q, median and largest;
  CPU      the game's processor time per second of play with no page
           watching and with eight, the difference per watching page.
Run from the project root, with the build directory as argument."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))

from chromium import Browser, find_chromium  # noqa: E402
from hostile_clients import ReadingPage  # noqa: E402
from zorvane_game import Game  # noqa: E402

START_SCREEN = "the last pilot of the outer rim"
GAMES = 6
SECONDS = 10
WATCHERS = 8


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def latency():
    game = Game("--no-sound")
    samples = []
    try:
        with Browser() as browser:
            page = browser.new_page(game.url)
            for _ in range(GAMES):
                page.wait_for(f"zorvane.text().includes({START_SCREEN!r})", timeout=60)
                time.sleep(0.3)
                frames = page.evaluate("zorvane.frames")
                page.press("KeyP")
                page.wait_for(f"zorvane.frames > {frames}")
                samples.append(page.evaluate(
                    "(() => { const key = zorvane.keyLog.filter(k => k.code === 'KeyP').pop();"
                    " const frame = zorvane.frameLog.find(f => f.at > key.at);"
                    " return frame.at - key.at; })()"))
                time.sleep(0.5)
                page.press("KeyQ")
    finally:
        game.stop()
    print(f"key to cells, {GAMES} presses: median {statistics.median(samples):.1f} ms, "
          f"largest {max(samples):.1f} ms (frame time 33 ms)")


def cpu():
    game = Game("--no-sound")
    try:
        player = ReadingPage(game.port, plays=True)
        while "Points" not in player.text():
            time.sleep(0.2)
        used = []
        for watchers in (0, WATCHERS):
            pages = [ReadingPage(game.port) for _ in range(watchers)]
            time.sleep(1)
            before = cpu_seconds(game.process.pid)
            time.sleep(SECONDS)
            used.append((cpu_seconds(game.process.pid) - before) / SECONDS)
            for page in pages:
                page.page.close()
    finally:
        game.stop()
    print(f"game's CPU: {100 * used[0]:.1f} % of a core with no page watching, "
          f"{100 * used[1]:.1f} % with {WATCHERS}: "
          f"{100 * (used[1] - used[0]) / WATCHERS:.2f} % per watching page")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        os.environ["ZV_BUILD_DIR"] = sys.argv[1]
    if find_chromium():
        latency()
    cpu()
