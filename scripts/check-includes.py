#!/usr/bin/env python3
"""Compiles each changed source on its own, the way a build without unity
batches and without the precompiled header does, so that a file which only
compiled because a neighbour in its batch (or the precompiled header)
included a header for it is caught. Only the syntax is checked.

    scripts/check-includes.py BUILD_DIR [JOBS]

The changed files are those that differ from the point the branch left
main (uncommitted and new files included), or, on main itself, those the
last commit changed against its first parent; QUILLOR_INCLUDE_BASE names
another commit to compare with. A changed .cpp is compiled with its
target's flags; a changed header alone, with the flags of a source that
includes it (or, when none does, of one beside it). Sources the build does not compile (benchmarks off, say) are passed
over and named.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

SOURCE_DIRS = ("src/", "tests/", "fuzz/", "bench/")


def git(*args):
    return subprocess.run(["git", *args], capture_output=True, text=True, check=False)


def changed_files():
    if git("rev-parse", "--git-dir").returncode != 0:
        print("check-includes: not a git checkout, nothing to compare with")
        return []
    base = os.environ.get("QUILLOR_INCLUDE_BASE", "")
    if not base:
        head = git("rev-parse", "HEAD").stdout.strip()
        fork = git("merge-base", "HEAD", "main").stdout.strip()
        if fork and fork != head:
            base = fork
        elif git("rev-parse", "--verify", "-q", "HEAD^1").returncode == 0:
            base = "HEAD^1"
        else:
            base = "HEAD"
    names = git("diff", "--name-only", "--diff-filter=d", base).stdout.split()
    names += git("ls-files", "--others", "--exclude-standard").stdout.split()
    print(f"check-includes: sources changed since {base}")
    return sorted({n for n in names if n.startswith(SOURCE_DIRS) and n.endswith((".cpp", ".h")) and os.path.isfile(n)})


def commands_by_source(build_dir, root):
    """Each compiled source's command, unity batches opened up."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        file = entry["file"]
        sources = [file]
        if re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", file):
            with open(file, encoding="utf-8") as unity:
                sources = re.findall(r'^#include "([^"]+)"', unity.read(), re.M)
        for source in sources:
            path = os.path.relpath(os.path.realpath(source), root)
            commands.setdefault(path, (entry["directory"], entry.get("arguments") or shlex.split(entry["command"]), file))
    return commands


def including_source(header, commands, root):
    """The command of a compiled source that includes the header, or None."""
    wanted = re.compile(r'^\s*#\s*include\s*"([^"]*/)?' + re.escape(os.path.basename(header)) + '"', re.M)
    for source in sorted(commands):
        if not source.endswith(".cpp") or source.startswith(".."):
            continue
        try:
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                if wanted.search(f.read()):
                    return commands[source]
        except OSError:
            continue
    return None


def is_pch(path):
    return os.path.basename(path).startswith("cmake_pch")


def alone(arguments, batch, source):
    """The command for source by itself: no precompiled header, no object.
    The precompiled header is passed as "-include cmake_pch.hxx" (g++) or as
    "-Xclang -include-pch -Xclang <pch> -Xclang -include -Xclang <hxx>"
    (clang); other files a source is given first (-include) stay."""
    result = []
    i = 0
    while i < len(arguments):
        arg = arguments[i]
        following = arguments[i + 1] if i + 1 < len(arguments) else ""
        if arg == "-Xclang" and following in ("-include-pch", "-include") and i + 3 < len(arguments) \
                and arguments[i + 2] == "-Xclang" and is_pch(arguments[i + 3]):
            i += 4
            continue
        if arg == "-include" and is_pch(following):
            i += 2
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if arg in ("-c", "-MD", "-MMD", "-Winvalid-pch", batch) or arg.startswith("-fsanitize"):
            i += 1
            continue
        result.append(arg)
        i += 1
    return result + ["-fsyntax-only", source]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build_dir = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    root = os.getcwd()
    files = changed_files()
    commands = commands_by_source(build_dir, root)
    by_folder = {}
    for source, command in commands.items():
        if source.endswith(".cpp"):
            by_folder.setdefault(os.path.dirname(source), command)

    temporary = tempfile.mkdtemp(prefix="check-includes-")
    work = []
    passed_over = []
    for name in files:
        if name.endswith(".cpp"):
            found = commands.get(name)
            source = os.path.join(root, name)
        else:
            # The flags of a source that includes the header, else of one
            # beside it.
            found = including_source(name, commands, root)
            folder = os.path.dirname(name)
            while not found and folder and folder not in by_folder:
                folder = os.path.dirname(folder)
            found = found or by_folder.get(folder)
            # The header as the first line of a source of its own.
            source = os.path.join(temporary, name.replace("/", "_") + ".cpp")
            with open(source, "w", encoding="utf-8") as f:
                f.write(f'#include "{os.path.join(root, name)}"\n')
        if found is None:
            passed_over.append(name)
            continue
        directory, arguments, batch = found
        work.append((name, directory, alone(arguments, batch, source)))

    def compile_one(item):
        name, directory, command = item
        run = subprocess.run(command, cwd=directory, capture_output=True, text=True, check=False)
        return name, run.returncode, run.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for name, code, errors in pool.map(compile_one, work):
            if code != 0:
                failed.append(name)
                print(f"check-includes: {name} does not compile on its own:\n{errors}", file=sys.stderr)
    for name in passed_over:
        print(f"check-includes: {name} is not compiled by this build, passed over")
    print(f"check-includes: {len(work) - len(failed)} of {len(work)} changed sources compile on their own")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
