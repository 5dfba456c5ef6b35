"""Debian's Chromium, headless, driven through its DevTools protocol.

The protocol runs over a pair of pipes (--remote-debugging-pipe: the
browser reads commands on its fd 3 and answers on its fd 4, each message
JSON ended by a NUL byte), so no port is opened and nothing but Python's
standard library is needed. Keys and the mouse go in as the browser's own
input events: the page sees them as a person's.
"""

import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

# Off: anything that would reach out to the network, which is closed here.
FLAGS = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-default-apps",
    "--mute-audio",
    "--remote-debugging-pipe",
]

# What Input.dispatchKeyEvent needs of the keys the tests press.
KEYS = {
    "KeyA": ("a", 65), "KeyD": ("d", 68), "KeyP": ("p", 80), "KeyQ": ("q", 81),
    "Space": (" ", 32), "ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39),
}


class BrowserError(Exception):
    pass


def find_chromium():
    """The chromium on PATH, or the one ZV_CHROMIUM names; None without."""
    named = os.environ.get("ZV_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def _high_fd(fd):
    """The descriptor moved above 9, so that it cannot be 3 or 4."""
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class Browser:
    def __init__(self, width=1100, height=860, timeout=20):
        executable = find_chromium()
        if not executable:
            raise BrowserError("no chromium on PATH")
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="zorvane-chromium-")
        to_browser_read, to_browser_write = map(_high_fd, os.pipe())
        from_browser_read, from_browser_write = map(_high_fd, os.pipe())

        def give_pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        flags = FLAGS + [f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]
        # Chromium will not start as root without it; nobody else needs it.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(
            [executable, *flags, "about:blank"], preexec_fn=give_pipes, close_fds=False,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.writer = os.fdopen(to_browser_write, "wb", buffering=0)
        self.reader = from_browser_read
        self.pending = b""
        self.next_id = 1
        self.events = []

    def close(self):
        try:
            self.command("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.writer.close()
        os.close(self.reader)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def _read_message(self, deadline):
        while b"\0" not in self.pending:
            if time.monotonic() > deadline:
                raise BrowserError("the browser did not answer in time")
            ready, _, _ = select.select([self.reader], [], [], 0.1)
            if not ready:
                continue
            chunk = os.read(self.reader, 1 << 20)
            if not chunk:
                raise BrowserError("the browser went away")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def command(self, method, session=None, **params):
        """Sends a command and answers its result."""
        ident = self.next_id
        self.next_id += 1
        message = {"id": ident, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.writer.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + self.timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == ident:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def new_page(self, url):
        target = self.command("Target.createTarget", url="about:blank")["targetId"]
        session = self.command("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self, target, session)
        page.command("Page.enable")
        page.command("Runtime.enable")
        page.command("Page.navigate", url=url)
        return page


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session

    def command(self, method, **params):
        return self.browser.command(method, session=self.session, **params)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.command("Runtime.evaluate", expression=expression, returnByValue=True,
                              awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20, what=None):
        """Polls until the expression is true; answers its last value."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise BrowserError(f"waited {timeout} s for {what or expression}")

    def key(self, code, kind):
        text, virtual = KEYS[code]
        params = {"type": kind, "code": code, "key": text, "windowsVirtualKeyCode": virtual,
                  "nativeVirtualKeyCode": virtual}
        if kind == "keyDown" and len(text) == 1:
            params["text"] = text
        self.command("Input.dispatchKeyEvent", **params)

    def press(self, code):
        self.key(code, "keyDown")
        self.key(code, "keyUp")

    def mouse(self, kind, x, y, button="left"):
        params = {"type": kind, "x": x, "y": y}
        if kind != "mouseMoved":
            params.update(button=button, clickCount=1)
        self.command("Input.dispatchMouseEvent", **params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def bring_to_front(self):
        self.command("Page.bringToFront")

    def screenshot(self, path):
        data = self.command("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))

    def close(self):
        self.browser.command("Target.closeTarget", targetId=self.target)
