#!/usr/bin/env python3
"""Builds a reproducible tree shaped like checked-out source code: deep, many small folders, small
files (sparse, so the tree takes almost no disk), a few larger generated or binary files.

Usage: make-source-tree.py FOLDER [FILES]   (default 300,000 files in about 20,000 folders)
The tree is rebuilt only when FOLDER lacks the marker of the same size.
"""
import os
import random
import shutil
import sys

EXTENSIONS = [".c", ".h", ".cpp", ".hpp", ".py", ".rs", ".go", ".js", ".ts", ".java", ".json", ".md",
              ".txt", ".yml", ".xml", ".html", ".css", ".sh", ".cmake", ".proto"]
STEMS = ["main", "util", "config", "parser", "test", "index", "types", "helpers", "client", "server",
         "model", "view", "controller", "io", "buffer", "errors", "options", "format", "codec", "api"]
FOLDER_NAMES = ["src", "include", "lib", "tests", "test", "docs", "internal", "core", "utils", "impl",
                "detail", "platform", "common", "examples", "tools", "scripts", "vendor", "third_party",
                "generated", "fixtures", "data", "assets", "modules", "pkg", "cmd", "api", "v1", "v2"]


def build(root, files, rng):
    folders_wanted = max(1, files // 15)
    folders = [(root, 0)]
    made = 1
    # Breadth-then-depth growth: each new folder goes under a random existing one, preferring deep
    # ones, so chains of 8 to 14 levels form like src/module/internal/detail/... do.
    while made < folders_wanted:
        parent, depth = folders[min(len(folders) - 1, int(len(folders) * rng.random() ** 0.5))]
        if depth >= 14:
            parent, depth = folders[rng.randrange(len(folders))]
        name = f"{rng.choice(FOLDER_NAMES)}_{made}"
        path = os.path.join(parent, name)
        os.mkdir(path)
        folders.append((path, depth + 1))
        made += 1
    placed = 0
    while placed < files:
        folder, _ = folders[rng.randrange(len(folders))]
        for _ in range(min(files - placed, rng.randint(1, 30))):
            name = f"{rng.choice(STEMS)}_{placed}{rng.choice(EXTENSIONS)}"
            # Mostly a few kilobytes; one in a thousand a large generated or binary file.
            size = int(rng.lognormvariate(8.0, 1.2)) if rng.random() > 0.001 else rng.randint(1, 50) << 20
            fd = os.open(os.path.join(folder, name), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
            os.ftruncate(fd, size)
            os.close(fd)
            placed += 1
    return made


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 300_000
    marker = os.path.join(root, ".source-tree-" + str(files))
    if os.path.exists(marker):
        return
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    folders = build(root, files, random.Random(12))
    open(marker, "w").close()
    print(f"{root}: {files} files in {folders} folders", file=sys.stderr)


if __name__ == "__main__":
    main()
