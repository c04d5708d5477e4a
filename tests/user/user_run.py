"""Runs one user run by name: python3 user_run.py <run> (a module in runs/), or <run>.<row> for one
row of a run module that holds a table (its ROWS, a row name to a function of the Session).
python3 user_run.py --rows <run> prints the table's row names, one a line."""
import importlib
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "runs"))
import userlib  # noqa: E402

if len(sys.argv) == 3 and sys.argv[1] == "--rows":
    print("\n".join(importlib.import_module(sys.argv[2]).ROWS))
    sys.exit(0)
if len(sys.argv) != 2:
    sys.exit("usage: user_run.py <run>[.<row>] | --rows <run>")
name = sys.argv[1]
module_name, _, row = name.partition(".")
module = importlib.import_module(module_name)
run = module.ROWS[row] if row else module.run
# A run may ask for another screen size than the default (SCREEN = "1366x768x24").
sys.exit(userlib.main(run, name.replace(".", "-"), getattr(module, "SCREEN", None)))
