"""The page's speed and size, in headless Chromium (a benchmark: it prints figures and fails nothing).

  /usr/bin/python3 bench/web_page.py [build/web] [runs]

- ready: from navigation start until all nine tabs are built and the defaults shown (the page's mark
  "lirv-ready"), beside the load of a static HTML page holding the same controls (the page's own DOM
  once ready, saved without its scripts), medians over the runs, the files in the browser's cache;
- size: every file of build/web, as stored and compressed with gzip -9;
- Open and Save: the page's own work for one file (reading the bytes into the record and showing it;
  reading the form, writing and checking the file), medians over 200 runs;
- a picture of every tab, in build/web-shots/, to look at beside docs/tab*.png.
"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from browser import Browser, Site  # noqa: E402

site_dir = sys.argv[1] if len(sys.argv) > 1 else "build/web"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
root = os.path.join(os.path.dirname(__file__), "..")


def sizes(folder):
    stored = packed = 0
    for dirpath, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(dirpath, name), "rb") as f:
                data = f.read()
            stored += len(data)
            packed += len(gzip.compress(data, 9))
    return stored, packed


work = tempfile.mkdtemp(prefix="lirv-web-bench-")
shutil.copytree(site_dir, os.path.join(work, "site"))
site = Site(os.path.join(work, "site"))
browser = Browser(site.url)
try:
    browser.load()
    # The static twin: the page's DOM once ready, without scripts, manifest or service worker.
    static = browser.js("""
      const copy = document.documentElement.cloneNode(true);
      copy.querySelectorAll('script, link[rel=manifest]').forEach((e) => e.remove());
      return '<!DOCTYPE html>' + copy.outerHTML;""")
    with open(os.path.join(work, "site", "static.html"), "w", encoding="utf-8") as f:
        f.write(static)

    def page_ready():
        browser.driver.get(site.url + "index.html")
        browser.wait_ready()
        return browser.js("return performance.getEntriesByName('lirv-ready')[0].startTime")

    def static_ready():
        browser.driver.get(site.url + "static.html")
        return browser.js("""const t = performance.getEntriesByType('navigation')[0];
                              return t.loadEventEnd || performance.now();""")

    page_ready(), static_ready()  # the files into the cache
    page = statistics.median(page_ready() for _ in range(runs))
    plain = statistics.median(static_ready() for _ in range(runs))

    browser.load()
    with open(os.path.join(root, "fuzz", "corpus", "defaults.lcfg"), "rb") as f:
        sample = list(f.read())
    timings = browser.js("""
      const bytes = new Uint8Array(arguments[0]);
      const open = [], save = [];
      for (let i = 0; i < 200; ++i) {
        let t = performance.now();
        openBytes(bytes, "defaults.lcfg");
        open.push(performance.now() - t);
        t = performance.now();
        const result = lirv.saveFile(formValues(), shownStage);
        if (!result.ok) throw new Error("refused");
        showRecord();
        save.push(performance.now() - t);
      }
      const median = (a) => a.sort((x, y) => x - y)[a.length >> 1];
      return [median(open), median(save)];""", sample)

    shots = os.path.join(root, "build", "web-shots")
    os.makedirs(shots, exist_ok=True)
    browser.load()
    for tab in range(9):
        browser.show_tab(tab)
        browser.screenshot(os.path.join(shots, "tab%d.png" % tab))
finally:
    browser.close()
    site.close()

stored, packed = sizes(site_dir)
print("ready: page %.1f ms, static page with the same controls %.1f ms (%.2fx)" % (page, plain, page / plain))
print("size: %d bytes (%.0f KiB), %d bytes gzip -9 (%.0f KiB)" % (stored, stored / 1024, packed, packed / 1024))
print("Open %.2f ms, Save %.2f ms (medians of 200)" % tuple(timings))
print("pictures: build/web-shots/tab0.png … tab8.png")
shutil.rmtree(work, ignore_errors=True)
