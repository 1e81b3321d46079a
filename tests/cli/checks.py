"""What every test script here says when it fails: a line CTest's FAIL_REGULAR_EXPRESSION sees."""

import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def expect(condition, message):
    if not condition:
        fail(message)
