"""A small DevTools-protocol client for Debian's headless Chromium, and a server for the page."""

import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # Debian's python3-websocket


class PageServer:
    """Serves the web build on 127.0.0.1 (any free port), and extra folders under their names."""

    def __init__(self, root, mounts):
        mounts = dict(mounts)

        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                clean = path.split("?", 1)[0]
                for prefix, folder in mounts.items():
                    if clean.startswith(prefix + "/"):
                        return os.path.join(folder, clean[len(prefix) + 1:])
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        Handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                      **{".wasm": "application/wasm", ".js": "text/javascript"})
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=str(root)))
        self.url = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()


class Browser:
    """Headless Chromium with one page, driven over the DevTools protocol. A browser that does
    not bring up its DevTools server is started again, twice at most; nothing else is retried:
    every wait has its bound and says what it waited for."""

    STARTS = 3

    def __init__(self, width, height):
        errors = []
        for attempt in range(self.STARTS):
            try:
                self._start(width, height)
                return
            except (RuntimeError, OSError, websocket.WebSocketException) as error:
                errors.append(str(error))
                self._stop()
        raise RuntimeError("chromium did not start in %d attempts: %s" % (self.STARTS,
                                                                           "; ".join(errors)))

    def _start(self, width, height):
        self.socket = None
        self.profile = tempfile.mkdtemp(prefix="skyrotor-chromium-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
             "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--autoplay-policy=no-user-gesture-required", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited with status %s" % self.process.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError("chromium did not open its DevTools server within 30 s")
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port,
                                                   timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=10,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def wait_event(self, method, seconds):
        """The first event METHOD that came or comes within SECONDS."""
        deadline = time.monotonic() + seconds
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("waited %d s for the browser's %s" % (seconds, method))
            self.socket.settimeout(left)
            try:
                self.events.append(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                pass

    def call(self, method, timeout=120, **params):
        """METHOD's result; a browser that gives none within TIMEOUT seconds is an error."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            self.socket.settimeout(max(deadline - time.monotonic(), 0.01))
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                raise TimeoutError("the browser did not answer %s within %d s" % (method, timeout))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", url=url)

    def wait_for(self, expression, seconds):
        """EXPRESSION's value once it is true; after SECONDS an error naming it, with the
        page's status line and the game's last words."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        page = self.evaluate("(() => { const s = document.getElementById('status');"
                             " const g = window.skyrotor; return [location.href,"
                             " s ? s.textContent : '', g ? g.log.slice(-5) : []]; })()")
        raise TimeoutError("waited %d s for %s on %s (status line %r, last log lines %s)"
                           % (seconds, expression, page[0], page[1], page[2]))

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        self._stop()

    def _stop(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            if getattr(self, "process", None):
                self.process.terminate()
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait(10)
            if getattr(self, "profile", None):
                shutil.rmtree(self.profile, ignore_errors=True)
