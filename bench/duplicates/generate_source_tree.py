#!/usr/bin/env python3
"""Builds a reproducible tree shaped like several checkouts of one source repository.

One generated repository of about 79,000 files (nested folders of source, headers, scripts, documents,
build files and a few binary assets; mostly small text files, many of equal size with different content,
a few per cent identical files such as licences and generated stubs) is written --copies times (four by
default) side by side under ROOT, so nearly every file is one of a set of four or more. Everything is
generated from the seed; nothing is copied from anywhere.
"""
import argparse
import math
import os
import random

WORDS = ("static const int return if else for while struct class namespace template typename void auto "
         "std::vector std::string size_t uint64_t nullptr true false include define ifdef endif self def "
         "import from lambda yield async await fn let mut impl pub use match enum trait interface public "
         "private protected package func var type switch case break continue default try catch throw "
         "buffer length index count result value error status config options path name file folder node "
         "parent child entry item list map set queue stack tree graph cache table record field").split()
KINDS = [  # extension, weight, median size in bytes
    (".c", 14, 6000), (".h", 14, 2500), (".cpp", 8, 9000), (".py", 10, 4000), (".js", 8, 5000),
    (".ts", 5, 3500), (".rs", 5, 7000), (".go", 4, 6000), (".md", 6, 2000), (".txt", 3, 1200),
    (".json", 5, 1500), (".yaml", 3, 800), (".sh", 2, 1500), ("", 2, 900), (".png", 2, 12000),
    (".svg", 3, 3000), (".S", 1, 8000), (".dts", 3, 4000), (".rst", 2, 5000),
]
SHARED_NAMES = ["LICENSE", "COPYING", "Makefile", "Kconfig", "__init__.py", ".gitignore", "README.md"]


def text_pool(rng, size):
    """Source-looking lines to cut files from."""
    lines, total = [], 0
    while total < size:
        indent = "    " * rng.randint(0, 4)
        line = indent + " ".join(rng.choices(WORDS, k=rng.randint(1, 12))) + rng.choice(["", ";", " {", "}", ":"])
        lines.append(line)
        total += len(line) + 1
    return ("\n".join(lines) + "\n").encode()


def folder_tree(rng, count):
    """Folder paths relative to the repository root, nested like a source tree (depth up to 10)."""
    folders = [""]
    while len(folders) < count:
        parent = rng.choice(folders[-400:] if rng.random() < 0.7 else folders)
        if parent.count("/") >= 9:
            continue
        name = rng.choice(WORDS).replace("::", "_").lower() + (str(rng.randint(0, 99)) if rng.random() < 0.5 else "")
        folders.append(os.path.join(parent, name))
    return sorted(set(folders))


def write_checkout(root, files, seed):
    rng = random.Random(seed)
    pool = text_pool(rng, 8 * 1024 * 1024)
    folders = folder_tree(rng, max(1, files // 16))
    weights = [kind[1] for kind in KINDS]
    shared = {name: pool[i * 7919:i * 7919 + rng.randint(200, 30000)] for i, name in enumerate(SHARED_NAMES)}
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    written = 0
    recent = []
    while written < files:
        folder = rng.choice(folders)
        roll = rng.random()
        if roll < 0.03:
            name = rng.choice(SHARED_NAMES)
            data = shared[name]
        elif roll < 0.05 and recent:
            name = f"gen{written:06}.h"
            data = rng.choice(recent)  # a generated stub identical to another file
        else:
            extension, _, median = rng.choices(KINDS, weights)[0]
            name = f"{rng.choice(WORDS).replace('::', '_').lower()}_{written:06}{extension}"
            size = max(1, min(int(rng.lognormvariate(math.log(median), 1.1)), 2_000_000))
            if extension == ".png":
                data = rng.randbytes(size)
            else:
                start = rng.randrange(0, len(pool) - size) if size < len(pool) else 0
                header = f"/* {name} {written} */\n".encode()
                data = (header + pool[start:start + size])[:max(size, len(header))]
            recent = (recent + [data])[-50:]
        with open(os.path.join(root, folder, name), "wb") as out:
            out.write(data)
        written += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root")
    parser.add_argument("--files", type=int, default=78_750, help="files in one copy of the repository")
    parser.add_argument("--copies", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    for index in range(args.copies):
        # Each checkout is written whole before the next, as a clone would be, from the same seed.
        write_checkout(os.path.join(args.root, f"checkout{index + 1}"), args.files, args.seed)


if __name__ == "__main__":
    main()
