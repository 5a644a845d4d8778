#!/usr/bin/python3
"""Drives the configurator page in headless Chromium inside the rig's guest and notes what it shows.

  rig_web_drive.py --url URL --out DIR --profile DIR --udc FILE --rebind UDC [--config FILE]

The page is driven through its element ids, the window's control names: it is opened and waits
until it has looked for the controller; FILE, if given, goes to its file input (Open); every tab
is chosen (RadioButton1) and Send clicked (Button5) until the send's words show (SendStatus). Then
the gadget is unbound through the UDC file, the indicator (LabelPresence) must say the controller
is gone, the gadget is bound to UDC again and the indicator must say it is back; then a second
Send, which the device program is set to refuse one report of. Writes into DIR:
  presence  "<ms> <text>" each time the indicator's text changed (the page's clock)
  events    "<name> <ms>" for unbinding, unbound (node gone), binding, bound (node back)
  outcomes  "<send> <picture file> <words>" for each send
  steps     one line for each step reached, and the reason when one was not
  console   the page's console
Exit status 0 when every step was reached; what was shown is judged on the host.
"""
import argparse
import glob
import os
import sys
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

ATTACHED = "подключён"
GONE = "не подключён"


def now_ms():
    return int(time.time() * 1000)


class Steps:
    def __init__(self, out):
        self.file = open(os.path.join(out, "steps"), "w", encoding="utf-8")

    def note(self, text):
        self.file.write(f"{now_ms()} {text}\n")
        self.file.flush()
        print(text, flush=True)


def wait_until(what, seconds, interval=0.1):
    end = time.monotonic() + seconds
    while True:
        value = what()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(interval)


def controller_nodes():
    """The hidraw nodes whose HID device has the controller's ids."""
    nodes = []
    for uevent in glob.glob("/sys/class/hidraw/hidraw*/device/uevent"):
        with open(uevent, encoding="ascii", errors="replace") as f:
            if "HID_ID=0003:00000912:0000A077" in f.read().split("\n"):
                nodes.append("/dev/" + uevent.split("/")[4])
    return nodes


# Records the indicator's text and every change of it with the page's clock.
WATCH = """
const el = document.querySelector(arguments[0]);
if (!el) return false;
if (!window.rigPresence) {
  window.rigPresence = [[Date.now(), el.textContent.trim()]];
  new MutationObserver(() => {
    const text = el.textContent.trim();
    if (text !== window.rigPresence[window.rigPresence.length - 1][1])
      window.rigPresence.push([Date.now(), text]);
  }).observe(el, {childList: true, characterData: true, subtree: true});
}
return true;
"""


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--url", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--profile", required=True, help="a writable folder for the browser's profile")
    p.add_argument("--udc", required=True, help="the gadget's UDC file")
    p.add_argument("--rebind", required=True, help="the UDC to bind the gadget to again")
    p.add_argument("--config", help="a .lcfg file to open through the page's file input first")
    p.add_argument("--start-limit", type=float, default=180)
    p.add_argument("--step-limit", type=float, default=60)
    args = p.parse_args()

    steps = Steps(args.out)
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-features=Translate,MediaRouter,OptimizationHints",
                 f"--user-data-dir={args.profile}"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service("/usr/bin/chromedriver", log_path=os.path.join(args.out, "chromedriver.log"))

    t0 = time.monotonic()
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_page_load_timeout(args.start_limit)
    driver.set_script_timeout(args.step_limit)
    steps.note(f"browser started after {int((time.monotonic() - t0) * 1000)} ms")
    ok = False
    try:
        ok = run(driver, args, steps)
    except WebDriverException as e:
        steps.note(f"stopped: {e.msg}")
    finally:
        try:
            log = driver.execute_script("return window.rigPresence || []")
            with open(os.path.join(args.out, "presence"), "w", encoding="utf-8") as f:
                for ms, text in log:
                    f.write(f"{ms} {text}\n")
            with open(os.path.join(args.out, "console"), "w", encoding="utf-8") as f:
                for entry in driver.get_log("browser"):
                    f.write(f"{entry['level']} {entry['message']}\n")
        except WebDriverException as e:
            steps.note(f"could not read the page's notes: {e.msg}")
        driver.quit()
    return 0 if ok else 1


def by_id(driver, name):
    return driver.find_element(By.ID, name)


def send(driver, args, steps, number, outcomes):
    """Clicks Send with every tab chosen and notes the words and picture the send ends with."""
    # Words still shown from a send before would be taken for this one's.
    if not wait_until(lambda: not by_id(driver, "SendStatus").text.strip(), args.step_limit):
        steps.note(f"send {number}: the words of the send before did not go")
        return False
    by_id(driver, "RadioButton1").click()
    t0 = time.monotonic()
    by_id(driver, "Button5").click()
    words = wait_until(lambda: by_id(driver, "SendStatus").text.strip(), args.step_limit)
    if not words:
        alert = driver.find_elements(By.ID, "Alert")
        steps.note(f"send {number} did not end; the page says: {alert[0].text if alert else '(nothing)'}")
        driver.save_screenshot(os.path.join(args.out, f"send-{number}.png"))
        return False
    picture = os.path.basename(by_id(driver, "Image1").get_attribute("src") or "none")
    outcomes.write(f"{number} {picture} {words}\n")
    outcomes.flush()
    steps.note(f"send {number} ended after {int((time.monotonic() - t0) * 1000)} ms: {picture} {words}")
    return True


def run(driver, args, steps):
    t0 = time.monotonic()
    driver.get(args.url)
    if not wait_until(lambda: driver.find_elements(By.CSS_SELECTOR, "html[data-ready]"),
                      args.start_limit):
        steps.note("the page did not get ready")
        return False
    if not driver.execute_script(WATCH, "#LabelPresence"):
        steps.note("the page has no indicator")
        return False
    steps.note(f"page ready after {int((time.monotonic() - t0) * 1000)} ms")

    def shows(text):
        """The indicator's last text ends in `text` after the caption, if the page puts one."""
        def check():
            last = driver.execute_script("return window.rigPresence.slice(-1)[0][1]")
            return last.rsplit(": ", 1)[-1] == text
        return check

    if not wait_until(shows(ATTACHED), args.step_limit):
        steps.note("the indicator did not show the controller attached")
        return False
    steps.note("indicator attached")

    if args.config:
        opener = by_id(driver, "OpenFileInput")
        opener.send_keys(args.config)
        # The page empties the input once it has taken the file.
        if not wait_until(lambda: not opener.get_attribute("value"), args.step_limit):
            steps.note("the page did not take the configuration file")
            return False
        steps.note("configuration opened")

    outcomes = open(os.path.join(args.out, "outcomes"), "w", encoding="utf-8")
    if not send(driver, args, steps, 1, outcomes):
        return False

    with open(os.path.join(args.out, "events"), "w", encoding="ascii") as events:
        def event(name):
            events.write(f"{name} {now_ms()}\n")
            events.flush()

        event("unbinding")
        with open(args.udc, "w", encoding="ascii") as f:
            f.write("\n")
        if not wait_until(lambda: not controller_nodes(), args.step_limit, 0.02):
            steps.note("the node did not go")
            return False
        event("unbound")
        if not wait_until(shows(GONE), args.step_limit):
            steps.note("the indicator did not show the controller gone")
            return False
        steps.note("indicator gone")

        event("binding")
        with open(args.udc, "w", encoding="ascii") as f:
            f.write(args.rebind + "\n")
        if not wait_until(controller_nodes, args.step_limit, 0.02):
            steps.note("the node did not come back")
            return False
        event("bound")
        if not wait_until(shows(ATTACHED), args.step_limit):
            steps.note("the indicator did not show the controller back")
            return False
        steps.note("indicator attached again")

    return send(driver, args, steps, 2, outcomes)


if __name__ == "__main__":
    sys.exit(main())
