#!/usr/bin/python3
"""Presses Kestra's keys as a screen reader user does and checks what Orca says after each
command, from the utterances Orca writes to its debug log. Prints what was heard per command;
exits non-zero when a command's outcome is not heard, is heard more than once, or a control no
longer reads as itself.

Run inside an X session with a session bus, the accessibility bus, Orca started with
--debug-file <log> and Kestra just started, its focus on the checked unit button Mb.
Usage: hear-commands.py <orca-debug-log>"""

import datetime
import re
import subprocess
import sys
import time

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
SPANISH = ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
           "Sepiembre", "Octubre", "Noviembre", "Diciembre"]
# Orca logs each utterance as SPEECH OUTPUT: '<text>' followed by the voice, if any; a text of
# several lines ends on a later line of the log.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'?\s*(\{.*\})?$")
# The names of the keys pressed, which Orca echoes.
KEY_ECHOES = re.compile(r"(left |right )?(shift|control|tab|space|return|escape|page up|"
                        r"page down|up|down|left|right|plus|r|F1)\s*")


class Log:
    def __init__(self, path):
        self.path = path
        self.offset = 0

    def utterances(self):
        """What Orca said since the last call."""
        with open(self.path, encoding="utf-8", errors="replace") as log:
            log.seek(self.offset)
            text = log.read()
            self.offset = log.tell()
        said = []
        for line in text.splitlines():
            match = UTTERANCE.search(line)
            if match and not KEY_ECHOES.fullmatch(match.group(1)):
                said.append(match.group(1).strip())
        return said


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def spoken_as(pattern):
    """An utterance of the outcome: Orca 43 names a notification's role before it and ends a
    sentence with a full stop."""
    return re.compile(r"(notification )?(" + pattern + r")\.?")


def month_text(year, month):
    return f"{MONTHS[month - 1]} {year}"


def main():
    log = Log(sys.argv[1])
    today = datetime.date.today()
    this_month = month_text(today.year, today.month)
    following = (today.year + 1, 1) if today.month == 12 else (today.year, today.month + 1)
    next_month = month_text(*following)
    next_year = month_text(today.year + 1, today.month)
    roll = r"[1-6] and [1-6]\. (You Win|You Lose|Roll Again|Roll again Point is \d+) Total -?\d+" \
           r"(\. .+)?"

    # (keys, what Orca must say once, the command's name); keys that only move the focus
    # expect nothing in particular.
    steps = [
        (["Left"], r"Drive C: \S+ Kb/  -?\d+Kb Total.*", "unit Kb by the arrow"),
        (["Tab", "Tab", "Tab"], None, "to Shrink Width"),
        (["space"], "Calendar 245 by 161 pixels", "Shrink Width"),
        (["Tab", "space"], "Calendar 249 by 161 pixels", "Increase Width"),
        (["Tab", "space"], "Calendar 249 by 157 pixels", "Decrease Height"),
        (["Tab", "space"], "Calendar 249 by 161 pixels", "Increase Height"),
        (["Tab", "space"], "Weeks start on Monday", "Start Day of Week"),
        (["Next"], next_month, "next month, Page Down"),
        (["Prior"], this_month, "previous month, Page Up"),
        (["ctrl+Next"], next_year, "next year, Ctrl+Page Down"),
        (["ctrl+Prior"], this_month, "previous year, Ctrl+Page Up"),
        (["ctrl+r"], this_month + r"\. Total 500", "Reset, Ctrl+R"),
        (["Tab"] * 8, r"Roll (push )?button", "to Roll"),
        (["space"], roll, "Roll"),
        (["space"], roll, "Roll again"),
        # Back to Roll: it reads as Roll still, with nothing of the roll left on it.
        (["shift+Tab", "Tab"], r"Roll (push )?button", "Roll keeps its name"),
        (["Tab"], None, "to the drive list"),
        (["Down"], r"Drive D: .+", "drive D"),
        (["Up"], r"Drive C: .+", "drive C"),
        (["Tab"], None, "to the month arrows"),
        (["Up"], next_month, "month arrow up"),
        (["Down"], this_month, "month arrow down"),
        (["Tab"], None, "to the language arrows"),
        (["Up"], SPANISH[today.month - 1], "language up"),
        (["Down"], MONTHS[today.month - 1], "language down"),
        (["Tab"], None, "to the time button"),
        (["Return"], "Kestra Time Set dialog", "time dialog opened"),
        (["Escape"], "Time not changed", "time dialog cancelled"),
        (["Tab"], r"Detail (push )?button", "to Detail"),
        (["Return"], r"Cyls=\d+ Heads=\d+ sec/trk=\d+ total sectors=\d+ Serial No is -?\d+",
         "Detail"),
        (["Return"], None, "Detail closed"),
        (["F1"], r"Kestra v1\.1 Help.*", "help opened"),
    ]
    failures = []
    log.utterances()
    for keys, expected, command in steps:
        for name in keys:
            key(name)
            time.sleep(0.3)
        heard = []
        deadline = time.time() + 10
        pattern = spoken_as(expected) if expected else None
        while time.time() < deadline:
            time.sleep(0.3)
            heard += log.utterances()
            if pattern is None or any(pattern.fullmatch(text) for text in heard):
                break
        # What else comes of the same key.
        time.sleep(0.7)
        heard += log.utterances()
        print(f"{command:32} {' '.join(keys):18} heard: {heard}")
        if pattern is not None:
            times = sum(1 for text in heard if pattern.fullmatch(text))
            # Orca names a window that opens, then the control with the focus. The help window is
            # its text, one object with one name, and Orca 48 now and then says it for each.
            most = 2 if command == "help opened" else 1
            if not 1 <= times <= most:
                failures.append(f"{command}: /{expected}/ heard {times} times in {heard}")

    # The help, line by line with the arrow keys, then whole with Orca's say-all (the keypad's
    # plus key).
    lines = []
    for _ in range(2):
        key("Down")
        time.sleep(1)
        lines += log.utterances()
    print(f"{'help, Down twice':32} {'Down Down':18} heard: {lines}")
    if not any(re.search(r"desktop companion|glance at|play with", text) for text in lines):
        failures.append(f"the help's first lines are not read with Down: {lines}")
    key("KP_Add")
    said = []
    deadline = time.time() + 60
    while time.time() < deadline and not any("Back to the contents" in text for text in said):
        time.sleep(0.5)
        said += log.utterances()
    print(f"{'help, say all':32} {'KP_Add':18} heard {len(said)} utterances, the last: "
          f"{said[-3:]}")
    for heading in ("The calendar panel", "EZ Craps Game: the rules", "Keys",
                    "Back to the contents"):
        if not any(text.startswith(heading) for text in said):
            failures.append(f"say all did not read {heading!r}")
    key("Escape")
    time.sleep(1)

    print()
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("PASS: Orca says each command's outcome once, names each control as itself and reads "
          "the help by lines and whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
