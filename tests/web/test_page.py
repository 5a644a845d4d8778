"""The page in a real browser (headless Chromium), held to the desktop window built from the same
sources: the controls as the window table has them, the same file bytes for the same inputs, the same
refusals, the same messages to the controller, and the page without a network."""

import argparse
import glob
import json
import os
import sys
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
from browser import Browser, Desktop, Site  # noqa: E402

ARGS = None
site = browser = desktop = None


def setUpModule():
    global site, browser, desktop
    site = Site(ARGS.site)
    browser = Browser(site.url)
    desktop = Desktop(ARGS.reference)


def tearDownModule():
    browser.close()
    site.close()


class Controls(unittest.TestCase):
    """Every control of the window table is an element of the page, as the table describes it."""

    @classmethod
    def setUpClass(cls):
        browser.load()
        cls.table = browser.js("return table")

    def test_every_named_control_is_its_element(self):
        tags = {"edit": "input", "list": "select", "typedList": "select", "check": "input",
                "button": "button", "label": None, "panel": "div"}
        for row in self.table["controls"]:
            if not row["name"]:
                continue
            with self.subTest(control=row["name"]):
                found = browser.js("""
                  const e = document.getElementById(arguments[0]);
                  if (!e) return null;
                  const labels = e.labels ? Array.from(e.labels).map((l) => l.textContent) : [];
                  return {tag: e.tagName.toLowerCase(), type: e.type || '', maxLength: e.maxLength ?? -1,
                          title: e.title || (e.parentElement && e.parentElement.title) || '',
                          labels, options: e.options ? Array.from(e.options).map((o) => o.textContent) : null,
                          text: e.textContent};""", row["name"])
                self.assertIsNotNone(found)
                if tags[row["kind"]]:
                    self.assertEqual(found["tag"], tags[row["kind"]])
                if row["kind"] == "edit":
                    self.assertEqual(found["type"], "password" if row["secret"] else "text")
                    if row["maxLength"] > 0:
                        self.assertEqual(found["maxLength"], row["maxLength"])
                if row["kind"] == "check":
                    self.assertEqual(found["type"], "checkbox")
                if row["kind"] in ("edit", "list", "typedList", "check"):
                    self.assertTrue(found["labels"], "no <label> for " + row["name"])
                    wanted = row["accessibleName"] or row["caption"]
                    if wanted:
                        self.assertTrue(any(wanted.strip() in label for label in found["labels"])
                                        or browser.js("return document.getElementById(arguments[0])"
                                                      ".getAttribute('aria-label')", row["name"]) == wanted)
                if row["kind"] in ("list", "typedList"):
                    self.assertEqual(found["options"], row["items"])
                if row["kind"] == "button":
                    self.assertEqual(found["text"], row["caption"])
                if row["hint"]:
                    self.assertEqual(found["title"], row["hint"])

    def test_every_control_stands_and_offers_as_in_the_desktop_window(self):
        import json as json_module
        # The window's controls of the table (it names a few captions of its own for screen readers).
        desktop_controls = [control for control in (json_module.loads(line[len("control "):])
                                                    for line in desktop.run("controls:") if line.startswith("control "))
                            if browser.js("return rowsByName.has(arguments[0])", control["name"])]
        self.assertEqual(len(desktop_controls), browser.js("return rowsByName.size"))
        for control in (json_module.loads(line[len("control "):]) for line in desktop.run("controls:")
                        if line.startswith("control ")):
            if control["tab"] != -1:
                continue
            with self.subTest(side_panel_control=control["name"]):
                rect = browser.js("""
                  const e = document.getElementById(arguments[0]);
                  if (!e) return null;
                  const box = e.type === 'radio' ? e.parentElement : e;
                  if (box.hidden) { box.hidden = false; var shown = true; }
                  const r = box.getBoundingClientRect(), p = document.getElementById('Panel6').getBoundingClientRect();
                  if (shown) box.hidden = true;
                  return [r.left - p.left, r.top - p.top, r.width, r.height];""", control["name"])
                self.assertEqual([round(v) for v in rect], control["rect"])
        self.assertTrue(desktop_controls)
        for control in desktop_controls:
            with self.subTest(control=control["name"]):
                browser.show_tab(control["tab"])
                page = browser.js("""
                  const [name, tab] = arguments;
                  const e = document.getElementById(name);
                  if (!e) return null;
                  const box = e.type === 'checkbox' ? e.parentElement : e;
                  const r = box.getBoundingClientRect(), p = document.getElementById(table.tabs[tab].name)
                    .getBoundingClientRect();
                  return {rect: [r.left - p.left, r.top - p.top, r.width, r.height],
                          value: e.value, text: (e.type === 'checkbox' ? box : e).textContent,
                          maxLength: e.maxLength, type: e.type, title: box.title, disabled: !!e.disabled,
                          checked: !!e.checked, position: e.selectedIndex,
                          items: e.options ? Array.from(e.options).map((o) => o.textContent) : null};""",
                                  control["name"], control["tab"])
                self.assertIsNotNone(page)
                self.assertEqual([round(v) for v in page["rect"]], control["rect"])
                self.assertEqual(page["title"], control["hint"])
                self.assertEqual(not page["disabled"], control["enabled"])
                kind = control["class"]
                if kind == "QLineEdit":
                    self.assertEqual(page["value"], control["text"])
                    self.assertEqual(page["maxLength"], control["maxLength"] if control["maxLength"] < 32767 else -1)
                    self.assertEqual(page["type"] == "password", control["password"])
                elif "ComboBox" in kind:
                    self.assertEqual(page["items"], control["items"])
                    self.assertEqual(page["position"], control["position"])
                elif kind in ("QCheckBox", "QPushButton"):
                    self.assertEqual(page["text"], control["text"])
                    self.assertEqual(page["checked"], control["checked"])
                elif kind == "QLabel":
                    self.assertEqual(page["text"], control["text"])

    def test_tabs_and_commands(self):
        tabs = browser.driver.find_elements(By.CSS_SELECTOR, "[role=tab]")
        self.assertEqual([t.text for t in tabs], [t["caption"] for t in self.table["tabs"]])
        for name, caption in (("Button3", "Открыть"), ("Button4", "Сохранить"), ("Button5", "Отправить")):
            element = browser.element(name)
            self.assertEqual(element.tag_name, "button")
            self.assertEqual(element.text, caption)
        for name, caption in (("RadioButton1", "Всё"), ("RadioButton2", "Вкладку")):
            self.assertEqual(browser.js("return document.getElementById(arguments[0]).type", name), "radio")
            self.assertEqual(browser.js("return document.getElementById(arguments[0]).labels[0].textContent",
                                        name), caption)
        self.assertTrue(browser.element("RadioButton1").is_selected())
        browser.click("RadioButton2")
        self.assertEqual([browser.element(n).is_selected() for n in ("RadioButton1", "RadioButton2")], [False, True])
        browser.click("RadioButton1")
        self.assertEqual([browser.element(n).is_selected() for n in ("RadioButton1", "RadioButton2")], [True, False])

    def test_tab_walks_each_page_in_the_table_order_then_the_side_panel(self):
        from selenium.webdriver.common.keys import Keys
        for tab in range(len(self.table["tabs"])):
            walk = sorted((r for r in self.table["controls"] if r["tab"] == tab and r["tabOrder"] >= 0),
                          key=lambda r: r["tabOrder"])
            wanted = [r["name"] for r in walk
                      if browser.js("const e = document.getElementById(arguments[0]); return !e.disabled",
                                    r["name"])]
            with self.subTest(tab=tab):
                browser.show_tab(tab)
                browser.js("document.getElementById(arguments[0]).focus()", wanted[0])
                seen = [browser.focused()]
                for _ in range(len(wanted) + 4):
                    browser.driver.switch_to.active_element.send_keys(Keys.TAB)
                    seen.append(browser.focused())
                self.assertEqual(seen[:len(wanted)], wanted)
                # The side panel after the page.
                self.assertEqual(seen[len(wanted):len(wanted) + 5],
                                 ["Button3", "Button4", "Button5", "RadioButton1", "RadioButton2"])

    def test_tabs_chosen_by_keyboard(self):
        from selenium.webdriver.common.keys import Keys
        browser.show_tab(0)
        browser.js("document.getElementById('TabButton0').focus()")
        browser.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual((browser.js("return currentTab"), browser.focused()), (1, "TabButton1"))
        browser.driver.switch_to.active_element.send_keys(Keys.ARROW_LEFT, Keys.ARROW_LEFT)
        self.assertEqual((browser.js("return currentTab"), browser.focused()), (8, "TabButton8"))
        self.assertFalse(browser.element("TabSheet1").get_attribute("hidden"))
        browser.driver.switch_to.active_element.send_keys(Keys.HOME)
        self.assertEqual(browser.js("return currentTab"), 0)

    def test_page_shows_the_window_at_start(self):
        # The calculation inputs and results, and stage 1 of the take-off page, as the window starts.
        for name, text in (("Edit64", "10,00"), ("Edit66", "0,00"), ("Edit67", "4,700"), ("Edit68", "0,200"),
                           ("Edit41", "6,89"), ("Edit42", "0,47"), ("Edit2", "280000000000001E")):
            with self.subTest(control=name):
                self.assertEqual(browser.element(name).get_attribute("value"), text)
        self.assertEqual(browser.js("return document.getElementById('ComboBox19').selectedIndex"), 0)
        self.assertEqual(browser.element("LabelPresence").get_attribute("textContent"), "не подключён")


class Files(unittest.TestCase):
    """Save and Open give the desktop window's bytes for the same inputs."""

    def test_save_at_start_is_the_window_s(self):
        browser.load()
        saved = browser.save()
        self.assertEqual(len(saved), 5134)
        self.assertEqual(saved, desktop.save())

    def test_open_then_save_of_every_corpus_file(self):
        files = sorted(glob.glob(os.path.join(ARGS.corpus, "*.lcfg")))
        self.assertTrue(files)
        for path in files:
            with self.subTest(file=os.path.basename(path)):
                browser.load()
                browser.open_file(path)
                expected = desktop.save("open:" + path)
                saved = browser.save()
                if isinstance(expected, tuple):
                    self.assertIsNone(saved)
                    self.assertTrue(browser.alert())
                    # A window that names no control for a value that would not load back still
                    # refuses; the page names the control that shows it, on its tab.
                    if expected[1]:
                        self.assertEqual(browser.focused(), expected[1])
                    else:
                        focused = browser.focused()
                        self.assertEqual(browser.js("return currentTab"),
                                         browser.js("return rowsByName.get(arguments[0]).tab", focused))
                else:
                    self.assertEqual(saved, expected)

    def test_save_and_open_without_the_picker_api(self):
        browser.load(noPickers=True)
        self.assertFalse(browser.js("return 'showSaveFilePicker' in window"))
        source = os.path.join(ARGS.corpus, "reordered.lcfg")
        browser.open_file(source)
        browser.click("Button4")
        target = os.path.join(browser.downloads, "reordered.lcfg")
        WebDriverWait(browser.driver, 10).until(lambda d: os.path.exists(target) and os.path.getsize(target) > 0)
        time.sleep(0.2)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), desktop.save("open:" + source))

    def test_changes_not_saved_are_asked_about_before_open(self):
        source = os.path.join(ARGS.corpus, "reordered.lcfg")
        with open(source, "rb") as f:
            data = list(f.read())

        def open_through_picker(answer):
            browser.js("window.__pickedFile = new File([new Uint8Array(arguments[0])], 'reordered.lcfg')", data)
            browser.click("Button3")
            if answer is None:
                return
            WebDriverWait(browser.driver, 5).until(
                lambda d: d.execute_script("return document.getElementById('SaveChanges').open"))
            self.assertEqual(browser.element("SaveChangesQuestion").text, 'Сохранить изменения в "Без имени"?')
            browser.driver.find_element(By.CSS_SELECTOR, "#SaveChanges button[value=%s]" % answer).click()

        browser.load()
        open_through_picker(None)  # nothing changed: no question
        WebDriverWait(browser.driver, 5).until(lambda d: d.execute_script("return fileName") == "reordered.lcfg")
        browser.load()
        browser.set_text("Edit24", "12,3")
        browser.set_text("Edit24", "50,0")  # typed back as it was: no change
        open_through_picker(None)
        WebDriverWait(browser.driver, 5).until(lambda d: d.execute_script("return fileName") == "reordered.lcfg")
        browser.load()
        browser.set_text("Edit24", "12,3")
        open_through_picker("cancel")
        self.assertEqual(browser.js("return fileName"), "config.lcfg")
        self.assertEqual(browser.element("Edit24").get_attribute("value"), "12,3")
        open_through_picker("save")
        WebDriverWait(browser.driver, 5).until(lambda d: d.execute_script("return fileName") == "reordered.lcfg")
        self.assertEqual(bytes(browser.js("return window.__saved[0].bytes")), desktop.save("set:Edit24=12,3"))
        browser.set_text("Edit24", "12,3")
        browser.js("window.__pickedFile = new File([new Uint8Array(arguments[0])], 'other.lcfg')", data)
        browser.click("Button3")
        WebDriverWait(browser.driver, 5).until(
            lambda d: d.execute_script("return document.getElementById('SaveChanges').open"))
        self.assertEqual(browser.element("SaveChangesQuestion").text, 'Сохранить изменения в "reordered.lcfg"?')
        browser.driver.find_element(By.CSS_SELECTOR, "#SaveChanges button[value=discard]").click()
        WebDriverWait(browser.driver, 5).until(lambda d: d.execute_script("return fileName") == "other.lcfg")

    def test_leaving_with_changes_not_saved_is_asked_about(self):
        leave = ("const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e);"
                 "return e.defaultPrevented")
        browser.load()
        self.assertFalse(browser.js(leave))
        browser.set_text("Edit24", "12,3")
        self.assertTrue(browser.js(leave))
        browser.save()
        self.assertFalse(browser.js(leave))

    def test_a_file_larger_than_the_desktop_reads_is_not_opened(self):
        browser.load()
        before = browser.js("return formValues()")
        browser.js("window.__pickedFile = new File([new Uint8Array(lirv.maxInputBytes + 1)], 'big.lcfg')")
        browser.click("Button3")
        WebDriverWait(browser.driver, 10).until(lambda d: d.execute_script(
            "return document.querySelector('[role=alert]').textContent !== ''"))
        self.assertIn("big.lcfg", browser.alert())
        self.assertEqual(browser.js("return formValues()"), before)
        self.assertEqual(browser.save(), desktop.save())

    def test_open_through_the_picker_shows_what_the_file_input_shows(self):
        source = os.path.join(ARGS.corpus, "out-of-range.lcfg")
        browser.load()
        browser.open_file(source)
        through_input = browser.js("return formValues()")
        browser.load()
        with open(source, "rb") as f:
            data = list(f.read())
        browser.js("window.__pickedFile = new File([new Uint8Array(arguments[0])], 'picked.lcfg')", data)
        browser.click("Button3")
        WebDriverWait(browser.driver, 5).until(lambda d: d.execute_script("return fileName") == "picked.lcfg")
        self.assertEqual(browser.js("return formValues()"), through_input)
        self.assertNotEqual(through_input, browser.js("lirv.startRecord(); return lirv.showRecord(0)"))


# Typed values: (steps for both, as "control=text" or "control=#item"), the page and the window must
# write the same bytes or refuse the same control.
TYPED = [
    ["Edit24=45,5"], ["Edit24=45.5"], ["Edit24=1e1"], ["Edit24=-3"], ["Edit24=100000"], ["Edit24=abc"],
    # numbers past the double range either way, and more digits than a double holds
    ["Edit24=1e999"], ["Edit24=-1e999"], ["Edit24=1e-999"], ["Edit24=0,000000000000000000000000000001e30"],
    ["Edit24=12345678901234567890123456789"], ["Edit24=4,99999999999999999999"], ["Edit24= 7 "],
    ["Edit24=10", "Edit25=20"], ["Edit24=20", "Edit25=20"],
    ["Edit27=0,5", "Edit28=1,0"], ["Edit27=2,0", "Edit28=1,0"],
    ["Edit10=Ули[ца"], ["Edit10=Улица"], ["Edit10=ÿ"],
    ["Edit2=280000000000001F"], ["Edit2=2800000000000"], ["Edit2=28FF4A3C6014013D"],
    ["Edit3=zz", "Edit2=zz"],
    ["ComboBox35=#8", "Edit47=50,00"], ["ComboBox35=#0", "Edit47=50,0"],
    ["ComboBox23=#2"], ["ComboBox25=#8"], ["ComboBox27=#2", "ComboBox29=#3"],
    ["Edit41=6,889"], ["Edit41=-1"], ["Edit41=99999"],
]


def steps_on_page(steps):
    for step in steps:
        name, value = step.split("=", 1)
        if value.startswith("#"):
            browser.choose(name, int(value[1:]))
        else:
            browser.set_text(name, value)


def desktop_steps(steps):
    return ["set:" + step for step in steps]


class TypedValues(unittest.TestCase):
    def test_typed_values_give_the_window_s_bytes_or_refusal(self):
        for steps in TYPED:
            with self.subTest(steps=steps):
                browser.load()
                steps_on_page(steps)
                saved = browser.save()
                expected = desktop.save(*desktop_steps(steps))
                if isinstance(expected, tuple):
                    self.assertIsNone(saved)
                    self.assertEqual(browser.focused(), expected[1])
                    self.assertNotEqual(browser.alert(), "")
                    tab = browser.js("return rowsByName.get(arguments[0]).tab", expected[1])
                    self.assertEqual(browser.js("return currentTab"), tab)
                else:
                    self.assertEqual(saved, expected)
                    self.assertEqual(browser.alert(), "")


# The window's recorded reader cases, run on the page's own controls: each case's changes made on the
# page showing the defaults with the recorded stage; a case the readers refuse is refused by Save on the
# same control, its tab in front and words in the alert; any other is read without a refusal.
RUN_READER_CASES = r"""
const [cases, stage, done] = arguments;
(async () => {
  const outcomes = [];
  for (const c of cases) {
    lirv.startRecord();
    showStage(stage);
    document.getElementById("ComboBox19").selectedIndex = stage;
    clearWords();
    let typed = false;
    for (const [name, value] of c.changes) {
      const row = rowsByName.get(name);
      const element = document.getElementById(name);
      if (row.kind === "edit") {
        element.value = row.maxLength > 0 ? Array.from(value).slice(0, row.maxLength).join("") : value;
      } else if (row.kind === "check") {
        element.checked = value === "on";
      } else if (value.startsWith("#")) {
        const position = value === "#last" ? row.items.length - 1 : Number(value.slice(1));
        element.selectedIndex = position >= 0 && position < row.items.length ? position : -1;
      } else {
        typed = true; // a text typed into a list: the page's lists offer their items only
      }
    }
    if (typed) { outcomes.push({name: c.name, skipped: true}); continue; }
    if (c.expected === "none") {
      const reading = lirv.readForm(formValues(), stage);
      outcomes.push({name: c.name, refused: reading.ok ? "none" : reading.refusal.control});
    } else {
      document.activeElement && document.activeElement.blur();
      await saveCommand();
      outcomes.push({name: c.name, refused: document.activeElement.id, tab: currentTab,
                     words: document.querySelector("[role=alert]").textContent});
    }
  }
  done(outcomes);
})();
"""


class RecordedReaderCases(unittest.TestCase):
    def test_recorded_refusals_on_the_same_control(self):
        with open(ARGS.reader_cases, encoding="utf-8") as f:
            recorded = json.load(f)
        # A case whose recording rests on the filled record the recording read into (a threshold
        # compared with the field not yet stored) is held to the rules' outcome over the shown record.
        for case in recorded["cases"]:
            case["expected"] = case["returnedOverShown"]
        thresholds = {"Edit27", "Edit28", "Edit29", "Edit30"}
        for case in recorded["cases"]:
            if case["returned"] != case["returnedOverShown"]:
                self.assertTrue({name for name, _ in case["changes"]} <= thresholds, case["name"])
        browser.load()
        browser.driver.set_script_timeout(300)
        outcomes = browser.driver.execute_async_script(RUN_READER_CASES, recorded["cases"], recorded["shownStage"])
        by_name = {c["name"]: c for c in recorded["cases"]}
        run = [o for o in outcomes if not o.get("skipped")]
        # Skipped: only a text typed into a list, which the page's lists do not take.
        for outcome in outcomes:
            if outcome.get("skipped"):
                self.assertTrue(any(not value.startswith("#")
                                    and browser.js("return rowsByName.get(arguments[0]).kind", name) == "typedList"
                                    for name, value in by_name[outcome["name"]]["changes"]), outcome["name"])
        self.assertTrue(any(by_name[o["name"]]["expected"] != "none" for o in run))
        for outcome in run:
            case = by_name[outcome["name"]]
            with self.subTest(case=case["name"]):
                self.assertEqual(outcome["refused"], case["expected"])
                if case["expected"] != "none":
                    self.assertEqual(outcome["tab"],
                                     browser.js("return rowsByName.get(arguments[0]).tab", case["expected"]))
                    self.assertNotEqual(outcome["words"], "")


SCOPES = [("all", False), ("all", True)] + [("tab=%d" % t, v) for t in range(9) for v in (False, True)]


class Send(unittest.TestCase):
    """Reports to the stand-in controller are the desktop sender's messages, numbers continued."""

    def choose_scope(self, scope, voltmeter):
        if scope == "all":
            browser.click("RadioButton1")
        else:
            browser.show_tab(int(scope[4:]))
            browser.click("RadioButton2")
        browser.check("CheckBox1", voltmeter)
        if scope != "all":
            browser.show_tab(int(scope[4:]))

    def test_every_scope_sends_the_window_s_messages(self):
        browser.load()
        source = os.path.join(ARGS.corpus, "reordered.lcfg")
        browser.open_file(source)
        steps = ["open:" + source]
        got = []
        picture = None
        for scope, voltmeter in SCOPES:
            self.choose_scope(scope, voltmeter)
            got.append(browser.send())
            if picture is None:
                # Read at once: the picture goes 5 s after the first of close sends, whatever follows.
                picture = browser.js("return document.getElementById('Image1').getAttribute('src')")
            steps.append("send:" + scope + (",voltmeter" if voltmeter else ""))
        expected = desktop.send(*steps)
        self.assertEqual(len(expected), len(SCOPES))
        for (scope, voltmeter), reports, messages in zip(SCOPES, got, expected):
            with self.subTest(scope=scope, voltmeter=voltmeter):
                self.assertTrue(messages)
                self.assertEqual([r["id"] for r in reports], [0] * len(messages))
                self.assertEqual([bytes(r["bytes"]) for r in reports], messages)
        self.assertEqual(len(got[0]), 42)
        self.assertEqual(picture, "status-ok.svg")

    def test_a_refused_report_fails_the_send_and_the_rest_still_go(self):
        browser.load(refuse=[3])
        reports = browser.send()
        self.assertEqual(len(reports), 42)
        self.assertEqual(browser.js("return document.getElementById('Image1').getAttribute('src')"),
                         "status-failed.svg")
        self.assertIn("№3", browser.alert())
        number_of_third = reports[2]["bytes"][1] | reports[2]["bytes"][2] << 8
        self.assertIn("номер %d" % number_of_third, browser.alert())
        again = browser.send()
        self.assertEqual(again, [{"id": 0, "bytes": list(m)} for m in desktop.send("send:all", "send:all")[1]])

    def test_the_status_picture_goes_after_a_while(self):
        browser.load(granted=True)
        browser.send()
        image = browser.element("Image1")
        self.assertTrue(image.is_displayed())
        self.assertEqual(browser.js("return document.getElementById('Image1').alt"), "Отправлено")
        WebDriverWait(browser.driver, 10).until(lambda d: not image.is_displayed())
        self.assertEqual(browser.element("SendStatus").get_attribute("textContent"), "")

    def test_a_second_send_while_one_runs_is_not_taken(self):
        browser.load(granted=True)
        browser.js("const b = document.getElementById('Button5'); b.click(); b.click();")
        WebDriverWait(browser.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('SendStatus').textContent !== ''"))
        time.sleep(0.3)
        reports = browser.js("return window.__reports")
        self.assertEqual([bytes(r["bytes"]) for r in reports], desktop.send("send:all")[0])

    def test_a_granted_controller_is_used_again_without_the_chooser(self):
        browser.load()
        browser.send()
        self.assertEqual(browser.js("return window.__chooserCalls"), 1)
        self.assertEqual(json.loads(browser.js("return window.__chooserFilters")),
                         [{"vendorId": 0x0912, "productId": 0xA077}])
        browser.send()
        self.assertEqual(browser.js("return window.__chooserCalls"), 1)
        browser.load(granted=True)
        browser.send()
        self.assertEqual(browser.js("return window.__chooserCalls"), 0)

    def test_failures_in_words(self):
        cases = [({"noHid": True}, "Chrome"), ({"chooserCancelled": True}, "не выбран"),
                 ({"openFails": True}, "udev")]
        for stand_ins, words in cases:
            with self.subTest(stand_ins=stand_ins):
                browser.load(**stand_ins)
                self.assertEqual(browser.send(), [])
                self.assertIn(words, browser.alert())
                self.assertEqual(browser.js("return document.getElementById('Image1').getAttribute('src')"),
                                 "status-failed.svg")

    def test_a_refused_control_stops_the_send(self):
        browser.load()
        browser.set_text("Edit24", "abc")
        browser.show_tab(0)
        browser.click("Button5")
        expected = desktop.send("set:Edit24=abc", "send:all")
        self.assertEqual(expected, [("refused", "Edit24")])
        self.assertEqual(browser.focused(), "Edit24")
        self.assertEqual(browser.js("return window.__reports.length"), 0)
        self.assertTrue(browser.alert())

    def test_presence_follows_connect_and_disconnect(self):
        browser.load()
        label = browser.element("LabelPresence")
        self.assertEqual(label.get_attribute("textContent"), "не подключён")
        browser.js("window.__plug(true)")
        self.assertEqual(label.get_attribute("textContent"), "подключён")
        browser.js("window.__plug(false)")
        self.assertEqual(label.get_attribute("textContent"), "не подключён")


class DependentControls(unittest.TestCase):
    """The window's handlers, run by the page on the same events."""

    def test_rules_on_their_events(self):
        browser.load()
        browser.choose("ComboBox25", 9)  # "П"
        self.assertFalse(browser.element("ComboBox24").is_enabled())
        self.assertEqual(browser.js("return document.getElementById('ComboBox24').selectedIndex"), 0)
        browser.check("CheckBox1", True)
        self.assertEqual(browser.element("Label118").get_attribute("textContent"), "Коэф.вольт-ра")
        browser.check("CheckBox1", False)
        self.assertEqual(browser.element("Label118").get_attribute("textContent"), "")
        browser.set_text("Edit12", "")
        browser.show_tab(1)
        self.assertEqual(browser.element("Label110").get_attribute("textContent"), ", C >")

    def test_output_types_and_pid_source(self):
        browser.load()
        browser.choose("ComboBox27", 2)  # output 1 "оНР"
        browser.choose("ComboBox29", 3)  # output 2 "оНЗ": output 1 drops its "о"
        self.assertEqual(browser.js("return document.getElementById('ComboBox27').selectedIndex"), 0)
        self.assertEqual([browser.element(n).get_attribute("textContent") for n in ("Label106", "Label107")],
                         ['"р"', '"з"'])
        browser.set_text("Edit47", "50,0")
        browser.choose("ComboBox35", 8)  # "Ain1": the set-point keeps its number in the new unit
        self.assertEqual(browser.element("Edit47").get_attribute("value"), "50,00")
        browser.set_text("Edit48", "abc")
        browser.choose("ComboBox35", 0)
        self.assertEqual(browser.focused(), "Edit48")
        self.assertTrue(browser.alert())

    def test_calculators_and_identifier_reset(self):
        browser.load()
        browser.set_text("Edit64", "700")
        browser.click("Button7")
        self.assertEqual(browser.element("Edit64").get_attribute("value"), "650")
        browser.set_text("Edit66", "abc")
        browser.click("Button8")
        self.assertEqual(browser.focused(), "Edit66")
        self.assertTrue(browser.alert())
        browser.click("Button1")
        self.assertEqual([browser.element(n).get_attribute("value") for n in ("Edit64", "Edit66", "Edit67", "Edit68")],
                         ["10,00", "0,00", "4,700", "0,200"])
        browser.set_text("Edit67", "0,200")
        browser.click("Button7")
        self.assertIn("Floating point division by zero", browser.alert())
        browser.set_text("Edit4", "28000000000000")
        browser.click("Button6")
        self.assertEqual(browser.element("Edit4").get_attribute("value"), "280000000000001E")

    def test_stage_switching_keeps_each_stage(self):
        browser.load()
        browser.set_text("Edit24", "33,3")
        browser.js("document.getElementById('ComboBox19').dispatchEvent(new MouseEvent('mousedown'))")
        browser.choose("ComboBox19", 2)
        self.assertNotEqual(browser.element("Edit24").get_attribute("value"), "33,3")
        browser.js("document.getElementById('ComboBox19').dispatchEvent(new MouseEvent('mousedown'))")
        browser.choose("ComboBox19", 0)
        self.assertEqual(browser.element("Edit24").get_attribute("value"), "33,3")
        saved = browser.save()
        self.assertEqual(saved, desktop.save("set:Edit24=33,3", "stage:2", "stage:0"))


    def test_a_refused_stage_on_opening_the_list_then_another_stage(self):
        browser.load()
        browser.set_text("Edit27", "0,5")
        browser.set_text("Edit28", "1,0")
        browser.js("document.getElementById('ComboBox19').dispatchEvent(new MouseEvent('mousedown'))")
        self.assertEqual(browser.focused(), "Edit27")
        self.assertTrue(browser.alert())
        browser.choose("ComboBox19", 3)
        self.assertEqual(browser.js("return shownStage"), 3)
        self.assertEqual(browser.save(), desktop.save("set:Edit27=0,5", "set:Edit28=1,0", "stage:3"))

    def test_a_stage_stepped_by_keyboard(self):
        from selenium.webdriver.common.keys import Keys
        browser.load()
        browser.set_text("Edit24", "44,4")
        browser.element("ComboBox19").send_keys(Keys.ARROW_DOWN)
        self.assertEqual(browser.js("return shownStage"), 1)
        self.assertNotEqual(browser.element("Edit24").get_attribute("value"), "44,4")
        browser.set_text("Edit27", "0,5")
        browser.set_text("Edit28", "1,0")
        browser.element("ComboBox19").send_keys(Keys.ARROW_DOWN)
        # A refused step puts the selector back and shows nothing new.
        self.assertEqual(browser.js("return document.getElementById('ComboBox19').selectedIndex"), 1)
        self.assertEqual(browser.js("return shownStage"), 1)
        self.assertEqual(browser.focused(), "Edit27")


class Offline(unittest.TestCase):
    def test_the_browser_finds_the_page_installable(self):
        browser.load()
        self.assertEqual(browser.driver.execute_cdp_cmd("Page.getAppManifest", {})["errors"], [])
        self.assertEqual(browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])

    def test_reload_without_network_still_shows_and_saves(self):
        browser.load()
        WebDriverWait(browser.driver, 20).until(lambda d: d.execute_script(
            "return !!navigator.serviceWorker.controller"
            " || (navigator.serviceWorker.ready.then(() => location.reload()), false)"))
        browser.wait_ready()
        browser.driver.execute_cdp_cmd("Network.enable", {})
        browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        site.set_down(True)
        try:
            browser.driver.refresh()
            browser.wait_ready()
            self.assertEqual(len(browser.driver.find_elements(By.CSS_SELECTOR, "[role=tab]")), 9)
            self.assertEqual(browser.save(), desktop.save())
            # Every file of the build comes from the cache, not only those the start needed.
            # (The service worker's own script the browser keeps itself.)
            files = sorted(os.path.relpath(os.path.join(d, n), ARGS.site)
                           for d, _, names in os.walk(ARGS.site) for n in names if n != "sw.js")
            missing = browser.driver.execute_async_script("""
              const [files, done] = arguments;
              Promise.all(files.map((f) => fetch(f).then((r) => (r.ok ? null : f), () => f)))
                .then((r) => done(r.filter((f) => f)));""", files)
            self.assertEqual(missing, [])
        finally:
            site.set_down(False)
            browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--reader-cases", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
