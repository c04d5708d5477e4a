"""scripts/deps for a user who is not root and has no sudo: it installs nothing and prints the line
that runs the script itself as root, for the editor's list and the tests' alike, and that line,
run by a shell as a user pastes it, starts exactly that script with that argument, also from a
checkout whose path holds spaces, quotes and a dollar sign.

The script runs from a copy of scripts/ with a PATH of stand-ins: `id` says a user, there is no
sudo, dpkg knows no installed package and apt-get fails the test if it is called at all. The
printed line then runs under sh with a stand-in `su`, which runs its command under sh, and the
copy's deps replaced by a recorder of how it was started."""
import os
import shutil
import subprocess
import sys
import tempfile

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
TOOLS = ("bash", "sh", "dirname", "awk", "sed", "cat")


def stand_in(folder, name, body):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)


def check(work, checkout_name, args, expected_args):
    checkout = os.path.join(work, checkout_name)
    scripts = os.path.join(checkout, "scripts")
    os.makedirs(scripts)
    for name in ("deps", "root_command.sh"):
        shutil.copy2(os.path.join(SCRIPTS, name), scripts)
    bin_dir = os.path.join(work, "bin")
    calls = os.path.join(work, "calls")
    if not os.path.isdir(bin_dir):
        os.makedirs(bin_dir)
        for tool in TOOLS:
            found = shutil.which(tool)
            if not found:
                sys.exit(f"{tool} is missing")
            os.symlink(found, os.path.join(bin_dir, tool))
        stand_in(bin_dir, "id", '[ "$1" = -u ] && echo 1000 || echo "uid=1000(user)"')
        stand_in(bin_dir, "dpkg-query", "exit 0")
        stand_in(bin_dir, "apt-cache", "exit 100")
        stand_in(bin_dir, "apt-get", f'echo "apt-get $*" >> "{calls}"; exit 1')
        stand_in(bin_dir, "su", f'[ "$1" = -c ] && [ $# -eq 2 ] || {{ echo "su $*" >> "{calls}"; exit 1; }}\nexec sh -c "$2"')
    env = {"PATH": bin_dir, "LC_ALL": "C.UTF-8"}
    run = subprocess.run([os.path.join(scripts, "deps"), *args], env=env, capture_output=True, text=True, timeout=60)
    if run.returncode != 1:
        sys.exit(f"scripts/deps {args} ended with {run.returncode}, not 1: {run.stderr}")
    if os.path.exists(calls):
        sys.exit(f"scripts/deps {args} without root called: {open(calls).read()}")
    lines = run.stderr.splitlines()
    shown = [line.strip() for line in lines if line.strip().startswith("su ")]
    if len(shown) != 1 or "apt-get" in run.stderr:
        sys.exit(f"scripts/deps {args} printed no one line running itself as root:\n{run.stderr}")

    # The pasted line runs the script, here a recorder of its own path and arguments.
    recorded = os.path.join(work, "recorded")
    stand_in(scripts, "deps", f'printf "%s\\n" "$0" "$@" > "{recorded}"')
    pasted = subprocess.run(["sh", "-c", shown[0]], env=env, capture_output=True, text=True, timeout=60)
    if pasted.returncode != 0 or not os.path.exists(recorded):
        sys.exit(f"the line {shown[0]!r} did not run the script: {pasted.stderr}"
                 f"{open(calls).read() if os.path.exists(calls) else ''}")
    with open(recorded) as f:
        started = f.read().split("\n")[:-1]
    want = [os.path.realpath(os.path.join(scripts, "deps")), *expected_args]
    if started != want:
        sys.exit(f"the line {shown[0]!r} started {started}, not {want}")
    os.remove(recorded)
    print(f"{args}: {shown[0]}")


def main():
    work = tempfile.mkdtemp(prefix="deps-root-line-")
    try:
        check(work, "plain", ["--tests"], ["--tests"])
        check(work, "plain-editor", [], [])
        check(work, "it's a \"checkout\" $HOME `x`", ["--tests"], ["--tests"])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
