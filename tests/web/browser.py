"""Headless Chromium driven over the DevTools protocol, Python's standard
library only: the browser talks on a pipe (--remote-debugging-pipe, JSON
messages ended by NUL on descriptors 3 and 4), and the page of the web build
is served from its folder on 127.0.0.1 by Python's own HTTP server.

Every wait here waits for something to happen in the page (the game waiting
for a key or an answer, the terminal taking in its output); the timeouts are
only a guard against a hang.
"""

import base64
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HANG_GUARD = 300  # seconds a single step may take before the test gives up


def find_chromium():
    for name in (os.environ.get("TQ_CHROMIUM"), "chromium", "chromium-browser",
                 "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # The browser drops a request it no longer needs (a page reloaded or
        # closed mid-transfer): nothing is wrong with the server then.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


class StaticServer:
    """The page's folder on 127.0.0.1, on a free port."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=str(folder))
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, executable=None):
        executable = executable or find_chromium()
        if not executable:
            raise BrowserError("no chromium on PATH (TQ_CHROMIUM names another)")
        self.profile = tempfile.mkdtemp(prefix="tq-chromium-")
        args = [executable, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-background-timer-throttling",
                "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                "--window-size=1280,800", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # The browser reads commands on 3 and writes answers on 4.
        self.proc = subprocess.Popen(
            args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, pass_fds=(3, 4),
            preexec_fn=functools.partial(_place_fds, to_browser_r, from_browser_w))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._answers = {}
        self._answer_ready = threading.Condition()
        self.events = queue.Queue()
        self._reader = threading.Thread(target=self._read_loop, daemon=True)
        self._reader.start()

    def _read_loop(self):
        buf = b""
        while True:
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self._answer_ready:
                        self._answers[msg["id"]] = msg
                        self._answer_ready.notify_all()
                else:
                    self.events.put(msg)
        with self._answer_ready:
            self._answers[None] = {"error": {"message": "the browser closed its pipe"}}
            self._answer_ready.notify_all()

    def send(self, method, params=None, session=None, timeout=HANG_GUARD):
        self._next_id += 1
        msg = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self._to_browser, json.dumps(msg).encode() + b"\0")
        with self._answer_ready:
            if not self._answer_ready.wait_for(
                    lambda: self._next_id in self._answers or None in self._answers, timeout):
                raise BrowserError("no answer to %s in %d s" % (method, timeout))
            answer = self._answers.pop(self._next_id, None) or self._answers[None]
        if "error" in answer:
            raise BrowserError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def new_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, session, target)

    def close(self):
        try:
            self.send("Browser.close", timeout=20)
        except BrowserError:
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


def _place_fds(to_browser_r, from_browser_w):
    os.dup2(to_browser_r, 3)
    os.dup2(from_browser_w, 4)


class Page:
    def __init__(self, browser, session, target):
        self.browser = browser
        self.target = target
        self.session = session
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, params=None, timeout=HANG_GUARD):
        return self.browser.send(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=HANG_GUARD):
        """The value of a JavaScript expression; a promise is waited for."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "awaitPromise": True, "returnByValue": True,
            "timeout": timeout * 1000}, timeout=timeout + 5)
        if "exceptionDetails" in result:
            raise BrowserError("page script failed: %s" % json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def before_load(self, source):
        """A script that runs in every document before the page's own."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, url):
        before = self.evaluate("performance.timeOrigin")
        self.send("Page.navigate", {"url": url})
        self._wait_for_the_game(before)

    def reload(self):
        before = self.evaluate("performance.timeOrigin")
        self.send("Page.reload")
        self._wait_for_the_game(before)

    # What the browser answers when a script was sent to a document that the
    # navigation is replacing: the script is sent again, to the new one.
    _REPLACED = ("navigated or closed", "context was destroyed", "Cannot find default execution context",
                 "Cannot find context")

    def _wait_for_the_game(self, old_origin):
        """Until the document that replaced the one started at `old_origin`
        has the game's page object."""
        deadline = time.monotonic() + HANG_GUARD
        script = ("new Promise(r => { const go = () => (performance.timeOrigin !== %r && "
                  "window.textquest) ? r(true) : setTimeout(go, 10); go(); })" % old_origin)
        while True:
            try:
                self.evaluate(script)
                return
            except BrowserError as error:
                if not any(m in str(error) for m in self._REPLACED) or time.monotonic() > deadline:
                    raise
                time.sleep(0.02)

    def key(self, text):
        """One key press: a character, or "Enter" / "Backspace"."""
        special = {"Enter": (13, "\r"), "Backspace": (8, "")}
        if text in special:
            code, char = special[text]
            down = {"type": "rawKeyDown" if not char else "keyDown", "key": text, "code": text,
                    "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code}
            if char:
                down["text"] = char
                down["unmodifiedText"] = char
            self.send("Input.dispatchKeyEvent", down)
            self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": text, "code": text,
                                                 "windowsVirtualKeyCode": code,
                                                 "nativeVirtualKeyCode": code})
            return
        self.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": text, "text": text,
                                             "unmodifiedText": text})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": text})

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
