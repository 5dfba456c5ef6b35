"""Starfall for two, each player in a browser: one game hosts (--host) and
another joins it (--join) on loopback, both on the web display. The host's
page says the partner joined and its P starts the game for both; the
joined player's held key moves the second ship, seen in both pages. Both
games end with exit code 0 on SIGTERM.

Run from the project root; exit code 77 when there is no chromium."""

import os
import re
import signal
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))

from chromium import Browser, find_chromium  # noqa: E402
from zorvane_game import Game  # noqa: E402

SHIP = re.compile(r"<[=-]o[=-]>")


def ships(page):
    """The columns of the ships in the page's grid, in their bottom row."""
    rows = page.evaluate("zorvane.text()").split("\n")
    for row in reversed(rows):
        found = [match.start() for match in SHIP.finditer(row)]
        if found:
            return found
    return []


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def main():
    if not find_chromium():
        print("browser_coop: no chromium on PATH: skipped")
        return 77
    port = free_port()
    host = Game("--no-sound", "--host", str(port), name="host")
    joined = None
    try:
        with Browser() as browser:
            # The host listens once its splash is over, as its page shows.
            host_page = browser.new_page(host.url)
            host_page.wait_for(f"window.zorvane && zorvane.text().includes('port {port}')",
                               timeout=30, what="the host to wait for a partner")
            joined = Game("--no-sound", "--join", f"127.0.0.1:{port}", name="join",
                          folder=host.folder)
            play(browser, host_page, joined)
        for game in (joined, host):
            game.process.send_signal(signal.SIGTERM)
            code = game.wait()
            if code != 0:
                raise AssertionError(f"a game ended with {code} on SIGTERM")
    except Exception as error:
        print(f"browser_coop: FAILED: {error!r}", file=sys.stderr)
        for game in (host, joined):
            if game:
                print(game.tail(), file=sys.stderr)
        return 1
    finally:
        for game in (host, joined):
            if game:
                game.stop()
    print("browser_coop: passed")
    return 0


def play(browser, host_page, joined):
    join_page = browser.new_page(joined.url)
    host_page.wait_for("window.zorvane && zorvane.text().includes('has joined: P starts')",
                       timeout=30, what="the host's page to say the partner joined")
    join_page.wait_for("window.zorvane && zorvane.role() === 0", what="the joined page to play")
    print("browser_coop: each side's page plays, and the host's says the partner joined")

    host_page.bring_to_front()
    host_page.press("KeyP")
    for page in (host_page, join_page):
        page.wait_for("(zorvane.text().match(/<[=-]o[=-]>/g) || []).length >= 2", timeout=20,
                      what="both ships")
    print("browser_coop: the host's P starts the game for both")

    before = ships(host_page)
    join_page.bring_to_front()
    join_page.key("KeyD", "keyDown")
    time.sleep(0.8)
    join_page.key("KeyD", "keyUp")
    # The host's ship stands still: only the partner's moves, seen on the
    # host's side a step or two later.
    deadline = time.monotonic() + 5
    after = ships(host_page)
    while len(after) < 2 or sum(after) <= sum(before):
        if len(before) < 2 or time.monotonic() > deadline:
            raise AssertionError(f"the joined player's D moved the ships from {before} to {after}")
        time.sleep(0.1)
        after = ships(host_page)
    print(f"browser_coop: the joined player's held key moves their ship ({before} to {after})")


if __name__ == "__main__":
    sys.exit(main())
