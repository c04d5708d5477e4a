#!/usr/bin/env python3
"""Checks every #include under src/ against the table of what each folder may include.

usage: check_layering.py <source root>

Prints each include that the table does not allow, with the rule it breaks, and exits 1 if
there is one. The rules, first match wins:

- src/platform/base, the Qt-free base of the platform (library mv_base): itself, the standard
  library and system C headers; no Qt, nothing of src/platform outside it.
- src/platform: nothing of ours outside src/platform; any system or Qt header.
- src/core: nothing but the standard library.
- the pure code (library mv_pure: `*_kernel.h`, `*_kernel.cpp` anywhere, src/imaging/effects, the
  codecs in src/formats/codecs, and the files cmake/morlinta.cmake names in
  MORLINTA_PURE_SOURCES): src/core, src/platform/base, other pure headers, the standard library;
  codecs also the C libraries they wrap. A pure header is the header of a pure .cpp, or a header
  without a .cpp of its own that includes only what pure code may. Pure code keeps its folder's
  row below as well.
- src/main.cpp, the process entry: anything of ours.
- every other folder: src/platform, src/core and the folders its row in LAYERS names, the
  standard library and system headers, no Qt: Qt stays in src/platform. The rows follow one
  order of folders, low to high, and a row names only folders below its own, so no two folders
  can ever include each other round a loop.

A quoted include must name a file under src/ by its path from src/, so that the table sees
what is really included.

Each folder's library links the same row (morlinta_subsystem(<folder> BELOW ...) in its
CMakeLists.txt), checked here too, so that the linker holds the order as well: a build check links
every object of each library over its row alone (cmake/morlinta.cmake, morlinta_link_check).
"""
import os
import re
import sys

# One order of folders, low to high: each row names the folders above platform and core that
# the folder may include, all of them lower in the order, and why it stands where it does.
LAYERS = {
    "ui": ((), "the shared dialogs, the list menu and the texts of both languages: every window uses them"),
    "canvas": (("ui",), "the picture (planes, palette, selection, undo, the Unit1 state) and the main "
                        "window's class, which every tool works on"),
    "text": (("ui", "canvas"), "fonts and the text tool, which place text on the picture"),
    "formats": (("ui", "canvas", "text"), "the file routines, codecs and frame tools over the picture; "
                                          "MLF fonts come from text"),
    "imaging": (("ui", "canvas", "text", "formats"), "the picture operations and the palette window, "
                                                     "which read and write files"),
    "music": (("ui", "canvas"), "the music generator; it tells the sound editor through its hooks"),
    "sound": (("ui", "canvas", "formats", "music"), "the sound editor over the wave codecs, with the "
                                                    "generator's MIDI output"),
    "soundsrc": (("ui", "canvas", "music", "sound"), "note input, source paths, banks and speech: the "
                                                     "sound editor's sources"),
    "tools": (("ui", "canvas", "sound"), "the small tools (scripted painting, Rondu, 3D, tiles)"),
    "net": (("ui", "canvas"), "the browser, chat, downloads and the log analyser"),
    "shell": (("ui", "canvas", "text", "formats", "imaging", "music", "sound", "soundsrc", "tools", "net"),
              "the main window's frame (its making, main menu, layouts) and its launchers and services: "
              "the menu binds the commands of every tool folder"),
    "app": (("ui", "canvas", "text", "formats", "imaging", "music", "sound", "soundsrc", "tools", "net",
             "shell"), "the program's start, the windows made and wired, the re-captioning of every "
                       "window, the about and update commands"),
}
ORDER = ["platform", "core"] + list(LAYERS)

# C libraries a codec wraps: the reason the codec exists.
CODEC_LIBRARIES = {"png.h", "jpeglib.h", "jerror.h", "zlib.h", "gsm.h"}

# Qt outside src/platform, with the reason it is still there. A file listed here that no longer
# includes Qt is not an error: the entry is simply spent.
QT_EXCEPTIONS = {}

STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def is_qt(name):
    return name.startswith("Q") or name.startswith("qt") or name.split("/")[0].startswith("Qt")


def scan(src):
    """{path from src/: [(line number, '<' or '"', name)]} for every source file."""
    files = {}
    for root, _, names in os.walk(src):
        for n in sorted(names):
            if not n.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, n)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            incs = []
            with open(path, encoding="utf-8", errors="replace") as f:
                for no, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        incs.append((no, m.group(1), m.group(2)))
            files[rel] = incs
    return files


def is_kernel(rel):
    stem = os.path.splitext(os.path.basename(rel))[0]
    # src/imaging/effects holds nothing but effect kernels (its README says so).
    return stem.endswith("_kernel") or rel.startswith("imaging/effects/")


def listed_pure_sources(root):
    """The .cpp files cmake/morlinta.cmake names one by one in MORLINTA_PURE_SOURCES."""
    path = os.path.join(root, "cmake", "morlinta.cmake")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"list\(APPEND MORLINTA_PURE_SOURCES(.*?)\)", text, re.S)
    return set(re.findall(r"\$\{_src\}/([\w/]+\.cpp)", m.group(1))) if m else set()


def pure_sets(files, listed):
    """(pure files, pure headers): the files of the pure library and the headers they may include."""
    def pure_source(rel):
        return (is_kernel(rel) or rel.startswith("formats/codecs/") or rel in listed) \
            and not rel.startswith(("core/", "platform/"))
    pure = {rel for rel in files if rel.endswith(".cpp") and pure_source(rel)}
    headers = {rel for rel in files if rel.endswith(".h") and
               (pure_source(rel) or os.path.splitext(rel)[0] + ".cpp" in pure)}
    # A header of no .cpp of its own (shared types, templates) is pure when it includes only what
    # pure code may; such headers are added until none is left to add.
    loose = [rel for rel in files if rel.endswith(".h") and rel not in headers
             and os.path.splitext(rel)[0] + ".cpp" not in files]
    while True:
        added = [rel for rel in loose if rel not in headers and all(
            (kind == "<" and not is_qt(name)) or
            (kind == '"' and (name.startswith(("core/", "platform/base/")) or name in headers))
            for _, kind, name in files[rel])]
        if not added:
            break
        headers.update(added)
    pure |= {h for h in headers if pure_source(h) or os.path.splitext(h)[0] + ".cpp" in pure}
    return pure, headers


def check(files, listed=frozenset()):
    pure, pure_headers = pure_sets(files, listed)
    errors = []
    for rel, incs in sorted(files.items()):
        top = rel.split("/")[0] if "/" in rel else ""
        codec = rel.startswith("formats/codecs/")
        for no, kind, name in incs:
            where = f"src/{rel}:{no}: #include {kind}{name}{'>' if kind == '<' else kind}"
            if kind == '"':
                if name not in files:
                    errors.append(f"{where}: not a file under src/ named from src/")
                    continue
                folder = name.split("/")[0]
            if rel.startswith("platform/base/"):
                if kind == "<" and is_qt(name):
                    errors.append(f"{where}: src/platform/base includes no Qt")
                elif kind == '"' and not name.startswith("platform/base/"):
                    errors.append(f"{where}: src/platform/base includes only itself")
            elif top == "platform":
                if kind == '"' and folder != "platform":
                    errors.append(f"{where}: src/platform includes nothing of ours")
            elif top == "core":
                if kind == "<" and name not in STANDARD:
                    errors.append(f"{where}: src/core includes only the standard library")
                elif kind == '"' and folder != "core":
                    errors.append(f"{where}: src/core includes only the standard library and itself")
            elif rel in pure:
                what = "a codec" if codec else "a kernel" if is_kernel(rel) else "pure code"
                if kind == "<":
                    if name not in STANDARD and not (codec and name in CODEC_LIBRARIES):
                        errors.append(f"{where}: {what} includes only the standard library"
                                      + (" and the C library it wraps" if codec else ""))
                elif not (folder == "core" or name.startswith("platform/base/") or name in pure_headers):
                    reason = "src/platform outside its base" if folder == "platform" else f"src/{folder}"
                    errors.append(f"{where}: {what} includes only src/core, src/platform/base "
                                  f"and other pure headers, not {reason}")
                elif top in LAYERS and folder not in ("platform", "core", top) and folder not in LAYERS[top][0]:
                    errors.append(f"{where}: src/{top} may include src/{folder} only if its row says so "
                                  f"(and src/{folder} lies below it), pure code too")
            else:
                if top and top not in LAYERS:
                    errors.append(f"src/{rel}: folder src/{top} has no row in the layering table")
                    break
                if kind == "<" and is_qt(name) and rel not in QT_EXCEPTIONS:
                    errors.append(f"{where}: Qt stays in src/platform")
                elif kind == '"' and top and folder not in ("platform", "core", top) and folder not in LAYERS[top][0]:
                    errors.append(f"{where}: src/{top} may include src/{folder} only if its row says so "
                                  f"(and src/{folder} lies below it)")
    return errors


def check_order():
    """Each row may name only folders below its own: the rows are one order."""
    errors = []
    for folder, (allowed, _) in LAYERS.items():
        for lower in allowed:
            if lower not in ORDER or ORDER.index(lower) >= ORDER.index(folder):
                errors.append(f"layering table: src/{folder} names src/{lower}, which is not below it")
    return errors


def check_link_rows(root):
    """Each folder's library links the folders of its row, in order: its CMakeLists.txt names them
    after BELOW in morlinta_subsystem(), the same as the table."""
    errors = []
    for folder, (allowed, _) in LAYERS.items():
        path = os.path.join(root, "src", folder, "CMakeLists.txt")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError:
            errors.append(f"src/{folder}/CMakeLists.txt: missing")
            continue
        m = re.search(r"morlinta_subsystem\(\s*(\w+)((?:\s+[^)]*)?)\)", text)
        if not m or m.group(1) != folder:
            errors.append(f"src/{folder}/CMakeLists.txt: no morlinta_subsystem({folder} ...)")
            continue
        words = m.group(2).split()
        linked = tuple(words[1:]) if words[:1] == ["BELOW"] else tuple(words)
        if linked != tuple(allowed):
            errors.append(f"src/{folder}/CMakeLists.txt: links {' '.join(linked) or 'no folder'}, "
                          f"its row says {' '.join(allowed) or 'no folder'}")
    return errors


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    src = os.path.join(sys.argv[1], "src")
    files = scan(src)
    if not files:
        print(f"no sources under {src}")
        return 1
    errors = check_order() + check_link_rows(sys.argv[1]) + check(files, listed_pure_sources(sys.argv[1]))
    for e in errors:
        print(e)
    n = sum(len(v) for v in files.values())
    print(f"{len(files)} files, {n} includes, {len(errors)} not allowed")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
