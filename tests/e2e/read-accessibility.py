#!/usr/bin/python3
"""Reads the running Kestra through the accessibility bus, as a screen reader does, and drives
its keyboard with xdotool. Prints what it read; exits non-zero on the first thing a reader would
get wrong.

Run inside an X session with a session bus, the accessibility bus and Kestra started with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. With --without-dialog it leaves the time dialog alone."""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from polling import wait_for

# The main window's controls by where the layout puts them (left, top within the window):
# name, the role a reader announces, and what its accessible name must read. Roles are compared
# by their AT-SPI values: their names change between releases ("push button" became "button").
LAYOUT = [
    ("Button2", (16, 8), pyatspi.ROLE_PUSH_BUTTON, r"\d{1,2}:\d\d:\d\d( am| pm)?"),
    ("SpinButton1", (16, 32), pyatspi.ROLE_SPIN_BUTTON, "Change Month"),
    ("SpeedButton1", (40, 32), pyatspi.ROLE_PUSH_BUTTON, r"[^ ]+"),
    ("SpeedButton2", (128, 32), pyatspi.ROLE_PUSH_BUTTON, r"\d+"),
    ("SpinButton2", (176, 32), pyatspi.ROLE_SPIN_BUTTON, "Language"),
    ("SpeedButton3", (216, 32), pyatspi.ROLE_PUSH_BUTTON, "Reset"),
    ("BitBtn3", (16, 64), pyatspi.ROLE_PUSH_BUTTON, "Shrink Width"),
    ("BitBtn4", (40, 64), pyatspi.ROLE_PUSH_BUTTON, "Increase Width"),
    ("BitBtn6", (64, 64), pyatspi.ROLE_PUSH_BUTTON, "Increase Height"),
    ("BitBtn5", (88, 64), pyatspi.ROLE_PUSH_BUTTON, "Decrease Height"),
    ("BitBtn7", (144, 64), pyatspi.ROLE_PUSH_BUTTON, "Start Day of Week"),
    ("BitBtn12", (168, 64), pyatspi.ROLE_PUSH_BUTTON, "Window and Dice Color"),
    ("BitBtn13", (192, 64), pyatspi.ROLE_PUSH_BUTTON, "Calendar Font"),
    ("BitBtn11", (240, 64), pyatspi.ROLE_PUSH_BUTTON, "Help"),
    ("Calendar1", (16, 96), pyatspi.ROLE_TABLE, "Calendar"),
    ("Label4", (32, 304), pyatspi.ROLE_LABEL, r"[\d.]+ Mhz approx CPU speed"),
    ("Mhgauge1", (16, 344), pyatspi.ROLE_PROGRESS_BAR, "CPU speedometer"),
    ("MhDice1", (248, 368), pyatspi.ROLE_IMAGE, "First Die"),
    ("MhDice2", (320, 368), pyatspi.ROLE_IMAGE, "Second Die"),
    ("Button1", (272, 320), pyatspi.ROLE_PUSH_BUTTON, "Roll"),
    ("Label6", (320, 32), pyatspi.ROLE_LABEL, "Sys/GDI/User"),
    ("Gauge1", (320, 56), pyatspi.ROLE_PROGRESS_BAR, "System Graph"),
    ("Gauge2", (320, 80), pyatspi.ROLE_PROGRESS_BAR, "GDI Resources"),
    ("Gauge3", (320, 104), pyatspi.ROLE_PROGRESS_BAR, "User Resources"),
    ("Label5", (320, 128), pyatspi.ROLE_LABEL, r"\d+Mb Free Memory"),
    ("BitBtn1", (336, 232), pyatspi.ROLE_PUSH_BUTTON, "Detail"),
    ("Label7", (392, 211), pyatspi.ROLE_LABEL, r".*(Mb Total|Invalid Drive|Not found Drive C).*"),
    ("GroupBox1", (392, 225), pyatspi.ROLE_PANEL, ""),
    ("RadioButton1", (400, 233), pyatspi.ROLE_RADIO_BUTTON, "Bytes"),
    ("RadioButton2", (472, 233), pyatspi.ROLE_RADIO_BUTTON, "Kb"),
    ("RadioButton3", (528, 233), pyatspi.ROLE_RADIO_BUTTON, "Mb"),
    ("PieBtn", (392, 280), pyatspi.ROLE_PUSH_BUTTON, "Change Pie Slice Color"),
    ("BitBtn14", (416, 280), pyatspi.ROLE_PUSH_BUTTON, "Pie Background Color"),
    ("ListBox1", (464, 272), pyatspi.ROLE_LIST, "Click on Letter to select"),
    ("Label8", (396, 368), pyatspi.ROLE_LABEL, "EZ Craps Game"),
    # The call line is empty until the first roll: nothing to read yet.
    ("Label10", (392, 392), pyatspi.ROLE_LABEL, ""),
    ("Label9", (392, 416), pyatspi.ROLE_LABEL, "Total 500"),
    ("Gauge4", (416, 32), pyatspi.ROLE_PROGRESS_BAR, r"Disk Pie Graph\s*"),
    ("Label2", (424, 184), pyatspi.ROLE_LABEL, "Free Disk space"),
    ("Label3", (448, 6), pyatspi.ROLE_LABEL, "Drive C"),
]

# The hints readers read as the controls' descriptions are the layout's own words, and the window's
# keys come as the shortcuts of the controls' actions (action name: key).
HINTS_AND_KEYS = [
    ("SpeedButton1", "Next Month", {"press": "PgDown"}),
    ("SpeedButton2", "Click for next year", {"press": "Ctrl+PgDown"}),
    ("SpeedButton3", "Start Date and Game", {"press": "Ctrl+R"}),
    ("SpinButton1", "Change Month", {"increase": "PgDown", "decrease": "PgUp"}),
    ("SpinButton2", "Language", {}),
    ("Button2", "Set Time", {}),
]

# The order of the Tab key from the checked unit button round to it again.
TAB_ORDER = ["Mhgauge1", "Calendar1", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7",
             "PieBtn", "BitBtn11", "BitBtn12", "BitBtn13", "BitBtn14", "MhDice1", "MhDice2",
             "Button1", "ListBox1", "SpinButton1", "SpinButton2", "Button2", "BitBtn1",
             "RadioButton3"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL:", message)


def extents(node, origin=(0, 0)):
    box = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return (box.x - origin[0], box.y - origin[1], box.width, box.height)


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def kestra_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "kestra":
            continue
        for window in app:
            if window.name == "Kestra" and window.getRole() == pyatspi.ROLE_FRAME:
                return app, window
    return None


# What readers are told of a command's outcome: the toolkit's announcement (Qt 6.8), or the
# window's notification as it shows (older Qt), whose name is the outcome.
heard = []


def hear(event):
    if event.type.startswith("object:announcement"):
        heard.append(str(event.any_data))
    elif event.detail1 and event.source is not None \
            and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
        heard.append(event.source.name)


def pump(seconds=0.3):
    """Lets the events that arrived reach hear()."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_to_hear(pattern, seconds=5):
    deadline = time.time() + seconds
    while time.time() < deadline:
        pump(0.1)
        for text in heard:
            if re.fullmatch(pattern, text):
                return text
    return None


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def focused(node):
    """The focused control under node, or None. The list's current letter always reads as
    focused, so the list counts as focused only when no other control is."""
    found = []

    def walk(parent):
        for child in parent:
            if child is None:
                continue
            state = child.getState()
            if child.getRole() == pyatspi.ROLE_LIST_ITEM:
                if state.contains(pyatspi.STATE_FOCUSED) and parent.getState().contains(
                        pyatspi.STATE_FOCUSED):
                    found.append(parent)
                continue
            if state.contains(pyatspi.STATE_FOCUSED):
                found.append(child)
            walk(child)

    walk(node)
    return found[0] if len(found) == 1 else (found or [None])[-1]


def main():
    found = wait_for(kestra_window, 20)
    if not found:
        print("FAIL: Kestra is not on the accessibility bus")
        return 1
    app, window = found
    pyatspi.Registry.registerEventListener(hear, "object:state-changed:showing",
                                           "object:announcement")
    origin = extents(window)[:2]
    print(f"window: {window.getRoleName()} {window.name!r}")

    # Every control, found where the layout puts it.
    controls = {}
    pending = list(window)
    while pending:
        node = pending.pop()
        if node is None:
            continue
        if node.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER):
            pending.extend(node)
        left, top, _, _ = extents(node, origin)
        for name, place, _, _ in LAYOUT:
            if place == (left, top) and name not in controls:
                controls[name] = node
    # Labels that size themselves can start where another control of the same place starts;
    # none does in this layout.
    by_node = {}
    print("\nThe main window's controls (role, name, description, value):")
    for name, place, role, pattern in LAYOUT:
        node = controls.get(name)
        if node is None:
            check(False, f"{name} at {place} is not on the tree")
            continue
        by_node[name] = node
        value = value_of(node)
        print(f"  {name:13} {node.getRoleName():13} {node.name!r:42} {node.description!r} "
              + ("" if value is None else f"value {value:g}"))
        check(node.getRole() == role, f"{name} reads as {node.getRoleName()}, not {role}")
        check(re.fullmatch(pattern, node.name) is not None,
              f"{name} is named {node.name!r}, not /{pattern}/")
    # Gauges and dice only show a value: no value interface, so no increase and decrease
    # actions that would do nothing; the description says what they show.
    def actions_of(node):
        try:
            action = node.queryAction()
            return [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            return []

    for name in ("Gauge1", "Gauge2", "Gauge3", "Gauge4", "Mhgauge1", "MhDice1", "MhDice2"):
        node = by_node.get(name)
        if node is not None:
            names = actions_of(node)
            check(value_of(node) is None and not {"increase", "decrease"} & set(names),
                  f"{name} offers a value to change: {value_of(node)} {names}")
    for name in ("Gauge1", "Gauge2", "Gauge3", "Gauge4"):
        node = by_node.get(name)
        if node is not None:
            match = re.fullmatch(r"(\d+)%", node.description)
            check(match is not None and 0 <= int(match.group(1)) <= 100,
                  f"{name} shows no value: {node.description!r}")
    needle = by_node.get("Mhgauge1")
    if needle is not None:
        match = re.fullmatch(r"(\d+), scale 0 to 100", needle.description)
        check(match is not None and int(match.group(1)) > 0,
              f"the needle gauge shows no processor speed and scale: {needle.description!r}")
    for name in ("MhDice1", "MhDice2"):
        node = by_node.get(name)
        if node is not None:
            check(node.description == "1", f"{name} shows no face 1")
    # The activation fills the drive list once: each letter once.
    drive_list = by_node.get("ListBox1")
    if drive_list is not None:
        letters = [item.name for item in drive_list]
        check(letters == [chr(code) for code in range(ord("A"), ord("Z") + 1)],
              f"the drive list holds {letters}")
    calendar = by_node.get("Calendar1")
    if calendar is not None:
        check(re.search(r"\d{4}", calendar.description) is not None,
              f"the calendar reads no date: {calendar.description!r}")
        # A table a reader walks: weekday headers, then the days, the shown one selected.
        try:
            table = calendar.queryTable()
            cells = [table.getAccessibleAt(row, column).name
                     for row in range(table.nRows) for column in range(table.nColumns)]
            selected = [table.getAccessibleAt(row, column).name
                        for row in range(1, table.nRows) for column in range(table.nColumns)
                        if table.getAccessibleAt(row, column).getState().contains(
                            pyatspi.STATE_SELECTED)]
        except NotImplementedError:
            cells, selected = [], []
        print(f"  calendar cells: {cells[:7]} ... selected {selected}")
        check(len(cells) == 49 and "1" in cells[7:14] and len(selected) == 1,
              f"the calendar is no table of days: {cells} {selected}")

    print("\nHints and keys (description; action: key):")
    for name, hint, keys in HINTS_AND_KEYS:
        node = by_node.get(name)
        if node is None:
            continue
        try:
            action = node.queryAction()
            bindings = {action.getName(i).lower(): action.getKeyBinding(i)
                        for i in range(action.nActions)}
        except NotImplementedError:
            bindings = {}
        print(f"  {name:13} {node.description!r} {bindings}")
        check(node.description == hint, f"{name} reads the hint {node.description!r}, not {hint!r}")
        for action_name, key_name in keys.items():
            check(bindings.get(action_name) == key_name,
                  f"{name} gives {bindings.get(action_name)!r} as the key of {action_name}, "
                  f"not {key_name!r}")

    # Tab from the checked unit button round the window.
    print("\nTab order (what the reader announces at each Tab):")
    start = wait_for(lambda: focused(window), 5)
    check(start is not None and start.name == "Mb",
          f"the focus starts on {start.name if start else None!r}, not on the checked unit Mb")
    names_of = {node: name for name, node in by_node.items()}
    seen = []
    previous = start
    for expected in TAB_ORDER:
        key("Tab")
        now = wait_for(lambda: (lambda f: f if f is not None and f != previous else None)(
            focused(window)), 3)
        name = names_of.get(now, "?") if now is not None else "nothing"
        seen.append(name)
        print(f"  {name:13} {now.getRoleName() if now else '':13} {(now.name if now else '')!r}")
        previous = now
    check(seen == TAB_ORDER, f"Tab order {seen}")

    # The arrow keys move the calendar's day: right then left comes back to it (on the last day
    # of a month right does nothing, and left moves).
    print("\nThe calendar's arrow keys:")
    for _ in range(TAB_ORDER.index("Calendar1") + 1):
        key("Tab")
    calendar = by_node.get("Calendar1")
    wait_for(lambda: focused(window) == calendar, 3)
    shown = calendar.description
    key("Right")
    moved = wait_for(lambda: calendar.description != shown, 3)
    print(f"  {shown!r}, Right: {calendar.description!r}")
    key("Left")
    if moved:
        check(wait_for(lambda: calendar.description == shown, 3), "Left did not come back")
    else:
        check(wait_for(lambda: calendar.description != shown, 3), "the arrows do not move")
    print(f"  Left: {calendar.description!r}")
    if not moved:
        key("Right")

    # Live texts: the down key in the drive list moves to D and the labels follow.
    print("\nLive captions:")
    for _ in range(TAB_ORDER.index("ListBox1") - TAB_ORDER.index("Calendar1")):
        key("Tab")
    wait_for(lambda: focused(window) == by_node.get("ListBox1"), 3)
    key("Down")
    label3 = by_node["Label3"]
    changed = wait_for(lambda: label3.name == "Drive D", 5)
    print(f"  after Down in the drive list: Label3 {label3.name!r}, "
          f"Label7 {by_node['Label7'].name!r}, Label4 {by_node['Label4'].name!r}")
    check(changed, f"Label3 reads {label3.name!r} after choosing D")
    spoken = wait_to_hear(r"Drive D: .+")
    print(f"  heard after choosing D: {spoken}")
    check(spoken is not None, f"choosing D is not heard: {heard[-3:]}")
    # Page Down and Page Up are the list's own keys there: they move its letter.
    key("Next")
    paged = wait_for(lambda: label3.name == "Drive E", 5)
    print(f"  after Page Down in the drive list: Label3 {label3.name!r}")
    check(paged, f"Page Down in the drive list did not move its letter: Label3 {label3.name!r}")
    key("Prior")
    wait_for(lambda: label3.name == "Drive D", 5)
    key("Up")
    wait_for(lambda: label3.name == "Drive C", 5)

    # The month keys work from the other controls, and the new month and year are heard there.
    key("shift+Tab")
    wait_for(lambda: focused(window) == by_node.get("Button1"), 3)
    heard.clear()
    key("Next")
    spoken = wait_to_hear(r"\S+ \d+")
    print(f"  heard after Page Down at the Roll button: {spoken}")
    check(spoken is not None, f"the month step is not heard: {heard[-3:]}")
    key("Prior")

    # Enter on the focused Roll button rolls; the dice and the bet line tell the faces.
    key("Return")
    label8 = by_node["Label8"]
    rolled = wait_for(lambda: re.fullmatch(r"\d+ Bet \$\d+", label8.name), 5)
    faces = [by_node["MhDice1"].description, by_node["MhDice2"].description]
    print(f"  after Return on Roll: dice {faces}, Label8 {label8.name!r}, "
          f"Label10 {by_node['Label10'].name!r}, Label9 {by_node['Label9'].name!r}")
    check(rolled, f"Return on Roll did not roll: Label8 reads {label8.name!r}")
    spoken = wait_to_hear(r"(\d) and (\d)\. .*Total -?\d+.*")
    print(f"  heard after Return on Roll: {spoken}")
    check(spoken is not None, f"the roll is not heard: {heard[-3:]}")
    # Roll reads as Roll still, with nothing of the roll left on it.
    check(by_node["Button1"].name == "Roll" and by_node["Button1"].description == "",
          f"Roll reads as {by_node['Button1'].name!r} {by_node['Button1'].description!r}")
    if rolled and spoken is not None:
        faces = [int(face) for face in re.match(r"(\d) and (\d)", spoken).groups()]
        check(int(label8.name.split()[0]) == sum(faces),
              "the dice heard do not add up to the bet line's sum")
        check(by_node["MhDice1"].description == str(faces[0]), "the first die's description")
        check(by_node["Label9"].name in spoken, "the result line is not heard")

    if "--without-dialog" in sys.argv:
        return report()

    # The time dialog: Return on the time button opens it; read it, close it with Escape.
    print("\nThe time dialog (opened with Return on the time button):")
    for _ in range(TAB_ORDER.index("Button2") - TAB_ORDER.index("Button1")):
        key("Tab")
    wait_for(lambda: focused(window) == by_node.get("Button2"), 3)
    key("Return")

    def dialog():
        # A hidden dialog stays on the tree, no longer showing.
        for child in app:
            if (child is not None and child.getRole() == pyatspi.ROLE_DIALOG
                    and child.getState().contains(pyatspi.STATE_SHOWING)):
                return child
        return None

    time_dialog = wait_for(dialog, 10)
    check(time_dialog is not None, "the time dialog did not open")
    if time_dialog is not None:
        print(f"  {time_dialog.getRoleName()} {time_dialog.name!r}")
        pending = [(child, 1) for child in time_dialog]
        while pending:
            node, depth = pending.pop(0)
            if node is None:
                continue
            value = value_of(node)
            print(f"  {'  ' * depth}{node.getRoleName():13} {node.name!r} {node.description!r}"
                  + ("" if value is None else f" value {value:g}"))
            if node.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER, pyatspi.ROLE_SCROLL_PANE,
                                  pyatspi.ROLE_PAGE_TAB_LIST):
                pending = [(child, depth + 1) for child in node] + pending
        # Keys go to the window with the focus: the dialog, once the window manager gave it.
        # Under Wayland the dialog is no X window and the compositor focuses it.
        try:
            subprocess.run(["xdotool", "search", "--sync", "--name", "^Kestra Time Set$",
                            "windowactivate", "--sync"], check=False, capture_output=True,
                           timeout=3)
        except subprocess.TimeoutExpired:
            pass
        key("Escape")
        check(wait_for(lambda: dialog() is None, 10), "Escape did not close the time dialog")

    return report()


def report():
    print()
    if failures:
        print(f"{len(failures)} problems a screen reader user would meet")
        return 1
    print("PASS: every control named with its role, live captions, gauges and dice read, "
          "Tab in the layout's order, Return presses buttons")
    return 0


if __name__ == "__main__":
    sys.exit(main())
