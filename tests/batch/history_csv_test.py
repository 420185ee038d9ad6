#!/usr/bin/env python3
"""HISTORY:csv through the real program's batch mode, read back with
Python's csv module: a header row, one row per tape line that shows a
number or a typed point (separators and lines left empty left out, line 1
the oldest still on the tape), the operator, the value as the tape shows it
(a point typed alone in seconds form as 0), and the exact seconds, every
row ended by CR LF. Writing the rows again with the csv module gives the
same text.

    history_csv_test.py PATH/TO/zandrel32
"""
import csv
import io
import json
import subprocess
import sys
from decimal import Decimal

OPERATORS = {"＋": "+", "－": "-", "×": "×", "÷": "÷", "＝": "=", "％": "%", "√": "√", " ": ""}

# mode, keys: H:M:S sums and a negative result, seconds mode with percent,
# root and a tiny result, Unit entry, and more lines than the tape holds.
CASES = [
    ("0", "1 3 0 0 + 4 5 = 0 - 1 3 0 1 5 . 5 = 2 7 4 6 4 0 * 3 ="),
    ("1", "5 4 1 5 . 5 + 1 = 2 0 0 % 1 6 R 1 / 3 = . 0 0 0 0 1 * . 0 0 0 1 ="),
    ("2", "1 H 3 0 M + 4 5 S = 9 9 9 9 9 H 5 9 M 5 9 S + 1 S ="),
    ("0", " ".join(["1 +"] * 30) + " 5 = 1 HMS 2 + 3 = HMS"),
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def seconds_of(packed):
    """The exact seconds of a tape entry as the batch output packs it."""
    layout, sign, text = packed[0], packed[1], packed[2:]
    if layout == "S":
        value = Decimal(text.strip())
    else:
        fitted = text.rjust(12)[-12:]
        part = lambda a, b: Decimal(fitted[a:b].strip() or "0")
        value = part(0, 5) * 3600 + part(5, 7) * 60 + part(7, 12)
    return -value if sign == "-" else value


def run(mode, keys):
    out = subprocess.run([sys.argv[1], "--batch", "--hms", mode], input=keys + " HISTORY:csv\n",
                         capture_output=True, text=True, check=True).stdout
    last = json.loads(out.splitlines()[-1])
    check(last["key"] == "HISTORY:csv", "the last line is the HISTORY:csv line")
    check("clip" not in last, "HISTORY:csv carries no clip")
    return last


def main():
    for mode, keys in CASES:
        line = run(mode, keys)
        text = line["csv"]
        where = "mode %s, keys %s" % (mode, keys[:40])
        check(text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), where + ": rows end in CR LF")
        rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
        check(rows[0] == ["Line", "Operator", "Value", "Seconds"], where + ": header row %r" % rows[0])
        tape, data = line["tape"], line["tapedata"]
        wanted = [i for i, t in enumerate(tape) if "￣" not in t and any(c.isdigit() or c == "." for c in t)]
        check([int(r[0]) for r in rows[1:]] == [i + 1 for i in wanted], where + ": one row per line with a number")
        for row in rows[1:]:
            check(len(row) == 4, where + ": four fields in %r" % row)
            shown = tape[int(row[0]) - 1]
            check(row[1] == OPERATORS[shown[-1]], where + ": operator %r of %r" % (row[1], shown))
            value = ("-" if shown[0] == "-" else "") + shown[1:-1].strip()
            if value.lstrip("-") == ".":
                value = value[:-1] + "0"
            check(row[2] == value, where + ": value %r, the tape shows %r" % (row[2], shown))
            exact = seconds_of(data[int(row[0]) - 1])
            check(Decimal(row[3]) == exact, where + ": seconds %r, not %s" % (row[3], exact))
            check("E" not in row[3] and not ("." in row[3] and row[3].endswith("0")) and not row[3].endswith("."),
                  where + ": %r is written out without trailing zeros" % row[3])
        again = io.StringIO(newline="")
        csv.writer(again, lineterminator="\r\n").writerows(rows)
        check(again.getvalue() == text, where + ": the csv module writes the same text")
    # Lines that show no number are no rows; a point typed alone is the 0
    # it stands for. Each case: mode, keys, the rows after the header.
    for mode, keys, wanted in [
        # An H:M:S result beyond the largest duration leaves line 7 empty.
        ("2", "9 9 9 9 9 H 5 9 M 5 9 S + 1 S =",
         [["1", "+", "99999°59’59.00”", "359999999"], ["2", "=", "°  ’ 1.00”", "1"]]),
        # An overflow in seconds mode empties the result line.
        ("1", " ".join("9" * 14 + "*" + "9" * 14 + "="),
         [["1", "×", "9" * 14, "9" * 14], ["2", "=", "9" * 14, "9" * 14]]),
        # = with no second operand typed: line 5 is blank.
        ("1", "5 = 7 + =", [["1", "=", "0", "0"], ["2", "", "5", "5"], ["4", "+", "7", "7"], ["6", "", "7", "7"]]),
        ("1", ". + 5 =", [["1", "+", "0", "0"], ["2", "=", "5", "5"], ["3", "", "5", "5"]]),
        ("1", "- . + 5 =", [["1", "+", "-0", "0"], ["2", "=", "5", "5"], ["3", "", "5", "5"]]),
        ("0", "5 + . =", [["1", "+", "°  ’ 5.00”", "5"], ["2", "=", "°  ’ 0.  ”", "0"], ["3", "", "°  ’ 5.00”", "5"]]),
        # A point typed into the register an overflow emptied is kept as shown.
        ("1", "3 7 5 4 9 7 1 2 7 8 4 8 8 1 HMS . =", [["1", "=", "°  ’ 0.00”", "0"], ["2", "", "°  ’  .  ”", "0"]]),
    ]:
        line = run(mode, keys)
        rows = list(csv.reader(io.StringIO(line["csv"], newline=""), strict=True))
        check(rows[1:] == wanted, "mode %s, keys %s: rows %r, tape %r" % (mode, keys, rows[1:], line["tape"]))
    # An empty tape: the header only.
    check(run("0", "")["csv"] == "Line,Operator,Value,Seconds\r\n", "an empty tape is the header row")
    print("ok")


main()
