"""Both languages, Russian: see captions.py."""
from captions import check


def run(s):
    check(s, english=False)
