#!/usr/bin/python3
"""Reads the window's accessibility tree over AT-SPI and checks what a screen reader gets from it."""
import os
import subprocess
import sys
import time

import pyatspi

window_program, start_file = sys.argv[1], sys.argv[2]
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def launch_bus():
    for launcher in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.path.exists(launcher):
            return subprocess.Popen([launcher, "--launch-immediately"])
    sys.exit("no at-spi-bus-launcher: install at-spi2-core")


def find_application(name, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, parent_role=None):
    """Every object under node, with its parent's role."""
    yield node, parent_role
    role = node.getRole()
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, role)


bus = launch_bus()
time.sleep(0.5)
window = subprocess.Popen([window_program, start_file])
try:
    app = find_application("lirv-config", 20)
    if app is None:
        sys.exit("FAIL: lirv-config did not appear on the accessibility bus")
    # The tree is complete once the window is shown; give it a moment to be registered.
    time.sleep(1.0)
    objects = list(walk(app))

    # The title names the file named at start, its undecodable byte as \xFF.
    frames = [o.name for o in (app.getChildAtIndex(i) for i in range(app.childCount))
              if o is not None and o.getState().contains(pyatspi.STATE_SHOWING)]
    want_title = "start\\xFF.lcfg — ЛИРВ конфигуратор 1.08"
    if frames != [want_title]:
        fail("windows %r, not %r" % (frames, [want_title]))

    edits = [o for o, parent in objects
             if o.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY)
             and parent != pyatspi.ROLE_COMBO_BOX]
    if len(edits) != 77:
        fail("%d edits in the tree, not 77" % len(edits))
    names = {}
    for edit in edits:
        name = " ".join(edit.name.split())
        if not name:
            fail("an edit without a name, holding %r" % edit.queryText().getText(0, -1))
        names.setdefault(name, []).append(edit)

    # No two edits share a name, so each can be found by it.
    for name, found in names.items():
        if len(found) > 1:
            fail("%d edits are named %r" % (len(found), name))

    def edit(name):
        found = names.get(name, [])
        if len(found) != 1:
            fail("no edit named %r" % name)
            return None
        return found[0]

    # caption, role, text shown (None: not checked)
    expected = [
        ("Канал 1", pyatspi.ROLE_TEXT, None),
        ("Температура куба, С >", pyatspi.ROLE_TEXT, "33,3"),
        ("Уровень нагрева 8", pyatspi.ROLE_TEXT, None),
        ("Выход 2: темп.выкл. <", pyatspi.ROLE_TEXT, None),
        ("Давление дополнительное: значение для АЦПmax, кПа", pyatspi.ROLE_TEXT, None),
        ("Порт", pyatspi.ROLE_TEXT, None),
        ("Пароль WiFi", pyatspi.ROLE_PASSWORD_TEXT, None),
        ("Пароль MQTT", pyatspi.ROLE_PASSWORD_TEXT, None),
    ]
    for name, role, text in expected:
        found = edit(name)
        if found is None:
            continue
        if found.getRole() != role:
            fail("%r is a %s, not a %s" % (name, found.getRoleName(), pyatspi.Role(role)))
        if text is not None:
            shown = found.queryText().getText(0, -1)
            if shown != text:
                fail("%r shows %r, not %r (the file named at start)" % (name, shown, text))
    passwords = [n for n, found in names.items() if any(e.getRole() == pyatspi.ROLE_PASSWORD_TEXT for e in found)]
    if sorted(passwords) != ["Пароль MQTT", "Пароль WiFi"]:
        fail("password fields: %r" % passwords)

    # The page control's own tab bar is hidden and tells nothing: each page tab is in the tree once, as
    # the button on show that chooses it.
    tabs = [o for o, _ in objects if o.getRole() == pyatspi.ROLE_PAGE_TAB]
    tab_names = [t.name for t in tabs]
    want_tabs = ["Каналы температуры", "Уставки останова", "Уставки нагревателя", "Дисплей", "Уставки отбора",
                 "Дискр. вх и вых", "Давление", "ПИД", "MQTT"]
    if sorted(tab_names) != sorted(want_tabs):
        fail("page tabs %r, not %r" % (tab_names, want_tabs))
    hidden = [t.name for t in tabs if not t.getState().contains(pyatspi.STATE_SHOWING)]
    if hidden:
        fail("page tabs not on show: %r" % hidden)
    selected = [t.name for t in tabs if t.getState().contains(pyatspi.STATE_SELECTED)]
    if selected != ["Каналы температуры"]:
        fail("selected page tabs %r" % selected)

    # Every list is labelled by its caption: its own name is the item it shows.
    lists = [o for o, _ in objects if o.getRole() == pyatspi.ROLE_COMBO_BOX]
    for combo in lists:
        captions = [t.name for r in combo.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                    for t in (r.getTarget(i) for i in range(r.getNTargets())) if t is not None and t.name.strip()]
        if not captions:
            fail("a list labelled by no caption, showing %r" % combo.name)
    print("%d edits named, %d lists, %d page tabs" % (len(edits), len(lists), len(tabs)))
finally:
    window.terminate()
    window.wait(10)
    bus.terminate()
    bus.wait(10)

if failures:
    sys.exit("%d check(s) failed" % len(failures))
print("The window reads as it should over AT-SPI")
