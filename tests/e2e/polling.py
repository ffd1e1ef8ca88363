"""Waiting in the end-to-end checks: the program answers a moment after each event."""

import time


def wait_for(what, seconds):
    """Asks what() every 0.2 s until it gives something true, which is returned, or None once
    the seconds have passed."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    return None
