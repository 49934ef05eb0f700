"""What the benchmarks of the real window share: the test desktop of tests/e2e
and the programs of a normal build."""

import contextlib
import os
import shutil
import sys
import tempfile
from types import SimpleNamespace

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "e2e"))

from desktop import Desktop  # noqa: E402


def build_programs(build_dir):
    """The programs a ProgramFolder is made of, from the normal build in `build_dir`."""
    build = os.path.abspath(build_dir)
    return SimpleNamespace(program=os.path.join(build, "ZarVO", "zarvo"),
                           emulator=os.path.join(build, "tools", "test_emulator", "zarvo_test_emulator"),
                           demo_tool=os.path.join(build, "tools", "demo_data", "zarvo_make_demo_data"))


@contextlib.contextmanager
def private_desktop(name, artifacts=None):
    """An Xvfb desktop with a work folder of its own, both removed afterwards."""
    work_folder = tempfile.mkdtemp(prefix=f"zarvo-{name}-")
    desktop = Desktop(work_folder, artifacts or work_folder)
    try:
        yield desktop
    finally:
        desktop.close()
        shutil.rmtree(work_folder, ignore_errors=True)
