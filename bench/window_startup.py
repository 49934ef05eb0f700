#!/usr/bin/env python3
"""Times the real program's start to an answering window: from starting the
process to the summary line's red text, which the start-up sequence draws once
it has read the database and the collection and filled the 27 lists. Runs the
demo data and the benchmark corpus's owned/ folder (40,000 games, all owned) in
turns under an Xvfb server of its own, and prints the best of each and their ratio.

usage: window_startup.py --build-dir DIR --corpus DIR [--runs N]
"""

import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from window_desktop import build_programs, private_desktop  # noqa: E402
from desktop import Program, ProgramFolder, is_summary_red, wait_for  # noqa: E402


def time_to_answer(desktop, folder):
    """Seconds from the process's start to the summary line; the program is ended afterwards."""
    started = time.monotonic()
    program = Program(folder)

    def answered():
        windows = desktop.visible_windows("--pid", program.process.pid, "--name", Program.TITLE)
        if not windows:
            return False
        program.window = windows[0]
        return program.screenshot().count(is_summary_red, (0, 325, 640, 355)) > 30

    wait_for("the summary line", answered, timeout=60, interval=0.02)
    seconds = time.monotonic() - started
    program.stop()
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    with private_desktop("window-startup") as desktop:
        programs = build_programs(args.build_dir)
        demo = ProgramFolder(desktop, programs, folder_name="demo")
        owned = ProgramFolder(desktop, programs, folder_name="owned")
        for name in ("zarvo.dat", "zarvo.sav"):
            shutil.copy(os.path.join(args.corpus, "owned", name), owned.app_dir + name)
        times = {"demo": [], "owned": []}
        for _ in range(args.runs):
            times["demo"].append(time_to_answer(desktop, demo))
            times["owned"].append(time_to_answer(desktop, owned))
    best = {name: min(values) for name, values in times.items()}
    print(f"demo data:            best {best['demo']:.2f} s of {args.runs}")
    print(f"40,000 games owned:   best {best['owned']:.2f} s of {args.runs}")
    print(f"owned / demo:         {best['owned'] / best['demo']:.2f}  (target: at most 2)")

if __name__ == "__main__":
    main()
