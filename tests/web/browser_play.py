"""Starfall in a real browser, as a player and a friend meet it: the game
serves its page (--web), Debian's Chromium opens it headless and is driven
with real key and mouse events. The start screen appears in the page; P
starts a game; a held key moves the ship and a click fires; a second page
watches and its keys change nothing; sound plays in the player's page,
from the game's own files; closing the player's page and opening another
hands play over; Q ends the game and then the program, with exit
code 0, and the watching page says the game has ended.

ZV_WEB_SCREENSHOT names a PNG to keep a picture of the page mid-game in.
Run from the project root; exit code 77 when there is no chromium."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))

from chromium import Browser, find_chromium  # noqa: E402
from zorvane_game import Game  # noqa: E402

SHIP = re.compile(r"<[=-]o[=-]>")
START_SCREEN = "the last pilot of the outer rim"


def fail(message, game):
    print(f"browser_play: FAILED: {message}", file=sys.stderr)
    print(game.tail(), file=sys.stderr)
    sys.exit(1)


def ship_column(page):
    """Where the ship is in the page's grid: the column of its lowest row."""
    rows = page.evaluate("zorvane.text()").split("\n")
    for row in reversed(rows):
        found = SHIP.search(row)
        if found:
            return found.start()
    return None


def shot_above_ship(page):
    rows = page.evaluate("zorvane.text()").split("\n")
    ship_rows = [i for i, row in enumerate(rows) if SHIP.search(row)]
    if not ship_rows:
        return False
    # The ship's own '|' is two rows above its base; a shot flies higher.
    return any("|" in row for row in rows[: ship_rows[-1] - 2])


def hold(page, code, seconds):
    page.key(code, "keyDown")
    time.sleep(seconds)
    page.key(code, "keyUp")


def centre(page):
    box = page.evaluate("(() => { const b = document.getElementById('screen')"
                        ".getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; })()")
    return box


def main():
    if not find_chromium():
        print("browser_play: no chromium on PATH: skipped")
        return 77
    game = Game()
    try:
        with Browser() as browser:
            play(browser, game)
    except Exception as error:  # the log says more than the trace alone
        fail(repr(error), game)
    finally:
        game.stop()
    print("browser_play: passed")
    return 0


def start_game(page, game, who):
    """P on the start screen, seen in the page: the score and the ship."""
    page.wait_for(f"zorvane.text().includes({START_SCREEN!r})", timeout=30,
                  what=f"the start screen in {who}")
    page.press("KeyP")
    page.wait_for("zorvane.text().includes('Points') && zorvane.text().match(/<[=-]o[=-]>/)",
                  what=f"{who}'s P to start a game")


def give_up(page):
    """Q loses the ship; the game-over screen gives way to the start screen."""
    page.press("KeyQ")
    page.wait_for(f"zorvane.text().includes({START_SCREEN!r})", timeout=30,
                  what="the start screen after the game")


def play(browser, game):
    # Each step is short: enemy fire ends a long game.
    player = browser.new_page(game.url)
    player.wait_for("window.zorvane && zorvane.role() === 0", what="the page to play")
    # The splash first; any key skips it, and the start screen follows.
    player.wait_for(f"zorvane.text().includes({START_SCREEN!r})", timeout=30,
                    what="the start screen")
    print("browser_play: the start screen appears in the page")
    start_game(player, game, "the player")
    print("browser_play: P starts a game")

    before = ship_column(player)
    hold(player, "KeyD", 0.6)
    after = ship_column(player)
    if before is None or after is None or after <= before:
        fail(f"holding D moved the ship from {before} to {after}", game)
    print(f"browser_play: a held key moves the ship (column {before} to {after})")

    x, y = centre(player)
    deadline = time.monotonic() + 10
    while not shot_above_ship(player):
        if time.monotonic() > deadline:
            fail("a click fired no shot", game)
        player.click(x, y)
        time.sleep(0.1)
    print("browser_play: a click fires")
    player.wait_for("zorvane.audio() === 'running'", what="the page to play sound")
    player.wait_for("zorvane.sounds.some(s => s.kind === 1 && s.call === 0)",
                    what="the game's music in the page")
    player.wait_for("zorvane.sounds.some(s => s.kind === 0 && s.call === 0)",
                    what="the shot's sound in the page")
    number = player.evaluate("zorvane.sounds.find(s => s.kind === 0).number")
    served = player.evaluate(f"fetch('sound/{number}').then(r => r.status)")
    if served != 200:
        fail(f"the page's sound file {number} was answered {served}", game)
    print("browser_play: sound plays in the player's page, from the game's own files")
    if os.environ.get("ZV_WEB_SCREENSHOT"):
        player.screenshot(os.environ["ZV_WEB_SCREENSHOT"])

    watcher = browser.new_page(game.url)
    watcher.wait_for("window.zorvane && zorvane.role() === 1", what="the second page to watch")
    watcher.wait_for("zorvane.text().includes('Points')", what="the watcher to see the game")
    player.wait_for("zorvane.watching() === 1", what="the player to see one page watch")
    watcher.bring_to_front()
    before = ship_column(watcher)
    hold(watcher, "KeyA", 0.6)
    after = ship_column(watcher)
    if before is None or before != after:
        fail(f"the watcher's A moved the ship from {before} to {after}", game)
    print("browser_play: a second page watches, and its keys change nothing")

    player.bring_to_front()
    give_up(player)
    player.close()
    game.wait_for_log("The player's page has gone")
    successor = browser.new_page(game.url)
    successor.wait_for("window.zorvane && zorvane.role() === 0", what="the new page to play")
    if watcher.evaluate("zorvane.role()") != 1:
        fail("the watcher stopped watching when the player left", game)
    start_game(successor, game, "the new page")
    before = ship_column(successor)
    hold(successor, "KeyA", 0.6)
    after = ship_column(successor)
    if before is None or after is None or after >= before:
        fail(f"the new player's A moved the ship from {before} to {after}", game)
    print("browser_play: closing the player's page and opening another hands play over")

    give_up(successor)
    successor.press("KeyQ")
    code = game.wait()
    if code != 0:
        fail(f"the game ended with {code}", game)
    watcher.wait_for("document.getElementById('status').textContent.includes('The game has ended')",
                     what="the watcher to hear the game has ended")
    print("browser_play: Q ends the program with exit code 0, and the pages hear it")


if __name__ == "__main__":
    sys.exit(main())
