#!/usr/bin/python3
"""The clock's edges in the running Kestra, read through the accessibility bus and driven with
xdotool and the window manager's close command:

- started on a system date beyond the years the calendar shows, Kestra shows the calendar's error
  box and goes on, the calendar on the nearest date it can show;
- closed while it waits for the time service, the time dialog stops the wait as Esc does, and
  the time button opens it again;
- the time service is asked for the time the user chose, not for a shift worked out before the
  administrator's password was typed.

Run by clock-session inside an X server with a window manager, a session bus and the
accessibility bus. Kestra never holds the right to set the clock: as root it runs without it.
Prints what it saw; exits non-zero when anything is wrong.
Usage: check-clock.py <program> <work-folder> [check...], the checks by their function names"""

import datetime
import os
import subprocess
import sys
import time

import dbus
import pyatspi

from polling import wait_for

PROGRAM, WORK, CHOSEN = sys.argv[1], sys.argv[2], sys.argv[3:]
SHOTS = os.environ.get("KESTRA_E2E_SHOTS")
CAP_SYS_TIME = 25
TIME_SERVICE = "org.freedesktop.timedate1"
TIME_SERVICE_PATH = "/org/freedesktop/timedate1"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("  FAIL:", message)
    return condition


def shot(name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, f"clock-{name}.png")],
                       check=False)


def descendants(node):
    pending = [node]
    while pending:
        current = pending.pop(0)
        if current is None:
            continue
        yield current
        pending.extend(current)


def texts(node):
    return [child.name for child in descendants(node) if child.name]


def press(node, *names):
    """Presses the button of the given name under node, as a screen reader's user does."""
    for child in descendants(node):
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name in names:
            child.queryAction().doAction(0)
            return True
    return False


class Kestra:
    """One run of the program, with its own standard error, without the right to set the
    machine's clock."""

    def __init__(self, name, environment=None, faked_time=None):
        command = [PROGRAM]
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **(environment or {}))
        if faked_time:
            command = ["faketime", "-f", faked_time] + command
            env["DONT_FAKE_MONOTONIC"] = "1"
        if os.geteuid() == 0:
            command = ["setpriv", "--bounding-set", "-sys_time"] + command
        self.name = name
        self.errors_path = os.path.join(WORK, name + ".errors")
        with open(self.errors_path, "w") as errors:
            self.process = subprocess.Popen(command, env=env, stderr=errors)
        self.pid = self.process.pid
        if faked_time:
            # faketime runs the program as its child.
            child = wait_for(lambda: subprocess.run(
                ["pgrep", "-P", str(self.process.pid)], capture_output=True,
                text=True).stdout.split(), 10)
            self.pid = int(child[0]) if child else self.process.pid

    def errors(self):
        with open(self.errors_path) as errors:
            return errors.read()

    def may_set_the_clock(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("CapEff:"):
                    return bool(int(line.split()[1], 16) >> CAP_SYS_TIME & 1)
        return True

    def app(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def showing(self, role, title):
        """The program's showing top-level window of the role and title, if there is one."""
        app = self.app()
        if app is None:
            return None
        for window in app:
            if (window is not None and window.getRole() == role and window.name == title
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                return window
        return None

    def main_window(self):
        return wait_for(lambda: self.showing(pyatspi.ROLE_FRAME, "Kestra"), 20)

    def x_window(self, title):
        """The program's mapped X window of the title, if there is one."""
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                str(self.pid), "--name", f"^{title}$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def click_time_button(self):
        window = self.x_window("Kestra")
        subprocess.run(["xdotool", "mousemove", "--window", window, "100", "20", "click", "1"],
                       check=True)

    def time_dialog(self):
        """The time dialog's window while it is mapped (its box has the same title)."""
        return self.x_window("Kestra Time Set")

    def keys_to_time_dialog(self, *keys):
        window = self.x_window("Kestra Time Set")
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False,
                       capture_output=True)
        # Keys go to the window with the focus, which the window manager gives a moment later.
        wait_for(lambda: subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                                        text=True).stdout.strip() == window, 5)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)

    def close(self):
        """Closes the main window as the window manager's close does; the exit code."""
        window = self.x_window("Kestra")
        if window:
            subprocess.run(["wmctrl", "-i", "-c", window], check=False)
        try:
            return self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait()


class TimeServiceStandIn:
    """python3-dbusmock's timedated on a private bus, whose SetTime answers as told and records
    its calls. It sets no clock."""

    def __init__(self):
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, text=True)
        self.address = self.bus.stdout.readline().strip()
        self.service = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--template", "timedated", "--parameters",
             '{"NTP": false}'], env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address),
            stdout=subprocess.DEVNULL)
        self.connection = dbus.bus.BusConnection(self.address)
        wait_for(lambda: self.connection.name_has_owner(TIME_SERVICE), 10)
        self.mock = dbus.Interface(self.connection.get_object(TIME_SERVICE, TIME_SERVICE_PATH),
                                   "org.freedesktop.DBus.Mock")

    def answer_set_time(self, code):
        self.mock.AddMethod(TIME_SERVICE, "SetTime", "xbb", "", code)

    def set_time_calls(self):
        return [tuple(arguments) for _, arguments in self.mock.GetMethodCalls("SetTime")]

    def stop(self):
        for process in (self.service, self.bus):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def start_beyond_the_calendar(name, faked_time, year, month):
    print(f"\nStarted on a system date {name} ({faked_time}):")
    kestra = Kestra("date-" + name.replace(" ", "-"), faked_time=faked_time)
    box = wait_for(lambda: kestra.showing(pyatspi.ROLE_ALERT, "Kestra v1.1"), 20)
    shot(f"date-{name.replace(' ', '-')}-box")
    if check(box is not None, f"{name}: no error box titled Kestra v1.1 "
                              f"(exit code {kestra.process.poll()}: {kestra.errors()[-300:]!r})"):
        print(f"  box: {texts(box)}")
        check("Invalid argument to date encode." in texts(box),
              f"{name}: the box reads {texts(box)}")
        press(box, "OK", "&OK")
        check(wait_for(lambda: kestra.showing(pyatspi.ROLE_ALERT, "Kestra v1.1") is None, 5),
              f"{name}: the box did not close")
    window = kestra.main_window() if kestra.process.poll() is None else None
    if check(window is not None, f"{name}: no window titled Kestra"):
        captions = [node.name for node in descendants(window)
                    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        shot(f"date-{name.replace(' ', '-')}-window")
        print(f"  the calendar's captions: month {month in captions}, year {year in captions}")
        check(month in captions and year in captions,
              f"{name}: the calendar does not show {month} {year}: {captions}")
    status = kestra.close()
    check(status == 0, f"{name}: exit code {status}: {kestra.errors()[-300:]!r}")


def time_dialog_of_new_kestra(name, standin):
    """Starts Kestra with the stand-in as the system's time service and opens the time dialog;
    None, the program closed, when that fails."""
    kestra = Kestra(name, {"DBUS_SYSTEM_BUS_ADDRESS": standin.address})
    if (check(kestra.main_window() is not None, "no window titled Kestra")
            and check(not kestra.may_set_the_clock(), "Kestra may set the machine's clock")):
        kestra.click_time_button()
        if check(wait_for(kestra.time_dialog, 10), "the time button opened no dialog"):
            return kestra
    kestra.close()
    return None


def close_while_waiting(standin):
    print("\nThe time dialog closed while the time service does not answer:")
    standin.answer_set_time("time.sleep(600)")
    kestra = time_dialog_of_new_kestra("unanswered", standin)
    if kestra is None:
        return
    kestra.keys_to_time_dialog("Return")
    time.sleep(1)
    shot("unanswered-waiting")
    check(kestra.time_dialog() is not None, "OK did not wait for the time service")
    subprocess.run(["wmctrl", "-i", "-c", kestra.x_window("Kestra Time Set")], check=False)
    box = wait_for(lambda: kestra.showing(pyatspi.ROLE_ALERT, "Kestra Time Set"), 10)
    shot("unanswered-closed")
    if check(box is not None, "closing the dialog did not stop the wait: no box within 10 s"):
        print(f"  box: {texts(box)}")
        check("The clock may or may not be changed." in texts(box), f"the box reads {texts(box)}")
        press(box, "OK", "&OK")
    check(wait_for(lambda: kestra.time_dialog() is None, 5), "the time dialog stayed open")
    kestra.click_time_button()
    again = wait_for(kestra.time_dialog, 5)
    shot("unanswered-again")
    if check(again is not None, "the time button no longer opens the dialog"):
        kestra.keys_to_time_dialog("Escape")
        check(wait_for(lambda: kestra.time_dialog() is None, 5), "Escape did not close it")
    status = kestra.close()
    check(status == 0, f"exit code {status}")
    check("Recursive call" not in kestra.errors(), f"standard error: {kestra.errors()!r}")


def time_asked_for(standin):
    print("\nThe time asked of the time service when the password takes three seconds:")
    # The administrator's password is typed in three seconds; then the service sets the clock.
    standin.answer_set_time("time.sleep(3)")
    kestra = time_dialog_of_new_kestra("password", standin)
    if kestra is None:
        return
    # From OK past Cancel into the hours, 9; the minutes, 5; Return presses OK.
    kestra.keys_to_time_dialog("Tab", "Tab", "9", "Tab", "5")
    shot("password-chosen")
    kestra.keys_to_time_dialog("Return")
    chosen = datetime.datetime.combine(datetime.datetime.now(datetime.timezone.utc).date(),
                                       datetime.time(9, 5), datetime.timezone.utc)
    check(wait_for(lambda: kestra.time_dialog() is None, 15), "the dialog did not close")
    calls = standin.set_time_calls()
    print(f"  SetTime calls (microseconds, relative, interactive): {calls}")
    expected = (int(chosen.timestamp()) * 1_000_000, False, True)
    check(calls == [expected], f"asked {calls}, not the chosen time {expected} ({chosen})")
    status = kestra.close()
    check(status == 0, f"exit code {status}")


def with_time_service(run):
    standin = TimeServiceStandIn()
    try:
        run(standin)
    finally:
        standin.stop()


def main():
    checks = {
        "start_beyond_the_calendar": lambda: (
            start_beyond_the_calendar("after year 9999", "+2913000d", "9999", "December"),
            start_beyond_the_calendar("before year 1", "-740000d", "1", "January")),
        "close_while_waiting": lambda: with_time_service(close_while_waiting),
        "time_asked_for": lambda: with_time_service(time_asked_for),
    }
    for name, run in checks.items():
        if not CHOSEN or name in CHOSEN:
            run()
    print()
    if failures:
        print(f"{len(failures)} problems")
        return 1
    print("PASS: the calendar's edges, the time dialog's close during the wait, the time asked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
