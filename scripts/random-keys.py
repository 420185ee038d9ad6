#!/usr/bin/env python3
"""Writes random key sequences for the batch driver, one file per sequence.

    random-keys.py DIR COUNT [SEED]

EXTRA_KEYS (blank-separated) adds key names that both programs know, now
and then, such as a newer program's COPY:seconds.

The sequences lean towards what makes the calculator work hard: long
numbers that overflow, division by zero, percent and root, both mode keys,
recalls of tape lines, and pasted texts both accepted and refused.
"""
import os
import random
import sys

DIGITS = [str(d) for d in range(10)]
OPERATORS = ["+", "-", "*", "/"]
OTHERS = ["=", ".", "H", "M", "S", "%", "R", "CE", "AC", "HMS", "UNIT", "CLIP"]
PASTES = [
    "12", "12.5", "+7", "0.05", "1:02:03", "1:02:03.5", "2:03.45", "59:59.99",
    "99999:59:59.99", "100000:00:00", "1:60:00", "12345678901234", "123456789012345",
    ".5", "5.", "-3", "1e5", "abc", "", "1::2", "00:00:00.00", "3600", "0", "9.99",
]


def number(rng):
    length = rng.choice([1, 1, 2, 3, 4, 6, 9, 12, 15, 18])
    keys = [rng.choice(DIGITS) for _ in range(length)]
    if rng.random() < 0.3:
        keys.insert(rng.randrange(len(keys) + 1), ".")
    return keys


EXTRA = os.environ.get("EXTRA_KEYS", "").split()


def sequence(rng):
    keys = []
    target = rng.choice([5, 10, 20, 40, 80, 160])
    while len(keys) < target:
        r = rng.random()
        if r < 0.30:
            keys += number(rng)
        elif r < 0.50:
            keys.append(rng.choice(OPERATORS))
        elif r < 0.58:
            keys.append("=")
        elif r < 0.62:
            keys += ["/", "0", "="]
        elif r < 0.66:
            keys += ["*"] + number(rng) + ["="]
        elif r < 0.82:
            keys.append(rng.choice(OTHERS))
        elif r < 0.87:
            keys.append(rng.choice(["HMS", "UNIT"]))
        elif r < 0.93:
            keys.append("RECALL:%d" % rng.choice([0, 1, 2, 3, 5, 10, 20, 40, 41, 99]))
        elif EXTRA and r < 0.96:
            keys.append(rng.choice(EXTRA))
        else:
            keys.append("PASTE:" + rng.choice(PASTES))
    return keys


def main():
    out_dir, count = sys.argv[1], int(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    os.makedirs(out_dir, exist_ok=True)
    for i in range(count):
        keys = sequence(rng)
        lines, line = [], []
        for k in keys:
            line.append(k)
            if rng.random() < 0.1:
                lines.append(" ".join(line))
                line = []
        lines.append(" ".join(line))
        with open(os.path.join(out_dir, "%05d.keys" % i), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
