#!/usr/bin/env python3
"""Builds a reproducible folder tree for the scanner benchmark: about ENTRIES entries (default
300,000) in nested folders, with a seeded spread of file sizes, a few hard links and symbolic links.
Usage: make-tree.py DESTINATION [ENTRIES]"""
import os
import random
import sys


def main():
    destination = sys.argv[1]
    wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 300_000
    marker = os.path.join(destination, ".complete-%d" % wanted)
    if os.path.exists(marker):
        return
    os.makedirs(destination, exist_ok=True)
    rng = random.Random(20261221)
    extensions = ["txt", "jpg", "png", "mp4", "py", "js", "h", "zip", "json", "o", "", "pdf", "log"]
    payload = bytes(rng.getrandbits(8) for _ in range(65536))
    entries = 0
    folders = [destination]
    made_files = []
    while entries < wanted:
        parent = folders[rng.randrange(len(folders))] if len(folders) > 8 else destination
        depth = parent.count(os.sep) - destination.count(os.sep)
        if depth < 12 and rng.random() < 0.5:
            folder = os.path.join(parent, "dir%06d" % entries)
            os.mkdir(folder)
            folders.append(folder)
            entries += 1
            continue
        count = rng.randint(1, 20)
        for _ in range(count):
            extension = rng.choice(extensions)
            name = "file%06d%s" % (entries, "." + extension if extension else "")
            path = os.path.join(parent, name)
            roll = rng.random()
            if roll < 0.002:
                # A large sparse file: big logical size, few blocks.
                with open(path, "wb") as handle:
                    handle.truncate(rng.randint(10, 400) * 1024 * 1024)
            elif roll < 0.004 and made_files:
                os.link(made_files[rng.randrange(len(made_files))], path)
            elif roll < 0.006:
                os.symlink("../" + name, path)
            else:
                size = min(int(rng.lognormvariate(6.5, 1.6)), len(payload))
                with open(path, "wb") as handle:
                    handle.write(payload[:size])
                made_files.append(path)
            entries += 1
            if entries >= wanted:
                break
    open(marker, "w").close()


if __name__ == "__main__":
    main()
