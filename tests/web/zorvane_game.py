"""Starfall played on the web display, as a process of its own: started
with --web on a free port (and any other options), its log in a temporary
folder, the page's address read from that log."""

import os
import re
import subprocess
import tempfile
import time

SERVED = re.compile(r"Playing in a web browser at (http://[0-9.]+:\d+/)")


class GameError(Exception):
    pass


class Game:
    def __init__(self, *options, config="", name="game", folder=None):
        self.folder = folder or tempfile.mkdtemp(prefix="zorvane-web-")
        self.log = os.path.join(self.folder, f"{name}.log")
        config_file = os.path.join(self.folder, f"{name}-config.txt")
        with open(config_file, "w") as file:
            file.write(config)
        build = os.environ.get("ZV_BUILD_DIR", "build")
        environment = dict(os.environ, ZORVANE_LOG=self.log, ZORVANE_CONFIG=config_file)
        self.stderr = open(os.path.join(self.folder, f"{name}-stderr.log"), "w")
        self.process = subprocess.Popen(
            [os.path.join(build, "zorvane-game"), "--web", "0", *options], env=environment,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.url = self.wait_for_log(SERVED).group(1)
        self.port = int(self.url.rsplit(":", 1)[1].strip("/"))

    def log_text(self):
        try:
            with open(self.log, errors="replace") as file:
                return file.read()
        except FileNotFoundError:
            return ""

    def wait_for_log(self, pattern, timeout=20):
        """The first match of a pattern (text or compiled) in the log."""
        if isinstance(pattern, str):
            pattern = re.compile(re.escape(pattern))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = pattern.search(self.log_text())
            if found:
                return found
            if self.process.poll() is not None:
                raise GameError(f"the game ended ({self.process.returncode}) before '{pattern.pattern}'")
            time.sleep(0.05)
        raise GameError(f"no '{pattern.pattern}' in the log within {timeout} s")

    def steps(self):
        """The step count of the log's last line: it grows while the game plays."""
        counts = re.findall(r"^\d\d:\d\d:\d\d +(\d+) ", self.log_text(), re.MULTILINE)
        return int(counts[-1]) if counts else 0

    def wait(self, timeout=20):
        """The exit code, once the game has ended."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise GameError(f"the game still runs after {timeout} s")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stderr.close()

    def tail(self, lines=30):
        return "\n".join(self.log_text().splitlines()[-lines:])
