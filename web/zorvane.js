// The page of Zorvane's web display: draws the game's character grid on a
// canvas from the program's messages and sends it real key presses and
// releases, and the mouse at cells. The messages are those of
// engine/display/WebProtocol.h, with the same names. Everything comes from
// the program that served this page; nothing is fetched from elsewhere.
"use strict";

(() => {
  // The program's messages.
  const HELLO = 1, ROLE = 2, FRAME = 3, SOUND = 4;
  const PLAYER = 0;
  const CLEAR = 1, SHAKE = 2, FIGURES = 4;
  const REGULAR = 0;
  const PLAY = 0, STOP = 1, PAUSE = 2, HOLD = 3, RELEASE = 4;
  const MUSIC = 1;
  // The page's messages.
  const KEY_DOWN = 1, KEY_UP = 2, POINTER = 3, BUTTON_DOWN = 4, BUTTON_UP = 5;
  const FOCUS_LOST = 6, AUDIO = 7;
  const POSITION_SCALE = 256;
  const PROTOCOL_VERSION = 1;
  const BLANK = 32;

  // Keys the browser keeps for itself: reload, full screen, its tools.
  const BROWSER_KEYS = new Set(["F5", "F11", "F12"]);
  // DOM button numbers (left, middle, right) to the engine's (left, right, middle).
  const ENGINE_BUTTONS = [0, 2, 1];
  // What a closed page tells its player, by the program's reason.
  const CLOSE_TEXTS = {
    "game over": "The game has ended.",
    "full": "As many pages as may watch already do: try again later.",
    "bad message": "The game closed this page: it sent what the game does not take.",
  };

  const screenBox = document.getElementById("screen");
  const cellsCanvas = document.getElementById("cells");
  const figuresCanvas = document.getElementById("figures");
  const statusLine = document.getElementById("status");
  const cellsContext = cellsCanvas.getContext("2d", { alpha: false });
  const figuresContext = figuresCanvas.getContext("2d");

  // The grid as the program describes it in its HELLO.
  let grid = null;
  let codes = new Uint32Array(0);
  let colors = new Uint32Array(0);
  // Window pixels to the canvas, and where glyphs sit in their cells.
  let layout = null;
  let shakeX = 0, shakeY = 0;
  let figures = [];
  let aboveCells = [];
  let role = null;
  let watching = 0;
  let socket = null;
  let ended = false;

  // What tests and measurements read: the grid as text, and when frames
  // and keys came.
  const zorvane = {
    role: () => role,
    watching: () => watching,
    text: () => gridText(),
    figureCount: () => figures.length,
    frames: 0,
    frameLog: [],
    keyLog: [],
    audio: () => (audio ? audio.state : "none"),
    sounds: [],
  };
  window.zorvane = zorvane;
  const LOG_LIMIT = 1000;

  function note(list, entry) {
    list.push(entry);
    if (list.length > LOG_LIMIT) list.shift();
  }

  // ---- drawing ----

  function cellWidth() { return grid.windowWidth / grid.columns; }
  function cellHeight() { return grid.windowHeight / grid.rows; }

  function rgb(color) {
    return `rgb(${color >>> 16},${(color >>> 8) & 255},${color & 255})`;
  }

  function fontOf(size) {
    return `bold ${size}px Zorvane, monospace`;
  }

  // Fits the grid into the browser window, keeping the cells' shape, and
  // works out where glyphs go: as large as the configured font scale makes
  // them, narrowed to fit their cells, their tops at their cells' tops.
  function fit() {
    if (!grid) return;
    const spareHeight = statusLine.offsetHeight + 8;
    const scale = Math.min(window.innerWidth / grid.windowWidth,
                           (window.innerHeight - spareHeight) / grid.windowHeight);
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.floor(grid.windowWidth * scale));
    const height = Math.max(1, Math.floor(grid.windowHeight * scale));
    screenBox.style.width = `${width}px`;
    screenBox.style.height = `${height}px`;
    for (const canvas of [cellsCanvas, figuresCanvas]) {
      canvas.style.width = `${width}px`;
      canvas.style.height = `${height}px`;
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
    }
    const toCanvas = (width * ratio) / grid.windowWidth;
    for (const context of [cellsContext, figuresContext])
      context.setTransform(toCanvas, 0, 0, (height * ratio) / grid.windowHeight, 0, 0);

    const size = Math.max(1, Math.floor(grid.fontScale * Math.min(cellWidth(), cellHeight())));
    cellsContext.font = fontOf(size);
    let widest = 1, ascent = 0;
    for (let code = 33; code < 127; code++) {
      const metrics = cellsContext.measureText(String.fromCharCode(code));
      widest = Math.max(widest, metrics.actualBoundingBoxLeft + metrics.actualBoundingBoxRight);
      ascent = Math.max(ascent, metrics.actualBoundingBoxAscent);
    }
    layout = {
      size,
      glyphScale: Math.min(1, Math.max(cellWidth() - 1, 1) / widest),
      baseline: ascent + 0.5,
      scale,
    };
    for (const context of [cellsContext, figuresContext]) {
      context.font = fontOf(size);
      context.textAlign = "center";
      context.textBaseline = "alphabetic";
    }
    drawAll();
  }

  function drawCell(context, index) {
    const column = index % grid.columns, row = Math.floor(index / grid.columns);
    const width = cellWidth(), height = cellHeight();
    const x = column * width, y = row * height;
    context.fillStyle = rgb(grid.background);
    // A hair wider and taller: neighbouring fills leave no seam between them.
    context.fillRect(x, y, width + 0.5, height + 0.5);
    const code = codes[index];
    if (code === BLANK || code === 0) return;
    // A wide character covers its cell and the next.
    const wide = column + 1 < grid.columns && codes[index + 1] === 0;
    const centre = x + (wide ? width : width / 2) + shakeX;
    context.save();
    context.translate(centre, y + layout.baseline + shakeY);
    context.scale(wide ? 1 : layout.glyphScale, 1);
    context.fillStyle = rgb(colors[index]);
    context.fillText(String.fromCodePoint(code), 0, 0);
    context.restore();
  }

  function drawAll() {
    if (!layout) return;
    for (let i = 0; i < codes.length; i++) drawCell(cellsContext, i);
    drawFigures();
  }

  // Figures above the cells, then the cells the game drew above them.
  function drawFigures() {
    const context = figuresContext;
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, figuresCanvas.width, figuresCanvas.height);
    context.restore();
    if (!figures.length) return;
    // Window pixels put a cell's background a tenth of a cell left and a
    // fifth of a cell below where the page puts it.
    const dx = cellWidth() / 10, dy = -cellHeight() / 5;
    for (const figure of figures) {
      context.fillStyle = `rgba(${figure.r},${figure.g},${figure.b},${figure.a / 255})`;
      context.beginPath();
      figure.points.forEach(([x, y], i) => {
        if (i === 0) context.moveTo(x + dx, y + dy);
        else context.lineTo(x + dx, y + dy);
      });
      context.closePath();
      context.fill();
    }
    for (const index of aboveCells) if (index < codes.length) drawCell(context, index);
  }

  // ---- reading the program's messages ----

  class Reader {
    constructor(buffer) {
      this.bytes = new Uint8Array(buffer);
      this.view = new DataView(buffer);
      this.at = 0;
    }
    left() { return this.bytes.length - this.at; }
    u8() { return this.bytes[this.at++]; }
    i8() { return this.view.getInt8(this.at++); }
    u16() { const v = this.view.getUint16(this.at, true); this.at += 2; return v; }
    i16() { const v = this.view.getInt16(this.at, true); this.at += 2; return v; }
    rgb() { const r = this.u8(), g = this.u8(), b = this.u8(); return (r << 16) | (g << 8) | b; }
    varint() {
      let value = 0, shift = 0, byte;
      do {
        if (this.at >= this.bytes.length || shift > 28) throw new Error("varint");
        byte = this.u8();
        value += (byte & 0x7f) * 2 ** shift;
        shift += 7;
      } while (byte & 0x80);
      return value;
    }
  }

  function readHello(reader) {
    const version = reader.u8();
    if (version !== PROTOCOL_VERSION) throw new Error(`protocol version ${version}`);
    grid = {
      columns: reader.u16(),
      rows: reader.u16(),
      windowWidth: reader.u16(),
      windowHeight: reader.u16(),
      fontScale: reader.u16() / 100,
      background: reader.rgb(),
      sound: reader.u8() === 1,
    };
    codes = new Uint32Array(grid.columns * grid.rows).fill(BLANK);
    colors = new Uint32Array(grid.columns * grid.rows);
    fit();
  }

  function readFigure(reader) {
    const figure = { r: reader.u8(), g: reader.u8(), b: reader.u8(), a: reader.u8(), points: [] };
    const count = reader.u8();
    if (reader.u8() === REGULAR) {
      const x = reader.i16() / 4, y = reader.i16() / 4, radius = reader.u16() / 4;
      const first = (reader.u16() / 65536) * 2 * Math.PI;
      for (let i = 0; i < count; i++) {
        const angle = first + (i * 2 * Math.PI) / count;
        figure.points.push([x + radius * Math.cos(angle), y + radius * Math.sin(angle)]);
      }
    } else {
      for (let i = 0; i < count; i++) figure.points.push([reader.i16() / 4, reader.i16() / 4]);
    }
    return figure;
  }

  function readFrame(reader) {
    const flags = reader.u8();
    let redrawAll = false;
    if (flags & CLEAR) {
      codes.fill(BLANK);
      redrawAll = true;
    }
    if (flags & SHAKE) {
      const x = reader.i8(), y = reader.i8();
      redrawAll = redrawAll || x !== shakeX || y !== shakeY;
      shakeX = x;
      shakeY = y;
    }
    if (flags & FIGURES) {
      figures = [];
      for (let count = reader.u16(); count > 0; count--) figures.push(readFigure(reader));
      aboveCells = [];
      let index = 0;
      for (let count = reader.u16(); count > 0; count--) aboveCells.push((index += reader.varint()));
    }
    const changed = [];
    let at = 0, pen = 0;
    while (reader.left() > 0) {
      at += reader.varint();
      const header = reader.varint();
      if (header & 1) pen = reader.rgb();
      for (let count = header >>> 1; count > 0; count--, at++) {
        const code = reader.varint();
        if (at >= codes.length) throw new Error("a cell outside the grid");
        codes[at] = code;
        colors[at] = pen;
        changed.push(at);
      }
    }
    if (redrawAll) drawAll();
    else {
      for (const index of changed) drawCell(cellsContext, index);
      if ((flags & FIGURES) || (figures.length && changed.length)) drawFigures();
    }
    zorvane.frames++;
    note(zorvane.frameLog, { at: performance.now(), cells: changed.length });
  }

  function readRole(reader) {
    role = reader.u8();
    watching = reader.u8();
    showStatus();
  }

  function received(buffer) {
    const reader = new Reader(buffer);
    const kind = reader.u8();
    if (kind === HELLO) readHello(reader);
    else if (kind === ROLE) readRole(reader);
    else if (kind === FRAME && grid) readFrame(reader);
    else if (kind === SOUND) readSound(reader);
  }

  function showStatus(text) {
    if (ended) return;
    const others = watching === 1 ? "1 page watches" : `${watching} pages watch`;
    if (text) {
      statusLine.textContent = text;
      statusLine.className = "ended";
    } else if (role === PLAYER) {
      const silent = !grid.sound || (audio && audio.state === "running");
      const hint = silent ? "" : " Press a key or click for sound.";
      statusLine.textContent = `You are playing; ${others}.${hint}`;
      statusLine.className = "player";
    } else {
      statusLine.textContent = `You are watching: another page plays; ${others}.`;
      statusLine.className = "watcher";
    }
  }

  // ---- sound: Web Audio of the program's own files ----

  let audio = null;
  let audioReported = false;
  // While the game is paused its sound is held: the page's audio is
  // suspended then, which says nothing about whether it may play.
  let holding = false;
  const buffers = new Map();
  const effects = new Map();
  const musics = new Map();

  function startAudio() {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    if (!audio) {
      audio = new AudioContext();
      audio.onstatechange = reportAudio;
    }
    if (audio.state === "suspended" && !holding) audio.resume().then(reportAudio, () => {});
    reportAudio();
  }

  function reportAudio() {
    if (holding) return;
    const on = audio !== null && audio.state === "running";
    if (on === audioReported) return;
    audioReported = on;
    send([AUDIO, on ? 1 : 0]);
    showStatus();
  }

  function bufferOf(number) {
    if (!buffers.has(number))
      buffers.set(number, fetch(`sound/${number}`)
        .then((response) => response.arrayBuffer())
        .then((bytes) => audio.decodeAudioData(bytes)));
    return buffers.get(number);
  }

  function startSource(buffer, loop, offset) {
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(audio.destination);
    source.start(0, offset % buffer.duration);
    return source;
  }

  function playEffect(number, loop) {
    bufferOf(number).then((buffer) => {
      const source = startSource(buffer, loop, 0);
      if (!effects.has(number)) effects.set(number, new Set());
      effects.get(number).add(source);
      source.onended = () => effects.get(number).delete(source);
    }, () => {});
  }

  function stopEffect(number) {
    for (const source of effects.get(number) || []) source.stop();
  }

  // A piece is paused where it was, and played on from there.
  function music(number, call, loop) {
    if (!musics.has(number)) musics.set(number, { source: null, started: 0, offset: 0 });
    const piece = musics.get(number);
    const halt = () => {
      if (!piece.source) return;
      piece.source.onended = null;
      piece.source.stop();
      piece.offset += audio.currentTime - piece.started;
      piece.source = null;
    };
    if (call === PLAY) {
      if (piece.source) return;
      piece.source = "starting";
      bufferOf(number).then((buffer) => {
        if (piece.source !== "starting") return;
        piece.source = startSource(buffer, loop, piece.offset);
        piece.started = audio.currentTime;
      }, () => { piece.source = null; });
    } else if (piece.source === "starting") {
      piece.source = null;
    } else {
      halt();
    }
    if (call === STOP) piece.offset = 0;
  }

  function readSound(reader) {
    const call = reader.u8(), kind = reader.u8(), loop = reader.u8() === 1;
    const number = reader.u16();
    note(zorvane.sounds, { call, kind, number });
    if (!audio) return;
    if (call === HOLD || call === RELEASE) {
      holding = call === HOLD;
      (holding ? audio.suspend() : audio.resume()).then(reportAudio, () => {});
      return;
    }
    if (audio.state !== "running" && !holding) return;
    if (kind === MUSIC) music(number, call, loop);
    else if (call === PLAY) playEffect(number, loop);
    else if (call === STOP) stopEffect(number);
  }

  // ---- input ----

  function send(bytes) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(new Uint8Array(bytes));
  }

  function sendKey(kind, code) {
    // Only letters and digits make a key's name.
    if (!/^[A-Za-z0-9]{1,32}$/.test(code)) return;
    send([kind, ...Array.from(code, (c) => c.charCodeAt(0))]);
  }

  // The pointer in cells of the window: window pixels sit a tenth of a
  // cell right of and a fifth of a cell above the page's.
  function cellsAt(event) {
    const box = screenBox.getBoundingClientRect();
    const windowX = ((event.clientX - box.left) / box.width) * grid.windowWidth - cellWidth() / 10;
    const windowY = ((event.clientY - box.top) / box.height) * grid.windowHeight + cellHeight() / 5;
    const clamp = (value, most) => Math.min(Math.max(value, 0), most);
    const x = clamp(windowX / cellWidth(), grid.columns);
    const y = clamp(windowY / cellHeight(), grid.rows);
    return [Math.round(x * POSITION_SCALE), Math.round(y * POSITION_SCALE)];
  }

  function i32(value) {
    return [value & 255, (value >> 8) & 255, (value >> 16) & 255, (value >> 24) & 255];
  }

  function gameKey(event) {
    return !BROWSER_KEYS.has(event.code) && !event.ctrlKey && !event.metaKey && !event.altKey;
  }

  window.addEventListener("keydown", (event) => {
    startAudio();
    // Space, arrows and the rest belong to the game, not to scrolling.
    if (gameKey(event) || event.key === "Control" || event.key === "Alt") event.preventDefault();
    if (event.repeat) return;
    note(zorvane.keyLog, { at: performance.now(), code: event.code });
    sendKey(KEY_DOWN, event.code);
  });
  window.addEventListener("keyup", (event) => {
    if (gameKey(event)) event.preventDefault();
    sendKey(KEY_UP, event.code);
  });
  screenBox.addEventListener("pointermove", (event) => {
    if (grid) send([POINTER, ...cellsAt(event).flatMap(i32)]);
  });
  screenBox.addEventListener("pointerdown", (event) => {
    startAudio();
    event.preventDefault();
    screenBox.setPointerCapture(event.pointerId);
    const button = ENGINE_BUTTONS[event.button];
    if (grid && button !== undefined) send([BUTTON_DOWN, button, ...cellsAt(event).flatMap(i32)]);
  });
  screenBox.addEventListener("pointerup", (event) => {
    const button = ENGINE_BUTTONS[event.button];
    if (button !== undefined) send([BUTTON_UP, button]);
  });
  screenBox.addEventListener("contextmenu", (event) => event.preventDefault());
  window.addEventListener("blur", () => send([FOCUS_LOST]));
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) send([FOCUS_LOST]);
  });
  window.addEventListener("resize", fit);

  // ---- the connection ----

  function gridText() {
    if (!grid) return "";
    const lines = [];
    for (let row = 0; row < grid.rows; row++) {
      let line = "";
      for (let column = 0; column < grid.columns; column++) {
        const code = codes[row * grid.columns + column];
        line += code === 0 ? "" : String.fromCodePoint(code);
      }
      lines.push(line);
    }
    return lines.join("\n");
  }

  function connect() {
    socket = new WebSocket(`ws://${location.host}/play`);
    socket.binaryType = "arraybuffer";
    socket.onmessage = (event) => {
      try {
        received(event.data);
      } catch (error) {
        console.error("Zorvane: a message could not be read:", error);
      }
    };
    socket.onclose = (event) => {
      showStatus(CLOSE_TEXTS[event.reason] || "The connection to the game was lost.");
      ended = true;
      role = null;
    };
  }

  const font = new FontFace("Zorvane", "url(font.ttf)");
  document.fonts.add(font);
  // The grid waits for its font; a font that fails leaves the browser's own.
  font.load().then(fit, fit);
  connect();
})();
