"""Headless Chromium over the page built in build/web, and the desktop window to hold it to."""

import functools
import http.server
import os
import shutil
import subprocess
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

# Stand-ins injected before the page's own scripts: a controller on navigator.hid that records every
# feature report (and refuses those whose place in the whole run is in __refuse), and file pickers that
# hand over a chosen file and keep what a save writes.
STAND_INS = r"""
(() => {
  const settings = JSON.parse(sessionStorage.getItem("standIns") || "{}");
  window.__reports = [];
  window.__chooserCalls = 0;
  window.__saved = [];
  window.__refuse = new Set(settings.refuse || []);
  if (settings.noPickers) {
    delete window.showOpenFilePicker;
    delete window.showSaveFilePicker;
    delete Window.prototype.showOpenFilePicker;
    delete Window.prototype.showSaveFilePicker;
  } else {
    window.showSaveFilePicker = async (options) => ({
      name: options.suggestedName,
      createWritable: async () => {
        const parts = [];
        return {
          write: async (data) => parts.push(new Uint8Array(data)),
          close: async () => window.__saved.push({ name: options.suggestedName, bytes: Array.from(parts[0]) }),
        };
      },
    });
    window.showOpenFilePicker = async () => {
      const file = window.__pickedFile;
      if (!file) throw new DOMException("no file", "AbortError");
      return [{ getFile: async () => file }];
    };
  }
  if (settings.noHid) {
    delete Navigator.prototype.hid;
    return;
  }
  const listeners = { connect: [], disconnect: [] };
  const device = {
    vendorId: 0x0912, productId: 0xa077, productName: "LIRV", opened: false, collections: [],
    open: async () => {
      if (settings.openFails) throw new DOMException("Failed to open the device.", "NotAllowedError");
      device.opened = true;
    },
    close: async () => { device.opened = false; },
    sendFeatureReport: async (id, data) => {
      const bytes = Array.from(new Uint8Array(data.buffer ?? data, data.byteOffset ?? 0, data.byteLength));
      window.__reports.push({ id, bytes });
      if (window.__refuse.has(window.__reports.length)) throw new DOMException("Failed to write the feature report.", "NotAllowedError");
    },
  };
  let granted = !!settings.granted;
  const hid = {
    getDevices: async () => (granted ? [device] : []),
    requestDevice: async (options) => {
      window.__chooserCalls += 1;
      window.__chooserFilters = JSON.stringify(options.filters);
      if (settings.chooserCancelled) return [];
      granted = true;
      return [device];
    },
    addEventListener: (type, handler) => listeners[type].push(handler),
    removeEventListener: () => {},
  };
  window.__plug = (present) => {
    granted = true;
    for (const handler of listeners[present ? "connect" : "disconnect"]) handler({ device });
  };
  Object.defineProperty(Navigator.prototype, "hid", { get: () => hid, configurable: true });
})();
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def do_GET(self):
        # A server taken down answers nothing a browser could use, whatever the browser's own emulation
        # lets through (a service worker's fetches are not the page's).
        if getattr(self.server, "down", False):
            self.send_error(503)
            return
        super().do_GET()


class Site:
    """build/web on 127.0.0.1, as scripts/serve-web gives it."""

    def __init__(self, directory):
        handler = functools.partial(QuietHandler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def set_down(self, down):
        self.server.down = down

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    def __init__(self, url):
        self.url = url
        self.profile = tempfile.mkdtemp(prefix="lirv-web-profile-")
        self.downloads = tempfile.mkdtemp(prefix="lirv-web-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--no-first-run", "--disable-sync",
                     "--user-data-dir=" + self.profile, "--window-size=900,700", "--lang=ru"):
            options.add_argument(flag)
        # The question before leaving a page with changes not saved is answered "leave".
        options.set_capability("unhandledPromptBehavior", "accept")
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": STAND_INS})
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)

    def load(self, **stand_ins):
        """A fresh page, with the stand-ins set as asked (refuse=[n…], noHid, noPickers, granted…)."""
        import json
        self.driver.get(self.url + "index.html?blank")
        self.driver.execute_script("sessionStorage.setItem('standIns', arguments[0])", json.dumps(stand_ins))
        self.driver.get(self.url)
        self.wait_ready()

    def wait_ready(self):
        WebDriverWait(self.driver, 30).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def click(self, element_id):
        self.element(element_id).click()

    def show_tab(self, index):
        self.click("TabButton%d" % index)

    def set_text(self, name, text):
        """Types into an edit as a person would, its whole text replaced."""
        self.show_tab(self.js("return rowsByName.get(arguments[0]).tab", name))
        element = self.element(name)
        element.clear()
        element.send_keys(text)

    def choose(self, name, position):
        """Chooses item `position` of a list, the list's change event as a person's choice fires it."""
        self.show_tab(self.js("return rowsByName.get(arguments[0]).tab", name))
        self.js("const e = document.getElementById(arguments[0]); e.selectedIndex = arguments[1];"
                "e.dispatchEvent(new Event('change', {bubbles: true}));", name, position)

    def check(self, name, checked):
        self.show_tab(self.js("return rowsByName.get(arguments[0]).tab", name))
        if self.element(name).is_selected() != checked:
            self.click(name)

    def open_file(self, path):
        """Open through the file input, the way without the picker API."""
        self.js("document.getElementById('OpenFileInput').hidden = false")
        self.element("OpenFileInput").send_keys(os.path.abspath(path))
        self.js("document.getElementById('OpenFileInput').hidden = true")
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('OpenFileInput').value === ''"))

    def save(self):
        """Save through the picker stand-in: the bytes written, or None when nothing was."""
        before = self.js("return window.__saved.length")
        self.click("Button4")
        try:
            WebDriverWait(self.driver, 5).until(lambda d: d.execute_script("return window.__saved.length") > before)
        except Exception:
            return None
        return bytes(self.js("return window.__saved[window.__saved.length - 1].bytes"))

    def send(self):
        """Send, waiting for its outcome; the reports the controller got during it."""
        before = self.js("return window.__reports.length")
        # The status words go 5 s after the first of close sends, maybe before a look finds them: an
        # observer notes that they came.
        self.js("""
            const status = document.getElementById('SendStatus');
            status.textContent = '';
            window.__statusCame = false;
            if (!window.__statusObserver) {
                window.__statusObserver = new MutationObserver(() => {
                    if (status.textContent !== '') window.__statusCame = true;
                });
                window.__statusObserver.observe(status, {childList: true, characterData: true, subtree: true});
            }""")
        self.click("Button5")
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return window.__statusCame"
                                       " || document.getElementById('Alert').textContent !== ''"))
        return self.js("return window.__reports.slice(arguments[0])", before)

    def focused(self):
        return self.js("return document.activeElement ? document.activeElement.id : ''")

    def alert(self):
        return self.js("return document.querySelector('[role=alert]').textContent")

    def screenshot(self, path):
        self.element("Form1").screenshot(path)


class Desktop:
    """The desktop window, offscreen (tests/web/desktop_reference.cpp)."""

    def __init__(self, program):
        self.program = program

    def run(self, *steps):
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="ru_RU.UTF-8")
        done = subprocess.run([self.program, *steps], capture_output=True, text=True, env=environment,
                              timeout=60)
        if done.returncode != 0:
            raise RuntimeError("desktop_reference failed: " + done.stderr)
        return done.stdout.splitlines()

    def save(self, *steps):
        """The bytes the window writes after `steps`, or ("refused", control)."""
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "saved.lcfg")
            lines = self.run(*steps, "save:" + out)
            last = [line for line in lines if line.startswith(("saved ", "refused "))][-1]
            if last.startswith("refused"):
                return ("refused", last[len("refused "):])
            with open(out, "rb") as f:
                return f.read()

    def send(self, *steps):
        """The messages of every send step, one list per send (or ("refused", control))."""
        sends = []
        for line in self.run(*steps):
            if line == "send":
                sends.append([])
            elif line.startswith("message "):
                sends[-1].append(bytes.fromhex(line[len("message "):]))
            elif line.startswith("refused ") and sends and sends[-1] == []:
                sends[-1] = ("refused", line[len("refused "):])
        return sends
