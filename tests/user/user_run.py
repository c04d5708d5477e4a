"""Runs one user run by name: python3 user_run.py <name> (a module in runs/)."""
import importlib
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "runs"))
import userlib  # noqa: E402

if len(sys.argv) != 2:
    sys.exit("usage: user_run.py <run>")
name = sys.argv[1]
module = importlib.import_module(name)
# A run may ask for another screen size than the default (SCREEN = "1366x768x24").
sys.exit(userlib.main(module.run, name, getattr(module, "SCREEN", None)))
