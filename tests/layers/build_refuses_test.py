#!/usr/bin/env python3
"""A scratch copy of the source tree is configured once; then each deliberate
breach of the layers is made in it in turn, and building the lowest library must
fail naming the breach, while the untouched copy builds.

Usage: build_refuses_test.py <source root> <scratch folder> <cmake>
"""

import pathlib
import shutil
import subprocess
import sys

# name, file, text appended to it, what the failed build must say
BREACHES = [
    ("an engine includes the window", "dat/CollectionReport.cpp", '\n#include "window/Form.h"\n',
     '#include "window/Form.h" runs back up'),
    ("an engine links the window through a variable", "dat/CMakeLists.txt",
     "\nset(handlers zarvo_window)\ntarget_link_libraries(zarvo_dat PRIVATE ${handlers})\n",
     "names zarvo_window, the library of window/"),
    ("a global link_libraries()", "scanner/CMakeLists.txt", "\nlink_libraries(zarvo_launcher)\n",
     "link_libraries() gives every target"),
    ("the window includes Qt", "window/Shutdown.cpp", "\n#include <QWidget>\n", "#include <QWidget> in the window layer"),
    ("an engine includes a lower-case Qt header", "scanner/FindFiles.cpp", "\n#include <qstring.h>\n",
     "#include <qstring.h> in the engine layer"),
    ("an engine links Qt", "scanner/CMakeLists.txt", "\ntarget_link_libraries(zarvo_scanner PRIVATE Qt6::Core)\n",
     "names Qt6::Core"),
    ("an engine includes the window by a relative path", "scanner/FindFiles.cpp", '\n#include "../window/Form.h"\n',
     '#include "../window/Form.h" runs back up'),
]


def build(cmake, build_dir):
    return subprocess.run([cmake, "--build", str(build_dir), "--target", "zarvo_text"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def main():
    source, scratch, cmake = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    if scratch.exists():
        shutil.rmtree(scratch)
    tree = scratch / "src"
    shutil.copytree(source, tree, ignore=shutil.ignore_patterns(".git", "build*"))
    build_dir = scratch / "build"
    subprocess.run([cmake, "-S", str(tree), "-B", str(build_dir), "-DZARVO_BENCHMARKS=OFF"], check=True,
                   stdout=subprocess.DEVNULL)
    failures = []
    clean = build(cmake, build_dir)
    if clean.returncode != 0:
        failures.append("the untouched copy does not build:\n" + clean.stdout)
    for name, relative, addition, expected in BREACHES:
        path = tree / relative
        original = path.read_text()
        path.write_text(original + addition)
        try:
            result = build(cmake, build_dir)
        finally:
            path.write_text(original)
        if result.returncode == 0:
            failures.append(f"{name}: the build passed")
        elif expected not in result.stdout:
            failures.append(f"{name}: the build failed without saying '{expected}':\n{result.stdout}")
    shutil.rmtree(scratch)
    for failure in failures:
        print(failure)
    print(f"{len(BREACHES) - len(failures)} of {len(BREACHES)} breaches refused" if not failures else "FAILED")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
