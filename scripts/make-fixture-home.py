#!/usr/bin/env python3
"""Builds a small home folder for driving the real window: caches under the XDG cache folder,
developer caches, downloads with installers, old large files, duplicate sets, a name that is not UTF-8, a hard link and an unreadable
folder, among a few thousand ordinary files. Seeded, so every run builds the same tree.

Usage: make-fixture-home.py HOME [FILES]   (FILES: the ordinary files, default 3000)
The XDG folders are the defaults below HOME (.cache, .config, .local/share, .local/state), and
.config/user-dirs.dirs names HOME/Downloads. Prints what a walkthrough checks as KEY=VALUE lines.
"""

import os
import random
import sys
import time

DAY = 24 * 60 * 60


def write(path, size, rng=None, mtime=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        if rng is None:
            out.write(b"\0" * size)
        else:
            out.write(rng.randbytes(size))
    if mtime is not None:
        os.utime(path, (mtime, mtime))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    home = os.path.abspath(sys.argv[1])
    ordinary = int(sys.argv[2]) if len(sys.argv) == 3 else 3000
    rng = random.Random(25)
    now = time.time()
    facts = {}

    # Ordinary files: a project tree of small sources, spread over nested folders.
    for index in range(ordinary):
        depth = index % 5
        folder = os.path.join(home, "Projects", "app", *[f"module{(index >> shift) % 7}" for shift in range(depth)])
        write(os.path.join(folder, f"source{index}.txt"), 200 + index % 1800, rng)

    # Caches: what the cleanup screens offer first.
    cache = os.path.join(home, ".cache")
    for index in range(120):
        write(os.path.join(cache, "thumbnails", "large", f"thumb{index}.png"), 20_000 + index * 100, rng)
    write(os.path.join(cache, "pip", "wheels", "numpy.whl"), 3_000_000, rng)
    write(os.path.join(cache, "fontconfig", "cache-1"), 150_000, rng)
    write(os.path.join(home, ".local", "state", "editor", "log", "session.log"), 90_000, rng)
    facts["CACHE"] = cache

    # The developer places of Smart Scan: build tools' dependency caches, debuggers' downloaded
    # symbols and an Android emulator.
    write(os.path.join(home, ".gradle", "caches", "modules-2", "files-2.1", "guava.jar"), 1_200_000, rng)
    write(os.path.join(home, ".m2", "repository", "org", "junit", "junit.jar"), 800_000, rng)
    write(os.path.join(cache, "debuginfod_client", "4f2a9c", "debuginfo"), 600_000, rng)
    write(os.path.join(home, ".android", "avd", "Pixel_7.avd", "userdata-qemu.img"), 1_500_000, rng)
    write(os.path.join(home, ".android", "avd", "Pixel_7.ini"), 200, rng)

    # Downloads, with an installer image and the packages of Linux.
    downloads = os.path.join(home, "Downloads")
    write(os.path.join(downloads, "debian-live.iso"), 6_000_000, rng)
    write(os.path.join(downloads, "editor_2.1_amd64.deb"), 900_000, rng)
    write(os.path.join(downloads, "editor-2.1.x86_64.rpm"), 700_000, rng)
    write(os.path.join(downloads, "Editor-2.1.AppImage"), 1_100_000, rng)
    write(os.path.join(downloads, "manual.pdf"), 400_000, rng)
    os.makedirs(os.path.join(home, ".config"), exist_ok=True)
    with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as dirs:
        dirs.write('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
    facts["DOWNLOADS"] = downloads

    # Old large files: untouched for two years; the largest file of the home folder is one of them.
    largest = os.path.join(home, "Videos", "old-recording.mkv")
    write(largest, 12_000_000, rng, mtime=now - 2 * 365 * DAY)
    write(os.path.join(home, "Videos", "holiday-2019.mp4"), 8_000_000, rng, mtime=now - 3 * 365 * DAY)
    facts["LARGEST"] = largest

    # Old large files that belong to installed applications and games: kept as they are.
    for kept in (os.path.join(".local", "share", "Steam", "steamapps", "common", "Puzzle Game", "level1.pak"),
                 os.path.join(".local", "share", "flatpak", "app", "org.example.Editor", "x86_64", "stable",
                              "active", "files", "lib", "libeditor.so"),
                 os.path.join(".var", "app", "org.example.Editor", "data", "library.db")):
        write(os.path.join(home, kept), 3_000_000, rng, mtime=now - 2 * 365 * DAY)

    # Duplicate sets: the same bytes under different names and folders.
    for group in range(3):
        content = rng.randbytes(250_000 + group * 50_000)
        for copy in range(group + 2):
            path = os.path.join(home, "Pictures", f"set{group}", f"copy{copy}", f"photo{group}.jpg")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(content)

    # A name that is not UTF-8 (Latin-1 "café.txt"), a hard link and an unreadable folder.
    documents = os.path.join(home, "Documents")
    os.makedirs(documents, exist_ok=True)
    with open(os.path.join(os.fsencode(documents), b"caf\xe9.txt"), "wb") as out:
        out.write(b"bytes, not UTF-8\n")
    write(os.path.join(documents, "report.pdf"), 700_000, rng)
    os.link(os.path.join(documents, "report.pdf"), os.path.join(documents, "report-link.pdf"))
    private = os.path.join(home, "private")
    write(os.path.join(private, "secret.txt"), 1_000, rng)
    os.chmod(private, 0)

    for key, value in facts.items():
        print(f"{key}={value}")


if __name__ == "__main__":
    main()
