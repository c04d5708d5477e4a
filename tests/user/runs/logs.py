"""Log analyser: Extra, Special, "Raw-log site analyzer" on a generated access log in the combined
format, no filter; the report rawlog.htm, read with xmllint, counts every request, referrer, day
and user agent as a few lines of awk count them in the same log, and the report is handed to the
desktop's opener (a stand-in xdg-open that notes what it was given)."""
import os
import random

from userlib import RunFailed, file_settled, need, wait_for

PATHS = ["/", "/index.htm", "/pics/a.png", "/files/tool.zip", "/search?q=%D0%9F%41"]
REFERRERS = ["-", "http://example.invalid/links.htm", "http://forum.example.invalid/t?1"]
AGENTS = ["Mozilla/5.0 (X11; Linux)", "Wget/1.21", "curl/8.0"]
DAYS = ["10/Jul/2013", "11/Jul/2013", "13/Jul/2013"]

# The fields as the combined format puts them: the day inside the timestamp, the request line
# cut at " HTTP", the referrer and the agent between their quotes.
AWK = {
    "downs": r'{ split($2, r, " HTTP"); n[r[1]]++ }',
    "refs": r'{ n[$4]++ }',
    "days": r'{ d = substr($1, index($1, "[") + 1); n[substr(d, 1, index(d, ":") - 1)]++ }',
    "brows": r'{ n[$6]++ }',
}


def make_log(path, lines=300):
    rnd = random.Random(82)
    with open(path, "w") as f:
        for i in range(lines):
            day = DAYS[min(i * 3 // lines, 2)]
            f.write(f'192.0.2.{rnd.randrange(1, 250)} - - [{day}:{10 + i % 12}:{i % 60:02d}:00 +0000] '
                    f'"GET {rnd.choice(PATHS)} HTTP/1.1" 200 {rnd.randrange(100, 9999)} '
                    f'"{rnd.choice(REFERRERS)}" "{rnd.choice(AGENTS)}"\n')


def awk_counts(s, log, program):
    out = s.tool("awk", "-F", '"', program + ' END { for (k in n) print n[k] "\\t" k }', log)
    return {k: int(c) for c, k in (line.split("\t", 1) for line in out.splitlines())}


def report_counts(s, report, anchor):
    """The table after the anchor `anchor`: {entry: count}, as xmllint reads the rows."""
    rows = f"//a[@name='{anchor}']/following::table[1]//tr"
    count = int(float(s.tool("xmllint", "--html", "--xpath", f"count({rows})", report)))
    table = {}
    for k in range(1, count + 1):
        n = s.tool("xmllint", "--html", "--xpath", f"string(({rows})[{k}]/td[1])", report).strip()
        # The entry is the second cell's first text; a decoded form follows it after line breaks.
        entry = s.tool("xmllint", "--html", "--xpath", f"string(({rows})[{k}]/td[2]/text()[1])", report).rstrip("\n")
        table[entry] = int(n)
    return table


def run(s):
    need("awk", "xmllint")
    log = os.path.join(s.work, "access.log")
    make_log(log)
    path, opened = s.stand_in_opener()

    main = s.start_editor(PATH=path)
    s.main_menu(main, [11, 9, 0])             # Extra, Special, Raw-log site analyzer
    s.file_dialog("^<= raw-log$", log)
    s.answer("^Search filter$", "Return")     # no filter
    wait_for("the report handed to the desktop's opener", file_settled(opened), 30)
    report = os.path.join(s.home, "rawlog.htm")
    with open(opened) as f:
        if f.read().strip() != report:
            raise RunFailed(f"the opener was given '{open(opened).read().strip()}', not the report")

    for anchor, program in AWK.items():
        want = awk_counts(s, log, program)
        got = report_counts(s, report, anchor)
        if got != want:
            raise RunFailed(f"the report's table '{anchor}' counts {got}, awk {want}")
