"""Both languages, English: see captions.py."""
from captions import check


def run(s):
    check(s, english=True)
