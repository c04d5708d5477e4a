#!/usr/bin/env python3
"""Writes the program's map file from its own symbols and line tables.

usage: write_map.py <executable> <source root> <output map>

Offsets count from the first byte of the image (the linker's __executable_start), all in
segment 0001; each source module under the root gets its address ranges as segment lines,
its public symbols and its line numbers, in the layout the crash window reads.
"""
import os
import subprocess
import sys
from collections import defaultdict


def run(*args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, errors="replace").stdout


def image_start(exe):
    for line in run("nm", "--defined-only", exe).splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] == "__executable_start":
            return int(parts[0], 16)
    return 0


def text_section(exe):
    for line in run("readelf", "-S", "-W", exe).splitlines():
        parts = line.replace("[ ", "[").split()
        if len(parts) > 5 and parts[1] == ".text":
            return int(parts[3], 16), int(parts[5], 16)
    return 0, 0


def code_symbols(exe, base, text_addr, text_size):
    out = []
    for line in run("nm", "-C", "--defined-only", exe).splitlines():
        if len(line) < 20 or line[17] not in "TtWw":
            continue
        try:
            addr = int(line[:16], 16)
        except ValueError:
            continue
        if text_addr <= addr < text_addr + text_size:
            out.append((addr - base, line[19:].strip()))
    return out


def line_tables(exe, root, base):
    """Per module: address ranges and (line, offset) pairs of its own source file."""
    ranges = defaultdict(list)
    lines = defaultdict(list)
    cu = None
    current = None
    seq_start = None
    last = None
    for raw in run("readelf", "--debug-dump=decodedline", "-W", exe).splitlines():
        if raw.startswith("CU: ") and raw.endswith(":"):
            cu = raw[4:-1]
            current = cu
            seq_start = None
            continue
        if raw.endswith(":") and not raw.startswith(" ") and "0x" not in raw:
            current = raw[:-1]
            continue
        parts = raw.split()
        if len(parts) < 3 or not parts[2].startswith("0x") or cu is None:
            continue
        addr = int(parts[2], 16) - base
        if seq_start is None:
            seq_start = addr
        if parts[1] == "-":
            ranges[cu].append((seq_start, addr))
            seq_start = None
            continue
        if current == cu and parts[1].isdigit() and parts[1] != "0":
            pair = (int(parts[1]), addr)
            if pair != last:
                lines[cu].append(pair)
                last = pair
    modules = {}
    for cu in ranges:
        path = cu
        if not os.path.isabs(path):
            # a compiler cache may record names relative to the build folder ("../src/...")
            while path.startswith("../"):
                path = path[3:]
            path = os.path.join(root, path)
        rel = os.path.relpath(path, root)
        if rel.startswith("..") or not rel.endswith(".cpp"):
            continue
        modules[rel[:-4]] = (ranges[cu], lines[cu])
    return modules


def main():
    exe, root, out = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3]
    base = image_start(exe)
    text_addr, text_size = text_section(exe)
    symbols = code_symbols(exe, base, text_addr, text_size)
    modules = line_tables(exe, root, base)

    w = []
    w.append("")
    w.append(" Start         Length     Name                   Class")
    w.append(" 0001:%08X %08XH .text                  CODE" % (text_addr - base, text_size))
    w.append("")
    w.append("")
    w.append("Detailed map of segments")
    w.append("")
    segments = []
    for m, (rs, _) in modules.items():
        for start, end in rs:
            if end > start:
                segments.append((start, end - start, m))
    for start, length, m in sorted(segments):
        w.append(" 0001:%08X %08X C=CODE     S=.text    G=(none)   M=%s ACBP=A9" % (start, length, m))
    w.append("")
    w.append("")
    w.append("  Address         Publics by Name")
    w.append("")
    for off, name in sorted(symbols, key=lambda s: (s[1], s[0])):
        w.append(" 0001:%08X       %s" % (off, name))
    w.append("")
    w.append("  Address         Publics by Value")
    w.append("")
    for off, name in sorted(symbols):
        w.append(" 0001:%08X       %s" % (off, name))
    w.append("")
    for m in sorted(modules):
        pairs = modules[m][1]
        if not pairs:
            continue
        w.append("")
        w.append("Line numbers for %s(%s.cpp) segment .text" % (m, m))
        w.append("")
        for i in range(0, len(pairs), 4):
            w.append("".join("%6d 0001:%08X" % p for p in pairs[i:i + 4]))
        w.append("")
    tmp = out + ".tmp"
    with open(tmp, "w", newline="\r\n", encoding="utf-8", errors="replace") as f:
        f.write("\n".join(w) + "\n")
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
