#!/usr/bin/env python3
"""Builds a reproducible folder tree for timing duplicate finders.

About 300,000 files in 3,000 folders: mostly small files (many of them sharing sizes without sharing
content), medium and a few large ones, with duplicate sets of two to thirty copies, pairs that agree in
their first and last 64 KiB but differ in the middle, and the things a finder must not report as
duplicates: empty files, files of nothing but holes, hard links, symbolic links and files inside an
application bundle.
"""
import argparse
import math
import os
import random

PACKAGE = "Viewer.app"


def log_uniform(rng, low, high):
    return int(math.exp(rng.uniform(math.log(low), math.log(high))))


def copies(rng):
    roll = rng.random()
    if roll < 0.62:
        return 1
    if roll < 0.87:
        return 2
    if roll < 0.94:
        return 3
    if roll < 0.985:
        return rng.randint(4, 6)
    return rng.randint(7, 30)


def content_size(rng):
    roll = rng.random()
    if roll < 0.9396:
        return log_uniform(rng, 1, 16 * 1024)
    if roll < 0.9996:
        return log_uniform(rng, 16 * 1024, 256 * 1024)
    return log_uniform(rng, 1024 * 1024, 16 * 1024 * 1024)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root")
    parser.add_argument("--files", type=int, default=300_000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    folders = [os.path.join(args.root, f"d{top:02}", f"s{sub:03}") for top in range(30) for sub in range(100)]
    for folder in folders:
        os.makedirs(folder, exist_ok=True)
    written = []
    serial = 0

    def place(data):
        nonlocal serial
        serial += 1
        path = os.path.join(rng.choice(folders), f"f{serial:07}.dat")
        with open(path, "wb") as out:
            out.write(data)
        written.append(path)
        return path

    while len(written) < args.files:
        size = content_size(rng)
        data = rng.randbytes(size)
        for _ in range(copies(rng)):
            place(data)
        # Now and then a same-size twin that shares the head and tail windows but not the middle.
        if size > 3 * 65536 and rng.random() < 0.2:
            middle = size // 2
            place(data[:middle] + bytes([data[middle] ^ 0xFF]) + data[middle + 1:])

    for index in range(500):
        with open(os.path.join(rng.choice(folders), f"empty{index:04}.dat"), "wb"):
            pass
    for index in range(20):
        with open(os.path.join(rng.choice(folders), f"sparse{index:02}.dat"), "wb") as out:
            out.truncate(1_000_000)
    for index, target in enumerate(rng.sample(written, 400)):
        os.link(target, os.path.join(rng.choice(folders), f"hardlink{index:04}.dat"))
    for index, target in enumerate(rng.sample(written, 400)):
        os.symlink(target, os.path.join(rng.choice(folders), f"symlink{index:04}.dat"))
    package = os.path.join(args.root, PACKAGE, "Contents", "Resources")
    os.makedirs(package, exist_ok=True)
    for index, source in enumerate(rng.sample(written, 300)):
        with open(source, "rb") as original, open(os.path.join(package, f"res{index:04}.dat"), "wb") as out:
            out.write(original.read())


if __name__ == "__main__":
    main()
