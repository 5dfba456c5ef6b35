"""The web display against clients no browser would be: paths outside the
served files, a foreign Origin and Host, junk frames, a text frame, a huge
frame and a huge request, an unmasked frame, more pages than may watch, a
page that never reads and more connections than are allowed. Each is
turned away or closed with one log line, and all along a well-behaved page
keeps being sent the game's frames: the game plays on, and ends with exit
code 0 on SIGTERM, telling its page so.

Run from the project root; everything stays on 127.0.0.1."""

import os
import signal
import socket
import struct
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(__file__))

from websocket_client import Page, connect, frame  # noqa: E402
from zorvane_game import Game  # noqa: E402

HELLO, ROLE, FRAME = 1, 2, 3
KEY_DOWN, KEY_UP, POINTER = 1, 2, 3
CONFIG = "web_watchers:2,\nweb_connections:12,\nweb_timeout:1500,\nweb_backlog:1024,\n"


class Grid:
    """What a page shows, from the FRAME messages it is sent."""

    def __init__(self, hello):
        self.columns, self.rows = struct.unpack_from("<HH", hello, 2)
        self.codes = [32] * (self.columns * self.rows)

    def apply(self, message):
        flags, at = message[1], 2
        if flags & 1:
            self.codes = [32] * len(self.codes)
        if flags & 2:
            at += 2
        if flags & 4:
            count, at = struct.unpack_from("<H", message, at)[0], at + 2
            for _ in range(count):
                points, form = message[at + 4], message[at + 5]
                at += 6 + (8 if form == 0 else 4 * points)
            count, at = struct.unpack_from("<H", message, at)[0], at + 2
            for _ in range(count):
                _, at = varint(message, at)
        cell = 0
        while at < len(message):
            skip, at = varint(message, at)
            header, at = varint(message, at)
            cell += skip
            if header & 1:
                at += 3
            for _ in range(header >> 1):
                self.codes[cell], at = varint(message, at)
                cell += 1

    def text(self):
        return "".join(chr(code) if code else "" for code in self.codes)


def varint(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


class ReadingPage:
    """A page that reads all it is sent as a browser does, on a thread of its
    own. The one that plays presses P now and then: a new game begins when
    one is lost, so frames keep coming."""

    def __init__(self, port, plays=False):
        self.plays = plays
        self.page = Page(port)
        self.grid = Grid(self.page.receive_until(lambda m: m[0] == HELLO))
        self.count = 0
        self.ended = None
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        pressed = 0
        while True:
            if self.plays and time.monotonic() - pressed > 0.5:
                pressed = time.monotonic()
                self.press("KeyP")
            try:
                message = self.page.receive(timeout=0.5)
            except (TimeoutError, socket.timeout):
                continue
            except OSError as error:
                self.ended = repr(error)
                return
            if message is None:
                self.ended = f"closed with {self.page.closed}"
                return
            if message[0] == FRAME:
                with self.lock:
                    self.grid.apply(message)
                    self.count += 1

    def frames(self, seconds):
        """How many frames came in the next seconds."""
        with self.lock:
            before = self.count
        time.sleep(seconds)
        if self.ended:
            raise ConnectionError(f"the player's page ended: {self.ended}")
        with self.lock:
            return self.count - before

    def text(self):
        with self.lock:
            return self.grid.text()

    def press(self, code):
        self.page.send(bytes([KEY_DOWN]) + code.encode())
        self.page.send(bytes([KEY_UP]) + code.encode())


def http_get(port, path, host=None, extra=""):
    """The status line of a GET and the body's first bytes."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as sock:
        sock.sendall(f"GET {path} HTTP/1.1\r\nHost: {host or f'127.0.0.1:{port}'}\r\n"
                     f"{extra}Connection: close\r\n\r\n".encode())
        answer = b""
        try:
            while chunk := sock.recv(65536):
                answer += chunk
        except ConnectionResetError:
            pass
    return answer.split(b"\r\n", 1)[0].decode(errors="replace"), answer


def closed_by_server(sock, timeout=5):
    """Whether the server ends the connection (reading what it says first)."""
    sock.settimeout(timeout)
    try:
        while sock.recv(65536):
            pass
        return True
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def still_plays(player, what):
    check(player.frames(1.5) > 0, f"no frame reached the player after {what}")
    print(f"hostile_clients: {what}: the game plays on")


def main():
    game = Game("--no-sound", config=CONFIG)
    try:
        attack(game)
        game.process.send_signal(signal.SIGTERM)
        code = game.wait()
        check(code == 0, f"the game ended with {code} on SIGTERM")
    except Exception as error:
        print(f"hostile_clients: FAILED: {error!r}", file=sys.stderr)
        traceback.print_exc()
        print(game.tail(40), file=sys.stderr)
        return 1
    finally:
        game.stop()
    print("hostile_clients: passed")
    return 0


def attack(game):
    port = game.port
    player = ReadingPage(port, plays=True)
    # The splash gives way to any key, the start screen to P.
    deadline = time.monotonic() + 30
    while "Points" not in player.text():
        check(time.monotonic() < deadline, "no game started")
        player.frames(0.3)
    still_plays(player, "a game started")

    for path in ["/../../etc/passwd", "/..%2f..%2fetc%2fpasswd", "//etc/passwd", "/zv-font.ttf",
                 "/sprites/hero-spr.txt", "/index.html/../../zorvane.log", "/sound/0", "/font.ttf/"]:
        status, _ = http_get(port, path)
        check(" 404 " in status, f"GET {path} was answered {status}")
    for path in ["/", "/index.html", "/zorvane.js", "/zorvane.css", "/font.ttf"]:
        status, _ = http_get(port, path)
        check(" 200 " in status, f"GET {path} was answered {status}")
    status, _ = http_get(port, "/", host="attacker.example:80")
    check(" 403 " in status, f"a page for another host was answered {status}")
    still_plays(player, "paths outside the served files and another host")

    sock, status, _, _ = connect(port, origin="http://evil.example")
    check(" 403 " in status, f"a foreign origin was answered {status}")
    sock.close()
    sock, status, _, _ = connect(port, path="/other")
    check(" 403 " in status, f"a WebSocket elsewhere was answered {status}")
    sock.close()
    game.wait_for_log("WebServer: Warning! A WebSocket from 127.0.0.1 for '/play' with the origin "
                      "'http://evil.example' was refused.")
    still_plays(player, "a foreign origin")

    junk = Page(port)
    junk.sock.sendall(os.urandom(3) + b"\xff" * 200)
    check(closed_by_server(junk.sock), "junk bytes left the page open")
    junk = Page(port)
    junk.sock.sendall(frame(b"hello", opcode=1))
    check(closed_by_server(junk.sock), "a text frame left the page open")
    game.wait_for_log("WebServer: Warning! A page from 127.0.0.1 sent a text message: closed.")
    junk = Page(port)
    junk.send(b"\x42junk")
    check(closed_by_server(junk.sock), "a message of an unknown kind left the page open")
    game.wait_for_log("WebScreen: Warning! A page from 127.0.0.1 sent a message of an unknown "
                      "kind: closed.")
    junk = Page(port)
    junk.sock.sendall(frame(b"\x06", mask=False))
    check(closed_by_server(junk.sock), "an unmasked frame left the page open")
    game.wait_for_log("WebServer: Warning! A page from 127.0.0.1 broke the WebSocket protocol: "
                      "closed.")
    still_plays(player, "junk frames, a text frame and an unmasked one")

    huge = Page(port)
    huge.sock.sendall(frame(b"", length=1 << 30))
    try:
        huge.sock.sendall(b"\0" * (1 << 20))
    except (BrokenPipeError, ConnectionResetError):
        pass
    check(closed_by_server(huge.sock), "a frame of a gigabyte left the page open")
    game.wait_for_log("WebServer: Warning! A page from 127.0.0.1 was closed:")
    with socket.create_connection(("127.0.0.1", port), timeout=5) as sock:
        try:
            sock.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + b"a" * 100000)
        except (BrokenPipeError, ConnectionResetError):
            pass
        check(closed_by_server(sock), "a header of 100 KB left the connection open")
    still_plays(player, "a huge frame and a huge request")

    watchers = [ReadingPage(port), ReadingPage(port)]
    third = Page(port)
    while third.receive(timeout=5) is not None:
        pass
    check(third.closed == (1013, "full"), f"a third watcher was closed with {third.closed}")
    game.wait_for_log("WebScreen: Note! A page from 127.0.0.1 was turned away: 2 pages watch "
                      "already.")
    for watcher in watchers:
        watcher.page.close()
    still_plays(player, "more pages than may watch")

    slow = Page(port, receive_buffer=4096)
    deadline = time.monotonic() + 40
    dropped = "WebServer: Warning! A page from 127.0.0.1 read nothing for 1500 ms: dropped."
    while dropped not in game.log_text():
        check(time.monotonic() < deadline, "a page that never reads was never dropped")
        try:
            slow.send(bytes([POINTER]) + struct.pack("<ii", 256, 256))
        except OSError:
            break
        player.frames(0.1)
    game.wait_for_log(dropped)
    slow.close()
    still_plays(player, "a page that never reads")

    crowd = []
    for _ in range(16):
        crowd.append(socket.create_connection(("127.0.0.1", port), timeout=5))
    game.wait_for_log("connections are open already: one from 127.0.0.1 was refused.")
    still_plays(player, "more connections than are allowed")
    # Idle connections are closed once their request is overdue.
    check(all(closed_by_server(sock, timeout=5) for sock in crowd), "idle connections stayed open")
    for sock in crowd:
        sock.close()
    late = Page(port)
    late.receive_until(lambda m: m[0] == HELLO)
    late.close()
    still_plays(player, "the crowd left and a page connected again")


if __name__ == "__main__":
    sys.exit(main())
