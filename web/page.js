// The page of textquest: a terminal (xterm.js) and the game (textquest.js,
// textquest.wasm) on it, with a bar of controls above. The game's web
// backend calls the Module.tq... functions below: output, keys, the wait for
// a key, the save files in the browser's local storage, and a fresh terminal
// for the next game once one is over (the game starts again by itself, in
// the same module).
//
// The size: the font is 16 px, and the terminal 80 x 25, the size the
// game's screens are drawn for, where that fits; a narrower window first gets
// a smaller font, down to 14 px, then fewer columns, and the game lays its
// lines out for them. Once the player picks a size (A− / A+, kept by the
// page), that size it is, with the columns that fit. The sizes are CSS
// pixels, so the browser's zoom makes the text bigger. "?cols=N&rows=M" in
// the address fixes the size instead.
//
// Beside the terminal the page keeps a plain text of everything shown (the
// transcript, without escape codes, with the player's answers as typed),
// and mirrors each paragraph or question into a live region for screen
// readers once the game waits after it.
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
  const version = document.documentElement.dataset.version || "";

  const SAVE_FILES = ["outfile.txt", "Name_hero.txt", "outinventar.txt", "outeqipment.txt",
                      "outdop_inv.txt", "text_setting.txt", "DeadFile.txt"];
  const prefix = "textquest/";              // the save files' items
  const fontKey = "textquest-page/font";    // the page's own settings
  const noticeKey = "textquest-page/notice";

  // --- Storage -------------------------------------------------------------

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;  // a browser that keeps nothing for the page
    }
  }

  function setting(key) {
    try {
      return storage().getItem(key);
    } catch (e) {
      return null;
    }
  }

  function keepSetting(key, value) {
    try {
      storage().setItem(key, value);
    } catch (e) {
      // not kept: the page works without it
    }
  }

  // --- The terminal ----------------------------------------------------------

  // The player's font size, once A− or A+ was pressed; until then the page
  // picks one (FONT_FIRST, smaller where 80 columns would not fit, down to
  // FONT_READABLE).
  const FONT_MIN = 8, FONT_MAX = 40, FONT_FIRST = 16, FONT_READABLE = 14;
  const chosen = parseInt(setting(fontKey), 10);
  let fontSize = chosen >= FONT_MIN && chosen <= FONT_MAX ? chosen : 0;

  const term = new Terminal({
    cols: fixedCols || 80,
    rows: fixedRows || 25,
    convertEol: true,
    cursorBlink: true,
    scrollback: 10000,
    // A cleared screen goes up into the scrollback, to be read again.
    scrollOnEraseInDisplay: true,
    fontFamily: "'DejaVu Sans Mono', 'Liberation Mono', Consolas, monospace",
    fontSize: fontSize || FONT_FIRST,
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
  const area = document.getElementById("terminal");
  const host = document.getElementById("host");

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

  // The width the scrollbar takes at the terminal's right, beside the last column.
  function scrollbarWidth() {
    const bar = host.querySelector(".xterm-scrollable-element > .scrollbar.vertical");
    return bar ? Math.ceil(bar.getBoundingClientRect().width) || 10 : 10;
  }

  function fit() {
    // The room the page really has: the layout viewport, never what a phone
    // shows when it zooms out over something too wide.
    const width = Math.min(document.documentElement.clientWidth, area.clientWidth) - 4;
    const height = area.clientHeight - 4;
    const bar = scrollbarWidth();
    const cell = cellAt100();
    let size = fontSize;
    if (!size) {
      // The largest size up to the first one at which 80 x 25 fits, but no
      // smaller than a readable one: then fewer columns instead.
      const fits = Math.floor(Math.min((width - bar) / (80 * cell.width),
                                       height / (25 * cell.height)) * 100);
      size = fixedCols ? FONT_FIRST : Math.max(FONT_READABLE, Math.min(FONT_FIRST, fits));
    }
    term.options.fontSize = size;
    const cols = fixedCols || Math.max(20, Math.min(80, Math.floor((width - bar) / (cell.width * size / 100))));
    const rows = fixedRows || Math.max(5, Math.min(25, Math.floor(height / (cell.height * size / 100))));
    if (cols !== term.cols || rows !== term.rows) term.resize(cols, rows);
    // The terminal's own measure of its cells decides; a column that would
    // still stand out of the window, or under the scrollbar, goes.
    const screen = host.querySelector(".xterm-screen");
    if (screen) {
      let shown = screen.getBoundingClientRect().width;
      while (!fixedCols && term.cols > 20 && shown + bar > width) {
        term.resize(term.cols - 1, term.rows);
        shown = screen.getBoundingClientRect().width;
      }
      host.style.width = Math.ceil(shown + bar) + "px";
      host.style.height = Math.ceil(screen.getBoundingClientRect().height) + "px";
    }
  }

  term.open(host);
  fit();
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);
  if (document.fonts && document.fonts.ready) document.fonts.ready.then(fit);

  function changeFont(step) {
    fontSize = Math.min(FONT_MAX, Math.max(FONT_MIN, term.options.fontSize + step));
    keepSetting(fontKey, String(fontSize));
    fit();
  }
  document.getElementById("smaller").addEventListener("click", () => changeFont(-2));
  document.getElementById("larger").addEventListener("click", () => changeFont(2));

  term.focus();
  area.addEventListener("click", () => term.focus());

  // --- The transcript and the screen reader's text -------------------------

  // Everything shown since the page was opened, as plain text: escape
  // sequences dropped, a backspace taking back the character before it (the
  // way the answers' editing is drawn), and the line ends of the game.
  const transcript = {
    done: [],       // finished lines, each ended by "\n"
    line: "",       // the line being written
    escape: "",     // an escape sequence not yet complete
    decoder: new TextDecoder("utf-8"),
    text() {
      return this.done.join("") + this.line;
    },
    take(bytes) {
      const text = this.decoder.decode(bytes, { stream: true });
      for (const ch of text) {
        if (this.escape) {
          this.escape += ch;
          // ESC [ ... final byte, or ESC and one character.
          const csi = this.escape[1] === "[";
          if (!csi || (this.escape.length > 2 && ch >= "@" && ch <= "~")) {
            if (this.escape === "\x1b[2J" && this.line) this.endLine();
            this.escape = "";
          }
          continue;
        }
        if (ch === "\x1b") this.escape = ch;
        else if (ch === "\n") this.endLine();
        else if (ch === "\b") this.line = Array.from(this.line).slice(0, -1).join("");
        else if (ch === "\t" || ch >= " ") this.line += ch;
        // other control characters (CR of the echo's CR LF) draw nothing
      }
    },
    endLine() {
      this.done.push(this.line + "\n");
      this.line = "";
    },
  };

  // The live region: one entry for each stretch of text the game showed
  // before it began to wait (a paragraph and its pause, a question, a turn
  // of a battle). The echo of an answer is not read out again.
  const narration = document.getElementById("narration");
  const NARRATION_KEPT = 400;  // entries kept for reading back
  let announced = 0;           // how much of the transcript is announced
  let skipEcho = false;        // the next text starts with an answer's echo
  const DRAWING = /^\s*(?:[#1_]{20,}|-{10,})\s*$/;

  function announce(reading) {
    const all = transcript.text();
    let text = all.slice(announced);
    if (skipEcho) {
      const end = text.indexOf("\n");
      text = end >= 0 ? text.slice(end + 1) : "";
    }
    announced = all.length;
    skipEcho = reading;
    // The logo's rows of signs and the separators' dashes are drawings, not
    // words: a screen reader would spell them out sign by sign.
    text = text.split("\n").filter((line) => !DRAWING.test(line)).join("\n");
    text = text.replace(/\t/g, " ").replace(/[ ]+\n/g, "\n").replace(/\n{3,}/g, "\n\n").trim();
    if (!text) return;
    const entry = document.createElement("p");
    entry.textContent = text;
    narration.appendChild(entry);
    while (narration.childElementCount > NARRATION_KEPT) narration.firstElementChild.remove();
  }

  // --- The save files ------------------------------------------------------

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

  // --- The bar -------------------------------------------------------------

  const notice = document.getElementById("notice");
  function say(text, refused) {
    notice.textContent = text;
    notice.classList.toggle("refused", !!refused);
  }

  function download(name, blob) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The save files as they would lie in a game's folder, in one zip.
  function saveDownload() {
    const files = {};
    for (const name of SAVE_FILES) {
      const bytes = item(name);
      if (bytes) files[name] = [bytes, { mtime: new Date() }];
    }
    if (!files["outfile.txt"]) {
      say("Сохранения ещё нет: оно появится в конце первой главы.", true);
      return;
    }
    download("textquest-save.zip", new Blob([fflate.zipSync(files)], { type: "application/zip" }));
    say("Сохранение скачано: семь файлов в архиве. Распакуйте их в папку игры, чтобы играть с ним там.");
  }
  document.getElementById("save-download").addEventListener("click", saveDownload);

  function transcriptDownload() {
    download("textquest-transcript.txt",
             new Blob([transcript.text()], { type: "text/plain;charset=utf-8" }));
  }
  document.getElementById("transcript-download").addEventListener("click", transcriptDownload);

  // No file the game writes comes near this; a bigger one is not read at all.
  const OFFER_LIMIT = 1 << 20;

  const REFUSALS = {
    "missing": (f) => "Не хватает файла " + f + ": нужны все семь файлов сохранения или скачанный архив.",
    "too large": (f) => "Файл " + f + " слишком велик для сохранения этой игры.",
    "damaged": (f) => "Файл " + f + " повреждён или не из этой игры.",
    "foreign": (f) => "Файл " + f + " не из сохранения этой игры.",
    "no space": () => "В хранилище браузера нет места.",
    "not saved": () => "Браузер не дал записать сохранение.",
  };
  let refusal = null;

  function refuse(problem, file) {
    say(REFUSALS[problem](file) + " Прежнее сохранение цело.", true);
  }

  function baseName(path) {
    return path.slice(path.lastIndexOf("/") + 1);
  }

  // The offered files (a zip, or the files themselves) by save file name,
  // or null once a refusal was said.
  async function offeredFiles(list) {
    const offered = {};
    for (const file of list) {
      if (file.size > OFFER_LIMIT) {
        refuse("too large", file.name);
        return null;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name)) {
        let entries;
        try {
          entries = fflate.unzipSync(bytes, {
            filter: (f) => SAVE_FILES.includes(baseName(f.name)) && f.originalSize <= OFFER_LIMIT,
          });
        } catch (e) {
          refuse("damaged", file.name);
          return null;
        }
        for (const [path, content] of Object.entries(entries)) offered[baseName(path)] = content;
      } else if (SAVE_FILES.includes(file.name)) {
        offered[file.name] = bytes;
      } else {
        refuse("foreign", file.name);
        return null;
      }
    }
    return offered;
  }

  async function saveUpload(list) {
    if (!game || !game.module._tq_import_save) {
      say("Игра ещё загружается: повторите через мгновение.", true);
      return;
    }
    const offered = await offeredFiles(list);
    if (!offered) return;
    refusal = null;
    game.offered = offered;
    // The set is written under the lock that every tab of the page takes
    // to save; the page holds it here, so the game's own store does not
    // wait for it (it cannot wait while the game sleeps).
    const importNow = () => {
      game.module.tqLockHeldByPage = true;
      try {
        return game.module._tq_import_save();
      } finally {
        game.module.tqLockHeldByPage = false;
      }
    };
    const taken = navigator.locks
      ? await navigator.locks.request("textquest/save_set.lock", importNow)
      : importNow();
    game.offered = null;
    if (!taken) {
      refuse(refusal.problem, refusal.file);
      return;
    }
    // The game opens anew, on the save that was taken.
    keepSetting(noticeKey, "Сохранение загружено. Чтобы продолжить с него, ответьте n на новую игру и y на загрузку.");
    location.reload();
  }
  const upload = document.getElementById("save-upload");
  upload.addEventListener("change", () => {
    const files = Array.from(upload.files);
    upload.value = "";
    saveUpload(files);
  });

  const kept = setting(noticeKey);
  if (kept) {
    say(kept);
    try {
      storage().removeItem(noticeKey);
    } catch (e) {
      // shown once more next time
    }
  }

  // The browser's own offer to install the page as an app.
  let installOffer = null;
  const install = document.getElementById("install");
  window.addEventListener("beforeinstallprompt", (event) => {
    event.preventDefault();
    installOffer = event;
    install.hidden = false;
  });
  install.addEventListener("click", () => {
    if (!installOffer) return;
    installOffer.prompt();
    installOffer = null;
    install.hidden = true;
  });

  // The page's files, kept for play without a network.
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});

  // --- The game ------------------------------------------------------------

  const page = {
    term: term,
    version: version,
    waitingFor: "",  // "key", a reader's kind, or "" while the game runs on
    waits: 0,        // how many times the game has begun to wait
    games: 0,        // games started since the page was opened
    modules: 0,      // game modules made since then: one, which plays every game
    // [time in ms, bytes] of every write, when a driver asked for it before
    // the page was loaded (window.textquestRecord = []).
    record: Array.isArray(window.textquestRecord) ? window.textquestRecord : null,
    waiters: [],
    transcript: () => transcript.text(),
    // The game's module (the Emscripten Module object).
    module: () => (game ? game.module : null),
    offerSave: saveUpload,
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

  let game = null;  // the keys, the wake-up and the module of the game running now

  function key(data) {
    if (!game) return;
    game.keys.push(encoder.encode(data));
    page.waitingFor = "";
    const wake = game.wake;
    game.wake = null;
    if (wake) wake();
  }
  term.onData(key);

  // A tap on the terminal opens the on-screen keyboard and, where the game
  // waits for any key, is that key. A swipe scrolls through what was shown
  // before (unless the terminal scrolls by itself for it).
  let touch = null;
  function rowHeight() {
    const screen = host.querySelector(".xterm-screen");
    return screen ? screen.getBoundingClientRect().height / term.rows : 16;
  }
  area.addEventListener("touchstart", (event) => {
    const t = event.changedTouches[0];
    touch = event.touches.length !== 1 ? null : {
      x: t.clientX, y: t.clientY, at: performance.now(), lastY: t.clientY, pending: 0,
      moved: false, viewport: term.buffer.active.viewportY, own: true,
    };
  }, { passive: true });
  area.addEventListener("touchmove", (event) => {
    if (!touch) return;
    const t = event.changedTouches[0];
    if (Math.hypot(t.clientX - touch.x, t.clientY - touch.y) >= 12) touch.moved = true;
    if (term.buffer.active.viewportY !== touch.viewport) touch.own = false;
    touch.pending += t.clientY - touch.lastY;
    touch.lastY = t.clientY;
    const rows = Math.trunc(touch.pending / rowHeight());
    if (rows && touch.own) {
      term.scrollLines(-rows);
      touch.pending -= rows * rowHeight();
      touch.viewport = term.buffer.active.viewportY;
    }
  }, { passive: true });
  area.addEventListener("touchend", (event) => {
    const t = event.changedTouches[0];
    const tap = touch && !touch.moved && Math.hypot(t.clientX - touch.x, t.clientY - touch.y) < 12 &&
                performance.now() - touch.at < 600;
    touch = null;
    if (!tap) return;
    term.focus();
    if (page.waitingFor === "key") {
      term.scrollToBottom();
      key(" ");
    }
  });

  function start() {
    const own = { keys: [], wake: null, offered: null, module: null };
    game = own;
    page.games += 1;
    page.modules += 1;
    page.waitingFor = "";
    own.module = {
      tqWrite(bytes) {
        if (page.record) page.record.push([performance.now(), bytes]);
        transcript.take(bytes);
        term.write(bytes);
      },
      tqColumns: () => term.cols,
      tqKeyLength: () => (own.keys.length ? own.keys[0].length : -1),
      tqTakeKey: () => own.keys.shift(),
      tqDropKeys() {
        own.keys.length = 0;
      },
      tqWaiting(what) {
        announce(what !== "key");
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
      tqNewGame() {
        // A fresh terminal for the next game, as if the page were opened again.
        term.reset();
        own.keys.length = 0;
        page.games += 1;
        page.waitingFor = "";
      },
      tqItem: item,
      tqSetItem: setItem,
      tqRemoveItem: removeItem,
      tqOffered: (name) => (own.offered && own.offered[name]) || null,
      tqImportRefused(problem, file) {
        refusal = { problem: problem, file: file };
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort(what) {
        page.error = String(what);
        if (page.onError) page.onError(page.error);
      },
    };
    createTextquest(own.module);
  }
  start();
})();
