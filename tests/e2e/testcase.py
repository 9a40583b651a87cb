"""Runs one case of a test script, named on the command line, and turns its end into the exit
status CTest reads. Standard library only."""

import os
import sys

from x11session import Unavailable

# The exit status of a case the machine cannot run (the tests' SKIP_RETURN_CODE).
SKIPPED = 77


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(cases):
    """Runs the case named by the first argument, the function case_NAME in cases (a script's
    globals), with the two paths that follow made absolute. Returns 0 when it passes, 1 when it
    fails, SKIPPED when it raises Unavailable, and 2 after printing the script's usage when the
    arguments are wrong."""
    if len(sys.argv) != 4:
        print(cases["__doc__"], file=sys.stderr)
        return 2
    case, first, second = sys.argv[1:]
    test = cases.get("case_" + case)
    if test is None:
        print("no such case: " + case, file=sys.stderr)
        return 2
    try:
        test(os.path.abspath(first), os.path.abspath(second))
    except Unavailable as e:
        print("skipped: " + str(e))
        return SKIPPED
    except AssertionError as e:
        print("FAILED: " + str(e), file=sys.stderr)
        return 1
    print("passed")
    return 0
