// The page of textquest: a terminal (xterm.js) and the game (textquest.js,
// textquest.wasm) on it. The game's web backend calls the Module.tq...
// functions below: output, keys, the wait for a key, the save files in the
// browser's local storage, and a new game once one is over.
//
// The terminal is 80 x 25, the size the game's screens are drawn for, with
// the font as large as the window allows; a window too small for 80 columns
// even at the smallest font gets fewer columns, and the game lays its lines
// out for them. "?cols=N&rows=M" in the address fixes the size instead.
//
// window.textquest lets a tool that drives the page (the browser tests) see
// the terminal and what the game waits for.
(function () {
  "use strict";

  const params = new URLSearchParams(location.search);
  const fixedCols = parseInt(params.get("cols"), 10) || 0;
  const fixedRows = parseInt(params.get("rows"), 10) || 0;
  const encoder = new TextEncoder();
  const strictUtf8 = new TextDecoder("utf-8", { fatal: true });

  const term = new Terminal({
    cols: fixedCols || 80,
    rows: fixedRows || 25,
    convertEol: true,
    cursorBlink: true,
    scrollback: 10000,
    fontFamily: "'DejaVu Sans Mono', 'Liberation Mono', Consolas, monospace",
    fontSize: 16,
    // The sixteen colours of a Windows console, for which the story was made.
    theme: {
      background: "#000000", foreground: "#c0c0c0", cursor: "#c0c0c0",
      black: "#000000", red: "#800000", green: "#008000", yellow: "#808000",
      blue: "#000080", magenta: "#800080", cyan: "#008080", white: "#c0c0c0",
      brightBlack: "#808080", brightRed: "#ff0000", brightGreen: "#00ff00",
      brightYellow: "#ffff00", brightBlue: "#0000ff", brightMagenta: "#ff00ff",
      brightCyan: "#00ffff", brightWhite: "#ffffff",
    },
  });
  term.open(document.getElementById("terminal"));
  term.focus();
  document.addEventListener("click", () => term.focus());

  // --- The size ------------------------------------------------------------

  // A character's width and height at a font size of 100 px.
  function cellAt100() {
    const probe = document.createElement("span");
    probe.style.cssText = "position:absolute;visibility:hidden;white-space:pre;font-size:100px";
    probe.style.fontFamily = term.options.fontFamily;
    probe.textContent = "W".repeat(10);
    document.body.appendChild(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    return { width: box.width / 10, height: box.height };
  }

  function fit() {
    if (fixedCols && fixedRows) return;
    const cell = cellAt100();
    const width = window.innerWidth - 8, height = window.innerHeight - 8;
    const size = Math.floor(Math.min(width / (80 * cell.width), height / (25 * cell.height)) * 100);
    const fontSize = Math.max(8, Math.min(size, 32));
    term.options.fontSize = fontSize;
    const cols = fixedCols || Math.max(20, Math.min(80, Math.floor(width / (cell.width * fontSize / 100))));
    const rows = fixedRows || Math.max(10, Math.min(25, Math.floor(height / (cell.height * fontSize / 100))));
    if (cols !== term.cols || rows !== term.rows) term.resize(cols, rows);
  }
  fit();
  window.addEventListener("resize", fit);

  // --- The save files ------------------------------------------------------

  const prefix = "textquest/";

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;  // a browser that keeps nothing for the page
    }
  }

  // An item as the bytes of its file, or null.
  function item(path) {
    let text = null;
    try {
      text = storage().getItem(prefix + path);
    } catch (e) {
      return null;
    }
    if (text === null) return null;
    if (!text.startsWith("\0")) return encoder.encode(text);
    const bytes = new Uint8Array(text.length - 1);
    for (let i = 1; i < text.length; ++i) bytes[i - 1] = text.charCodeAt(i);
    return bytes;
  }

  // UTF-8 is kept as its text, other bytes one to a character after a NUL.
  function setItem(path, bytes) {
    let text = null;
    if (bytes[0] !== 0) {
      try {
        text = strictUtf8.decode(bytes);
      } catch (e) {
        text = null;
      }
    }
    if (text === null) {
      text = "\0";
      for (let i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    try {
      storage().setItem(prefix + path, text);
      return true;
    } catch (e) {
      return false;  // the quota is full, or nothing may be kept
    }
  }

  function removeItem(path) {
    try {
      storage().removeItem(prefix + path);
    } catch (e) {
      // nothing was kept either
    }
  }

  // --- The game ------------------------------------------------------------

  const page = {
    term: term,
    waitingFor: "",  // "key", a reader's kind, or "" while the game runs on
    waits: 0,        // how many times the game has begun to wait
    games: 0,        // games started since the page was opened
    // [time in ms, bytes] of every write, when a driver asked for it before
    // the page was loaded (window.textquestRecord = []).
    record: Array.isArray(window.textquestRecord) ? window.textquestRecord : null,
    waiters: [],
    // Resolves once the game waits for the n-th time (or later).
    nextWait(n) {
      return new Promise((resolve) => {
        const check = () => {
          if (page.waits >= n && page.waitingFor) {
            resolve({ waits: page.waits, waitingFor: page.waitingFor, games: page.games });
            return true;
          }
          return false;
        };
        if (!check()) page.waiters.push(check);
      });
    },
    // Resolves if the game stops on an error (a fault of the page or the game).
    failed() {
      return new Promise((resolve) => {
        if (page.error) resolve({ failed: page.error });
        else page.onError = (error) => resolve({ failed: error });
      });
    },
    error: "",
    // Resolves once the terminal has taken in everything written so far.
    settled() {
      return new Promise((resolve) => term.write("", resolve));
    },
  };
  window.textquest = page;

  let game = null;  // the keys and the wake-up of the game running now

  term.onData((data) => {
    if (!game) return;
    game.keys.push(encoder.encode(data));
    page.waitingFor = "";
    const wake = game.wake;
    game.wake = null;
    if (wake) wake();
  });

  function start() {
    const own = { keys: [], wake: null };
    game = own;
    page.games += 1;
    page.waitingFor = "";
    createTextquest({
      tqWrite(bytes) {
        if (page.record) page.record.push([performance.now(), bytes]);
        term.write(bytes);
      },
      tqColumns: () => term.cols,
      tqKeyLength: () => (own.keys.length ? own.keys[0].length : -1),
      tqTakeKey: () => own.keys.shift(),
      tqDropKeys() {
        own.keys.length = 0;
      },
      tqWaiting(what) {
        page.waitingFor = what;
        page.waits += 1;
        page.waiters = page.waiters.filter((check) => !check());
      },
      tqWaitKey(ms) {
        return new Promise((resolve) => {
          let timer = null;
          own.wake = () => {
            if (timer !== null) clearTimeout(timer);
            resolve();
          };
          if (ms >= 0)
            timer = setTimeout(() => {
              own.wake = null;
              resolve();
            }, ms);
        });
      },
      tqRestart() {
        // A fresh terminal and a fresh game, as if the program were opened again.
        setTimeout(() => {
          term.reset();
          start();
        }, 0);
      },
      tqItem: item,
      tqSetItem: setItem,
      tqRemoveItem: removeItem,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort(what) {
        page.error = String(what);
        if (page.onError) page.onError(page.error);
      },
    });
  }
  start();
})();
