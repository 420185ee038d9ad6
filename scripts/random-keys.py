#!/usr/bin/env python3
"""Writes random key sequences for the batch driver, one file per sequence.

    random-keys.py DIR COUNT [SEED] [--program PROGRAM]...

The key names are those the programs list (--list-commands) for the batch
driver, every program's, so that both programs of a comparison know each
one; of a program too old to list them, the listed names its batch driver
takes. EXTRA_KEYS
(blank-separated) adds key names that both programs know, now and then.

The sequences lean towards what makes the calculator work hard: long
numbers that overflow, division by zero, percent and root, both mode keys,
recalls of tape lines, and pasted texts both accepted and refused.
"""
import argparse
import os
import random
import subprocess
import sys
PASTES = [
    "12", "12.5", "+7", "0.05", "1:02:03", "1:02:03.5", "2:03.45", "59:59.99",
    "99999:59:59.99", "100000:00:00", "1:60:00", "12345678901234", "123456789012345",
    ".5", "5.", "-3", "1e5", "abc", "", "1::2", "00:00:00.00", "3600", "0", "9.99",
]


def listed_commands(program):
    """[(name, operation, meaning, argument)] of the commands the batch
    driver takes, or None for a program that cannot list them."""
    try:
        run = subprocess.run([program, "--list-commands"], capture_output=True, text=True, timeout=30)
    except OSError as e:
        sys.exit("random-keys: cannot run %s: %s" % (program, e))
    if run.returncode != 0:
        return None
    rows = [line.split("\t") for line in run.stdout.splitlines() if line]
    return [(r[0], r[2], r[3], r[4]) for r in rows if len(r) == 6 and r[5] == "batch"]


def takes(program, command):
    """Whether the batch driver of a program too old to list its commands
    takes the command's word (with an argument where it has one)."""
    name, _, _, argument = command
    word = name + {"line": "0", "text": "1"}.get(argument, "")
    run = subprocess.run([program, "--batch"], input=word + "\n", capture_output=True, text=True, timeout=30)
    return run.returncode == 0


def command_names(programs):
    listed = {p: listed_commands(p) for p in programs}
    lists = [c for c in listed.values() if c is not None]
    if not lists:
        sys.exit("random-keys: none of the programs lists its commands (--list-commands)")
    common = set(lists[0]).intersection(*lists[1:])
    for program, commands in listed.items():
        if commands is None:
            common = {c for c in common if takes(program, c)}
    return [c for c in lists[0] if c in common]  # in the table's order


class Names:
    """The names the sequences are made of, by what the commands do."""

    def __init__(self, commands):
        def named(operation, meaning=None):
            found = [n for n, op, means, _ in commands if op == operation and meaning in (None, means)]
            if not found:
                sys.exit("random-keys: the programs list no %s %s" % (operation, meaning or ""))
            return found

        plain = [c for c in commands if c[3] == "none"]
        self.digits = sorted(named("digit"), key=lambda n: [c[2] for c in commands if c[0] == n])
        self.zero = named("digit", "0")[0]
        self.operators = named("operator")
        self.point = named("point")[0]
        self.equals = named("equals")[0]
        self.divide = named("operator", "÷")[0]
        self.multiply = named("operator", "×")[0]
        self.mode_keys = named("seconds-mode") + named("auto-unit")
        self.others = [n for n, op, _, _ in plain if op not in ("digit", "operator")]
        self.recall = next(n for n, _, _, argument in commands if argument == "line")
        self.paste = next(n for n, _, _, argument in commands if argument == "text")


def number(rng, names):
    length = rng.choice([1, 1, 2, 3, 4, 6, 9, 12, 15, 18])
    keys = [rng.choice(names.digits) for _ in range(length)]
    if rng.random() < 0.3:
        keys.insert(rng.randrange(len(keys) + 1), names.point)
    return keys


EXTRA = os.environ.get("EXTRA_KEYS", "").split()


def sequence(rng, names):
    keys = []
    target = rng.choice([5, 10, 20, 40, 80, 160])
    while len(keys) < target:
        r = rng.random()
        if r < 0.30:
            keys += number(rng, names)
        elif r < 0.50:
            keys.append(rng.choice(names.operators))
        elif r < 0.58:
            keys.append(names.equals)
        elif r < 0.62:
            keys += [names.divide, names.zero, names.equals]
        elif r < 0.66:
            keys += [names.multiply] + number(rng, names) + [names.equals]
        elif r < 0.82:
            keys.append(rng.choice(names.others))
        elif r < 0.87:
            keys.append(rng.choice(names.mode_keys))
        elif r < 0.93:
            keys.append(names.recall + "%d" % rng.choice([0, 1, 2, 3, 5, 10, 20, 40, 41, 99]))
        elif EXTRA and r < 0.96:
            keys.append(rng.choice(EXTRA))
        else:
            keys.append(names.paste + rng.choice(PASTES))
    return keys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("count", type=int)
    ap.add_argument("seed", type=int, nargs="?", default=1)
    ap.add_argument("--program", action="append", required=True)
    opts = ap.parse_args()
    out_dir, count, rng = opts.dir, opts.count, random.Random(opts.seed)
    names = Names(command_names(opts.program))
    os.makedirs(out_dir, exist_ok=True)
    for i in range(count):
        keys = sequence(rng, names)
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
