"""A WebSocket client of the fewest lines, for talking to the web display
as a page would, or as a page never should: frames are built by hand, so a
test can send anything."""

import base64
import os
import socket
import struct
import threading
import time


def connect(port, path="/play", origin=None, host=None, timeout=5, receive_buffer=None):
    """A socket whose opening handshake is done: (socket, status line,
    headers, what came after them)."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if receive_buffer:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    sock.settimeout(timeout)
    sock.connect(("127.0.0.1", port))
    host = host or f"127.0.0.1:{port}"
    origin = origin or f"http://{host}"
    key = base64.b64encode(os.urandom(16)).decode()
    request = (f"GET {path} HTTP/1.1\r\nHost: {host}\r\nUpgrade: websocket\r\n"
               f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
               f"Sec-WebSocket-Version: 13\r\nOrigin: {origin}\r\n\r\n")
    sock.sendall(request.encode())
    answer = b""
    while b"\r\n\r\n" not in answer:
        chunk = sock.recv(4096)
        if not chunk:
            break
        answer += chunk
    head, _, rest = answer.partition(b"\r\n\r\n")
    head = head.decode(errors="replace")
    return sock, head.split("\r\n", 1)[0], head, rest


def frame(payload, opcode=2, mask=True, length=None):
    """One frame: binary (2) unless told, masked as a client's must be."""
    length = len(payload) if length is None else length
    header = bytes([0x80 | opcode])
    bit = 0x80 if mask else 0
    if length < 126:
        header += bytes([bit | length])
    elif length < 1 << 16:
        header += bytes([bit | 126]) + struct.pack(">H", length)
    else:
        header += bytes([bit | 127]) + struct.pack(">Q", length)
    if not mask:
        return header + payload
    key = os.urandom(4)
    return header + key + bytes(b ^ key[i % 4] for i, b in enumerate(payload))


class Page:
    """A well-behaved page: it reads every message it is sent."""

    def __init__(self, port, **options):
        self.sock, self.status, _, self.pending = connect(port, **options)
        if " 101 " not in self.status:
            raise ConnectionError(f"the handshake was answered {self.status}")
        self.closed = None  # (code, reason) once the server closed
        # Pongs may go out from a reading thread while another sends.
        self.sending = threading.Lock()

    def send(self, payload, opcode=2):
        with self.sending:
            self.sock.sendall(frame(payload, opcode=opcode))

    def _frame(self):
        """The first whole frame waiting, taken: (fin, opcode, payload), or None."""
        data = self.pending
        if len(data) < 2:
            return None
        length, at = data[1] & 0x7F, 2
        if length == 126:
            if len(data) < 4:
                return None
            length, at = struct.unpack(">H", data[2:4])[0], 4
        elif length == 127:
            if len(data) < 10:
                return None
            length, at = struct.unpack(">Q", data[2:10])[0], 10
        if len(data) < at + length:
            return None
        self.pending = data[at + length:]
        return data[0] & 0x80, data[0] & 0x0F, data[at:at + length]

    def receive(self, timeout=5):
        """The next message's payload, or None once the server closed. A
        time-out leaves what was read for the next call."""
        deadline = time.monotonic() + timeout
        message = b""
        while True:
            taken = self._frame()
            if taken is None:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError("no whole message in time")
                self.sock.settimeout(left)
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise ConnectionError("the server closed the connection")
                self.pending += chunk
                continue
            fin, opcode, payload = taken
            if opcode == 8:
                code = struct.unpack(">H", payload[:2])[0] if len(payload) >= 2 else None
                self.closed = (code, payload[2:].decode(errors="replace"))
                return None
            if opcode == 9:  # a ping: the pong keeps the page alive
                self.send(payload, opcode=10)
                continue
            if opcode == 10:
                continue
            message += payload
            if fin:
                return message

    def receive_until(self, test, timeout=10):
        """Reads until a message passes the test; answers it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            message = self.receive(timeout=deadline - time.monotonic())
            if message is None:
                raise ConnectionError(f"closed {self.closed} while waiting")
            if test(message):
                return message
        raise TimeoutError("no such message")

    def close(self):
        self.sock.close()
