#!/usr/bin/env python3
"""The shared startup referee (startup.py), run as it is, with one more
column: Private_Dirty, the memory only this process pays for (its heap, its
written pages), beside RSS, which also counts the clean pages of libraries
and fonts that every other program maps too.

  bench/startup/referee.py [startup.py's options] --cmd LABEL 'COMMAND' ...

Private_Dirty is read from /proc/PID/smaps_rollup at the moment the referee
reads RSS and PSS (--settle seconds after the window is mapped), and shows
in the tables as "PrivDirty MiB", with its ratio to the first command.
BENCH_DIR names the referee folder (default ../shared/bench).
"""
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(os.path.dirname(here))
referee = os.environ.get("BENCH_DIR", os.path.join(os.path.dirname(repo), "shared", "bench"))


def private_dirty_kb(pid):
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                key, _, value = line.partition(":")
                if key == "Private_Dirty":
                    return int(value.split()[0])
    except OSError:
        pass
    return None


def retry_session_start(S):
    """The referee's session started again when its X server fails to come
    up, as it now and then does on a busy machine ("Cannot write display
    number"); nothing about the runs changes."""
    class Session(S.Session):
        def __init__(self, *args, **kwargs):
            for attempt in range(5):
                try:
                    super().__init__(*args, **kwargs)
                    return
                except (OSError, SystemExit) as e:
                    if attempt == 4:
                        raise
                    print("referee session did not start (%s): again" % e, file=sys.stderr)
                    try:
                        self.close()
                    except Exception:
                        pass
                    time.sleep(1)
    S.Session = Session


def main():
    sys.path.insert(0, referee)
    import startup as S

    retry_session_start(S)

    read_mem = S.read_mem

    def read_mem_with_private_dirty(pid):
        out = read_mem(pid)
        if out is not None:
            out["private_dirty_kb"] = private_dirty_kb(pid)
        return out

    S.read_mem = read_mem_with_private_dirty
    at = [key for key, _, _ in S.METRICS].index("rss_kb") + 1
    S.METRICS.insert(at, ("private_dirty_kb", "PrivDirty MiB", 1 / 1024))
    sys.argv[0] = os.path.join(referee, "startup.py")
    S.main()


if __name__ == "__main__":
    main()
