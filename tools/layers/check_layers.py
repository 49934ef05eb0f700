#!/usr/bin/env python3
"""Checks that includes and links between the source folders follow the layers.

Every folder holding C++ sources is listed in FOLDERS with its layer and the
folders it may include. An include of a header in another folder that the table
does not allow fails the check, as does a folder missing from the table, a folder
that may include one of a higher layer, or allowed includes that run in a cycle.
Adding a folder is one line here.

Every folder is also a library of the build, zarvo_<folder> (zarvo_platform_linux
for platform/linux, zarvo_demo_data for tools/demo_data), and a folder's
CMakeLists.txt may name only the libraries of the folders it may include, however
it names them (a link, a variable, a dependency), so that the build cannot give a
folder what the table denies it. The folders of the plain layers name no library
of Qt either. `link_libraries`, which gives a library to every
target below it, is refused everywhere.

The build runs this check before it compiles anything (tools/layers/CMakeLists.txt),
so a wrong include or link fails the build itself.

Usage: check_layers.py <source root>
"""

import pathlib
import re
import sys

# Lower layers never include higher ones. The engines know nothing of the window;
# the window's handlers call the engines through values and small interfaces; the
# programs wire adapters to both.
LAYERS = ["engine", "adapter", "window", "program", "test"]

# folder: (layer, folders it may include besides itself). A folder not listed
# here takes the entry of its nearest listed parent.
FOLDERS = {
    # engines: plain C++, no Qt, no direct file calls
    "text": ("engine", ()),
    "platform": ("engine", ("text",)),  # the interfaces the engines and the window call
    "data": ("engine", ("text", "platform")),
    "scanner": ("engine", ("text", "data", "platform")),
    "launcher": ("engine", ("text", "data", "platform")),
    "dat": ("engine", ("text", "data", "platform", "scanner")),
    # adapters behind the interfaces
    "platform/linux": ("adapter", ("text", "platform")),
    "platform/qt": ("adapter", ("text", "platform", "platform/linux")),
    "platform/memory": ("adapter", ("text", "platform")),
    # the window as the handlers see it: plain C++ like the engines, no Qt
    "window": ("window", ("text", "data", "platform", "scanner", "launcher")),
    # programs
    "app": ("program", ("text", "data", "platform", "window", "platform/linux", "platform/qt")),
    "bridge": ("program", ("text", "data", "platform", "platform/linux", "platform/qt")),
    "importer": ("program", ("text", "data", "platform", "scanner", "dat", "platform/linux")),
    "tools/demo_data": ("program", ("text", "data", "platform", "scanner", "platform/linux")),
    "tools/test_emulator": ("program", ("data", "platform", "platform/linux")),
    "tools/layers": ("program", ()),
    "bench": ("test", ("text", "data", "platform", "scanner", "launcher", "dat", "window", "platform/linux",
                       "platform/memory", "tests")),
    "fuzz": ("test", ("text", "data", "dat", "scanner", "launcher", "platform", "platform/linux")),
    "tests": ("test", None),  # the tests may include everything
}

# The layers whose code uses no Qt and makes no direct file calls.
PLAIN_LAYERS = {"engine", "window"}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
SKIPPED = {".git", "docs", "scripts", ".ci"}
# Build folders, as .gitignore names them: build/, build-asan/, the benchmark's build-bench/ ...
BUILD_FOLDER_PREFIX = "build"
# A library the build makes, as any CMakeLists.txt names it.
LIBRARY_NAME = re.compile(r"\bzarvo_\w+")
# The libraries a CMakeLists.txt defines itself.
DEFINITION = re.compile(r"\badd_(?:library|executable)\(\s*([\w-]+)")
# A Qt library, however a CMakeLists.txt names it: the imported target (Qt6::Core),
# the variable of the older packages (Qt5Core_LIBRARIES) or the file (-lQt6Core).
QT_LIBRARY = re.compile(r"\bQt\d*::\w+|\bQt\d*\w*_LIBRARIES\b|(?:\b|(?<=-l))Qt\d+[A-Z]\w*")
GLOBAL_LINK = re.compile(r"(?<![\w])link_libraries\s*\(")
COMMENT = re.compile(r"#[^\n]*")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.MULTILINE)
# What the plain layers never include: Qt (<QString>, <QtCore/qstring.h>, <qt6/...>
# and the lower-case headers on their own, <qstring.h>; GCC's <quadmath.h> is the one
# system header of that shape), and the system's file calls (files go through
# platform::FileSystem).
PLAIN_FORBIDDEN = re.compile(r"^(Q|qt)|^q(?!uadmath\.h$)\w+\.h$"
                             r"|^(fcntl\.h|unistd\.h|dirent\.h|sys/stat\.h|fstream|cstdio|stdio\.h)$")


def folder_entry(folder):
    """The table key that governs `folder`, or None."""
    parts = folder.split("/")
    for length in range(len(parts), 0, -1):
        key = "/".join(parts[:length])
        if key in FOLDERS:
            return key
    return None


def table_problems():
    problems = []
    for folder, (layer, allowed) in FOLDERS.items():
        for target in allowed or ():
            if target not in FOLDERS:
                problems.append(f"table: {folder} may include {target}, which the table does not list")
            elif LAYERS.index(FOLDERS[target][0]) > LAYERS.index(layer):
                problems.append(f"table: {folder} ({layer}) may include {target} ({FOLDERS[target][0]}), "
                                "a higher layer")
    # A cycle among the allowed includes, found depth first.
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for target in FOLDERS[folder][1] or ():
            if target not in FOLDERS:
                continue
            if state.get(target) == "open":
                cycle = path[path.index(target):] + [target]
                problems.append("table: the folders include each other in a cycle: " + " -> ".join(cycle))
            elif target not in state:
                visit(target, path + [target])
        state[folder] = "done"

    for folder in FOLDERS:
        if folder not in state:
            visit(folder, [folder])
    return problems


def include_problems(root):
    problems = []
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        top = relative.parts[0]
        skipped = top in SKIPPED or top.startswith(BUILD_FOLDER_PREFIX)
        if path.suffix not in SOURCE_SUFFIXES or skipped or not path.is_file():
            continue
        folder = relative.parent.as_posix()
        source = folder_entry(folder)
        if source is None:
            problems.append(f"{relative}: the folder {folder}/ is not in the layer table of {__file__}; "
                            "add it with its layer and the folders it may include")
            continue
        layer, allowed = FOLDERS[source]
        text = path.read_text(encoding="utf-8", errors="replace")
        if layer in PLAIN_LAYERS:
            for included in SYSTEM_INCLUDE.findall(text):
                if PLAIN_FORBIDDEN.search(included):
                    problems.append(f"{relative}: #include <{included}> in the {layer} layer, which uses no Qt and no "
                                    "direct file calls")
        for included in INCLUDE.findall(text):
            # The compiler looks beside the including file first, then in the include
            # folders, of which the root is the one that reaches the tree.
            found = next((candidate.resolve() for candidate in (path.parent / included, root / included)
                          if candidate.is_file()), None)
            if found is None or not found.is_relative_to(root):
                continue  # not a file of this tree
            target = folder_entry(found.relative_to(root).parent.as_posix())
            if target is None or target == source or allowed is None:
                continue
            if target not in allowed:
                target_layer = FOLDERS[target][0]
                why = ("runs back up from the " + layer + " layer to the " + target_layer + " layer"
                       if LAYERS.index(target_layer) > LAYERS.index(layer)
                       else "is not among the folders " + source + "/ may include")
                problems.append(f'{relative}: #include "{included}" {why} (allowed: {", ".join(allowed) or "none"})')
    return problems


def library_of(folder):
    """The name of the library the build makes of `folder`."""
    if folder == "tests":
        return "zarvo_test_support"
    if folder.startswith("tools/"):
        return "zarvo_" + folder.split("/")[-1]
    return "zarvo_" + folder.replace("/", "_")


def link_problems(root):
    problems = []
    folders = {library_of(folder): folder for folder in FOLDERS}
    for path in sorted(root.rglob("CMakeLists.txt")):
        relative = path.relative_to(root)
        top = relative.parts[0]
        if top in SKIPPED or top.startswith(BUILD_FOLDER_PREFIX):
            continue
        text = COMMENT.sub("", path.read_text(encoding="utf-8", errors="replace"))
        if GLOBAL_LINK.search(text):
            problems.append(f"{relative}: link_libraries() gives every target below it a library, past the layer "
                            "table; link each target with target_link_libraries()")
        if len(relative.parts) == 1:
            continue
        source = folder_entry(relative.parent.as_posix())
        if source is None or FOLDERS[source][1] is None:
            continue
        layer = FOLDERS[source][0]
        if layer in PLAIN_LAYERS:
            for library in sorted(set(QT_LIBRARY.findall(text))):
                problems.append(f"{relative}: names {library}, a library of Qt, in the {layer} layer, which uses "
                                "no Qt")
        allowed = set(FOLDERS[source][1]) | {source}
        own = set(DEFINITION.findall(text))
        for library in sorted(set(LIBRARY_NAME.findall(text)) - own):
            target = folders.get(library)
            if target is None:
                continue  # a program's or a test's target
            if target not in allowed:
                problems.append(f"{relative}: names {library}, the library of {target}/, which is not among "
                                f"the folders {source}/ may use (allowed: {', '.join(sorted(allowed - {source}))})")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = table_problems() + include_problems(root) + link_problems(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layer problem(s)")
        return 1
    print("includes and links follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
