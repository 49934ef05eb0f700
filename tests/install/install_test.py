#!/usr/bin/env python3
"""The per-user install, scripts/install.sh, run on an existing build in a private
home: the launcher starts from its menu entry and plays a demo game, an update
keeps the user's files, the uninstall removes exactly what the install added, and
a missing tool or an unusable folder is refused before anything changes.

usage: install_test.py <scenario> --build-dir DIR --artifacts DIR
Exit codes: 0 passed, 1 failed, 77 skipped (no X display can be had).
"""

import argparse
import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from types import SimpleNamespace

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

from desktop import (SESSION_VARIABLES, check, near, run_scenario, wait_for, wait_for_start_up)  # noqa: E402
from e2e_test import GREY, band_colours, demo_disk_colour, emulator_windows, press_start, select_row  # noqa: E402

INSTALL = os.path.join(REPO, "scripts", "install.sh")
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
UAE_TYPE = "application/x-zarvo-uae"


class Home:
    """A private home for one user, with the environment that the install and the
    programs run in. `xdg` puts the XDG folders apart from their defaults."""

    def __init__(self, root, base_env, xdg=False):
        self.root = root
        self.home = os.path.join(root, "home")
        os.makedirs(self.home)
        self.env = {k: v for k, v in base_env.items() if k not in SESSION_VARIABLES
                    and not k.startswith("XDG_") and k != "WINEPREFIX"}
        self.env["HOME"] = self.home
        self.data_home = os.path.join(self.home, ".local", "share")
        self.config_home = os.path.join(self.home, ".config")
        self.state_home = os.path.join(self.home, ".local", "state")
        if xdg:
            self.data_home = os.path.join(root, "xdg-data")
            self.config_home = os.path.join(root, "xdg-config")
            self.state_home = os.path.join(root, "xdg-state")
            self.env.update(XDG_DATA_HOME=self.data_home, XDG_CONFIG_HOME=self.config_home,
                            XDG_STATE_HOME=self.state_home, XDG_CACHE_HOME=os.path.join(root, "xdg-cache"))
        runtime = os.path.join(root, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.app_dir = os.path.join(self.data_home, "zarvo") + "/"
        self.bin_dir = os.path.join(self.home, ".local", "bin")
        self.entry = os.path.join(self.data_home, "applications", "zarvo.desktop")

    def install(self, *args, env=None, expect=0):
        result = subprocess.run([INSTALL, *args], env=env or self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=240)
        check(result.returncode == expect, f"install.sh {' '.join(args)} ended with {result.returncode}, not "
              f"{expect}:\n{result.stdout}{result.stderr}")
        return result.stdout + result.stderr

    def path(self, relative):
        return os.path.join(self.app_dir, relative)


def snapshot(root):
    """Every path below `root`: a folder, a link with its target, or a file's SHA-256."""
    tree = {}
    for folder, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            if os.path.islink(path):
                tree[relative] = "link " + os.readlink(path)
            elif os.path.isdir(path):
                tree[relative] = "dir"
            else:
                with open(path, "rb") as content:
                    tree[relative] = hashlib.sha256(content.read()).hexdigest()
    return tree


def describe_difference(expected, actual):
    lines = [f"missing: {p}" for p in sorted(set(expected) - set(actual))]
    lines += [f"added:   {p}" for p in sorted(set(actual) - set(expected))]
    lines += [f"changed: {p}" for p in sorted(set(expected) & set(actual)) if expected[p] != actual[p]]
    return "\n".join(lines[:40])


def read_file(path, mode="rb"):
    with open(path, mode) as content:
        return content.read()


def write_file(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as target:
        target.write(content)


def png_size(path):
    header = read_file(path)[:24]
    check(header[:8] == b"\x89PNG\r\n\x1a\n" and header[12:16] == b"IHDR", f"{path} is not a PNG")
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def desktop_entry(path):
    entry = {}
    for line in read_file(path, "r").splitlines():
        key, sep, value = line.partition("=")
        if sep:
            entry[key] = value
    return entry


# --- the launcher from its menu entry ---------------------------------------------

class MenuProgram:
    """The launcher that the desktop started from its menu entry, found by its window."""

    TITLE = "^ZarVO v0"

    def __init__(self, desktop, app_dir):
        self.desktop = desktop
        self.folder = SimpleNamespace(app_dir=app_dir)
        self.window = None

    def screenshot(self):
        return self.desktop.screenshot(self.window)

    def wait_for_main_window(self):
        self.window = wait_for("the launcher's window", lambda: (self.desktop.visible_windows("--name", self.TITLE)
                                                                  or [None])[0])
        pid = int(self.desktop.xdotool("getwindowpid", self.window).strip())
        self.desktop.stoppers.append(lambda: self.desktop.end_process(pid) if os.path.exists(f"/proc/{pid}") else None)
        # Started as the desktop starts it: the program, not a copy, from the installed folder.
        check(os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(self.folder.app_dir + "zarvo"),
              f"the window belongs to {os.path.realpath(f'/proc/{pid}/exe')}, not the installed program")
        wait_for_start_up(self.screenshot)
        return self.window


def launch_from_menu(desktop, home):
    """Starts the launcher as the desktop does from its menu: gtk-launch by the entry's
    name, or gio on the entry, or else the entry's Exec run directly."""
    if shutil.which("gtk-launch"):
        command = ["gtk-launch", "zarvo"]
    elif shutil.which("gio"):
        command = ["gio", "launch", home.entry]
    else:
        command = [word for word in shlex.split(desktop_entry(home.entry)["Exec"]) if not word.startswith("%")]
        desktop.start(command, env=home.env)
        return
    # The launcher inherits the output of the tool that starts it and outlives it.
    with open(os.path.join(desktop.work_folder, "launcher.log"), "wb") as log:
        result = subprocess.run(command, env=home.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, timeout=60)
    check(result.returncode == 0, f"{' '.join(command)} failed with {result.returncode}")


def test_menu_entry(desktop, args):
    """After the install, the menu entry and icon are valid and in place, the bridge
    is the default for ".uae" files, zarvo-dat is found on PATH, and the launcher
    starts from the entry with its demo collection pointing into the installed
    folder; a click on a demo game starts it in FS-UAE from there."""
    desktop.adopt_orphans()
    home = Home(desktop.work_folder, desktop.env, xdg=True)
    home.env["PATH"] = home.bin_dir + ":" + home.env.get("PATH", "/usr/bin:/bin")
    home.env["ZARVO_BRIDGE_TEST_WARP"] = "1"  # the emulator runs as fast as it can
    output = home.install("--build-dir", args.build_dir)
    check("not on your PATH" not in output, "the install says that ~/.local/bin is not on PATH, which it is:\n"
          + output)

    validation = subprocess.run(["desktop-file-validate", home.entry], capture_output=True, text=True)
    check(validation.returncode == 0 and not validation.stdout.strip(),
          f"desktop-file-validate rejects the entry:\n{validation.stdout}{validation.stderr}")
    entry = desktop_entry(home.entry)
    check(entry.get("Exec") == home.app_dir + "zarvo" and entry.get("TryExec") == entry.get("Exec"),
          f"the entry runs {entry.get('Exec')!r}, not the installed program")
    check(entry.get("Categories") == "Game;Emulator;" and entry.get("Icon") == "zarvo", f"the entry is {entry}")
    icons = os.path.join(home.data_home, "icons", "hicolor")
    for size in ICON_SIZES:
        png = os.path.join(icons, f"{size}x{size}", "apps", "zarvo.png")
        check(png_size(png) == (size, size), f"{png} has the size {png_size(png)}")
    check(b"<svg" in read_file(os.path.join(icons, "scalable", "apps", "zarvo.svg")), "the scalable icon is missing")

    uae = os.path.join(desktop.work_folder, "game.uae")
    write_file(uae, b"floppy0=x.adf\n")
    query = desktop.run(["xdg-mime", "query", "default", UAE_TYPE], env=home.env).stdout.decode().strip()
    check(query == "zarvo-uae-bridge.desktop", f"xdg-mime names {query!r} as the handler of .uae files")
    file_type = desktop.run(["xdg-mime", "query", "filetype", uae], env=home.env).stdout.decode().strip()
    check(file_type == UAE_TYPE, f"a .uae file is of the type {file_type!r}")
    dat_tool = shutil.which("zarvo-dat", path=home.env["PATH"])
    check(dat_tool and os.path.realpath(dat_tool) == os.path.realpath(home.app_dir + "zarvo-dat"),
          f"zarvo-dat on PATH is {dat_tool}")

    # The demo collection names the installed disks, not the build's.
    for line in read_file(home.path("zarvo.sav"), "r").splitlines():
        if "=" in line:
            location = line.split("=", 1)[1].split("*")[-1]
            check(location.startswith(home.app_dir) and os.path.isfile(location),
                  f"the collection records {location}, which is not an installed demo disk")

    launch_from_menu(desktop, home)
    program = MenuProgram(desktop, home.app_dir)
    window = program.wait_for_main_window()
    check(window in desktop.visible_windows("--classname", "^" + entry["StartupWMClass"] + "$"),
          f"the window's class does not match StartupWMClass={entry['StartupWMClass']}")
    desktop.save(program.screenshot(), "launcher-from-menu-entry")

    page = select_row(program, 0)  # "1000 Volt Racer"
    press_start(program, page)
    emulator = wait_for("the FS-UAE window", lambda: emulator_windows(desktop))[0]
    pid = int(desktop.xdotool("getwindowpid", emulator).strip())
    desktop.stoppers.append(lambda: desktop.end_process(pid) if os.path.exists(f"/proc/{pid}") else None)
    fs_uae_log = os.path.join(home.app_dir, "fs-uae", "Cache", "Logs", "fs-uae.log.txt")
    wait_for("fs-uae's floppies in its log",
             lambda: os.path.exists(fs_uae_log) and "configure_floppies" in read_file(fs_uae_log, "r"))
    disk2 = home.app_dir + "demo-disks/1000 Volt Racer (Disk 2 of 2).adf"
    check(f"floppy_drive_1 = {disk2}\n" in read_file(fs_uae_log, "r"), f"fs-uae did not get {disk2}")
    # The game boots: its disks paint their bands, disk 2's in the second.
    with open(disk2, "rb") as loose:
        colour = demo_disk_colour(loose.read())

    def bands_shown():
        colours = band_colours(desktop.screenshot(emulator))
        return colours and near(colour, 24)(colours[1]) and near(GREY, 24)(colours[3])

    wait_for(f"the second band in {colour}", bands_shown, timeout=60, interval=0.3)
    desktop.save(desktop.screenshot(), "fs-uae-from-menu-entry")
    desktop.end_process(pid)


# --- update and uninstall ------------------------------------------------------------

def lived_in(home):
    """A home that other programs use already: a default application, a Wine
    registry with a value, another desktop entry and a program in ~/.local/bin."""
    write_file(os.path.join(home.config_home, "mimeapps.list"), b"[Default Applications]\ntext/plain=other.desktop\n")
    write_file(os.path.join(home.home, ".wine", "user.reg"),
               b"WINE REGISTRY Version 2\n\n[Software\\\\Wine] 1700000000\n\"Foo\"=\"bar\"\n")
    write_file(os.path.join(home.data_home, "applications", "other.desktop"),
               b"[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\nMimeType=text/x-other;\n")
    subprocess.run(["update-desktop-database", os.path.join(home.data_home, "applications")], check=True)
    write_file(os.path.join(home.bin_dir, "other"), b"#!/bin/sh\n")


def same_except_registry(before, after, what):
    """The Wine registry file keeps what it held; the bridge's own key may stay
    behind, empty, since the bridge removes only its value."""
    registry = os.path.join("home", ".wine", "user.reg")
    if registry in before and registry in after:
        before, after = dict(before), dict(after)
        before.pop(registry), after.pop(registry)
    check(after == before, f"{what}:\n" + describe_difference(before, after))


def plant_user_files(home):
    files = {
        "zarvo.sav": b"[A]\nMy Game=/games/My Game.adf\n",
        "zarvo.cache": b"the user's rescan cache\n",
        "kick13.rom": bytes([0x11, 0x11, 0x4E, 0xF9]) + bytes(range(256)) * 1023 + bytes(252),
        "pic/00001.jpg": b"the user's own screenshot of a demo game\n",
        "pic/Q0001.jpg": b"a screenshot of the user's own game\n",
    }
    for name, content in files.items():
        write_file(home.path(name), content)
    return files


def test_update_uninstall(desktop, args):
    """In a fresh home and in one that other programs use: a second install keeps
    the user's collection, cache, Kickstart image and pictures byte for byte and
    says so, and puts back a damaged demo disk; the uninstall leaves exactly the
    home as it was plus the user's files; --purge leaves the home as it was."""
    for name, prepare in (("fresh", None), ("lived in", lived_in)):
        root = tempfile.mkdtemp(prefix="home-", dir=desktop.work_folder)
        home = Home(root, desktop.env)
        if prepare:
            prepare(home)
        before = snapshot(root)

        output = home.install("--build-dir", args.build_dir)
        check("Installed ZarVO" in output and "Kept" not in output, f"{name}: the first install says:\n{output}")
        check(f"{home.bin_dir} is not on your PATH" in output, f"{name}: the install does not say that "
              f"{home.bin_dir} is not on PATH:\n{output}")
        planted = plant_user_files(home)
        demo_disk = home.path("demo-disks/2 Fast Snails.adf")
        with open(demo_disk, "ab") as damaged:
            damaged.write(b"damage")

        output = home.install("--build-dir", args.build_dir)
        for relative, content in planted.items():
            check(read_file(home.path(relative)) == content, f"{name}: the update changed the user's {relative}")
        check(read_file(demo_disk) == read_file(os.path.join(args.build_dir, "ZarVO", "demo-disks",
                                                             "2 Fast Snails.adf")),
              f"{name}: the update did not replace the damaged demo disk")
        check("Updated ZarVO" in output and all(kept in output for kept in ("zarvo.sav", "zarvo.cache", "kick13.rom", "1 picture in pic/")),
              f"{name}: the update does not say what it kept:\n{output}")

        output = home.install("--uninstall")
        expected = dict(before)
        for relative in planted:
            expected.update(snapshot_of_planted(root, home, relative))
        same_except_registry(expected, snapshot(root), f"{name}: after the uninstall the home differs from the "
                             "one before the install plus the user's files")
        check("Kept your files" in output and "zarvo.sav" in output, f"{name}: the uninstall says:\n{output}")

        home.install("--build-dir", args.build_dir)
        home.install("--uninstall", "--purge")
        after = snapshot(root)
        leftover = {p for p in set(after) - set(before) if after[p] == "dir"
                    and home.app_dir.startswith(os.path.join(root, p) + "/")}
        same_except_registry(before, {p: v for p, v in after.items() if p not in leftover},
                             f"{name}: after the uninstall with --purge the home differs")


def snapshot_of_planted(root, home, relative):
    """The snapshot entries of a planted file and of the folders above it."""
    path = home.path(relative)
    entries = {os.path.relpath(path, root): hashlib.sha256(read_file(path)).hexdigest()}
    folder = os.path.dirname(path)
    while folder != root:
        entries[os.path.relpath(folder, root)] = "dir"
        folder = os.path.dirname(folder)
    return entries


# --- the program folder in use, and installs at once ---------------------------------

def fake_build(root, build_dir, before_demo_data):
    """A build folder with the programs of `build_dir` and a demo data tool that runs
    the shell commands `before_demo_data` first: a way into the middle of an install."""
    fake = tempfile.mkdtemp(prefix="build-", dir=root)
    os.makedirs(os.path.join(fake, "ZarVO"))
    for program in ("zarvo", "zarvo-dat", "zarvo-uae-bridge"):
        os.symlink(os.path.join(build_dir, "ZarVO", program), os.path.join(fake, "ZarVO", program))
    tool = os.path.join(fake, "tools", "demo_data", "zarvo_make_demo_data")
    real_tool = os.path.join(build_dir, "tools", "demo_data", "zarvo_make_demo_data")
    write_file(tool, f"#!/bin/sh\n{before_demo_data}\nexec {shlex.quote(real_tool)} \"$@\"\n".encode())
    os.chmod(tool, 0o755)
    return fake


def hold_lock(path):
    """Holds an exclusive flock on `path` as the running launcher holds its lock;
    returns the open file, whose closing releases it."""
    import fcntl
    lock = open(path, "a")
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    return lock


def test_concurrency(desktop, args):
    """While the launcher holds the program folder, an update and an uninstall refuse
    and change nothing; a collection saved while an update runs is kept; two installs
    at once both succeed, and build in turn when they build; a killed install's
    staging folder is removed by the next one, and a finished install leaves none,
    nor does another install sweep away the staging folder of one that runs; a
    database imported while the uninstall runs is kept."""
    root = tempfile.mkdtemp(prefix="home-", dir=desktop.work_folder)
    home = Home(root, desktop.env)
    temp = os.path.join(root, "tmp")
    os.makedirs(temp)
    home.env["TMPDIR"] = temp
    home.install("--build-dir", args.build_dir)

    lock = hold_lock(home.path(".zarvo.lock"))
    try:
        before = snapshot(home.home)
        for what, arguments in (("update", ("--build-dir", args.build_dir)), ("uninstall", ("--uninstall",))):
            output = home.install(*arguments, expect=1)
            check("ZarVO is running" in output and ".zarvo.lock" in output,
                  f"the {what} while the launcher runs does not say why it refuses:\n{output}")
            check(snapshot(home.home) == before, f"the refused {what} changed the home:\n"
                  + describe_difference(before, snapshot(home.home)))
    finally:
        lock.close()

    # A scan saves the collection (temporary file, then rename) after the update began.
    saved = b"[M]\nMy Game=/games/My Game.adf\n"
    sav = home.path("zarvo.sav")
    save = (f"printf '%s' {shlex.quote(saved.decode())} >{shlex.quote(sav)}.scan && "
            f"mv -f {shlex.quote(sav)}.scan {shlex.quote(sav)}")
    output = home.install("--build-dir", fake_build(root, args.build_dir, save))
    check(read_file(sav) == saved, "the update replaced the collection saved while it ran")
    check("Kept your files" in output and "zarvo.sav" in output,
          f"the update does not say it kept zarvo.sav:\n{output}")

    # Two installs at once, in a fresh home: both succeed, and the uninstall then
    # leaves the home as it was.
    second = Home(tempfile.mkdtemp(prefix="home-", dir=desktop.work_folder), desktop.env)
    second.env["TMPDIR"] = temp
    before = snapshot(second.root)
    runs = [subprocess.Popen([INSTALL, "--build-dir", args.build_dir], env=second.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True) for _ in range(2)]
    for run in runs:
        output = run.communicate(timeout=240)[0]
        check(run.returncode == 0, f"one of two installs at once ended with {run.returncode}:\n{output}")
    second.install("--uninstall")
    same_except_registry(before, snapshot(second.root), "after two installs at once and the uninstall")

    # Two installs from one checkout without --build-dir build into its build/ in
    # turn. (The build here only notes whether another one runs at the same time, and
    # then fails, which ends the install.)
    tools = os.path.join(root, "building")
    overlap = os.path.join(root, "builds-overlapped")
    write_file(os.path.join(tools, "cmake"), f"""#!/bin/sh
mkdir {shlex.quote(tools)}/running 2>/dev/null || touch {shlex.quote(overlap)}
sleep 1
rmdir {shlex.quote(tools)}/running 2>/dev/null
[ "$1" != --build ]
""".encode())
    write_file(os.path.join(tools, "dpkg-query"), b"#!/bin/sh\nprintf 'install ok installed'\n")
    for tool in ("cmake", "dpkg-query"):
        os.chmod(os.path.join(tools, tool), 0o755)
    env = dict(second.env, PATH=tools + ":" + second.env.get("PATH", "/usr/bin:/bin"))
    runs = [subprocess.Popen([INSTALL], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True) for _ in range(2)]
    outputs = [run.communicate(timeout=240)[0] for run in runs]
    check(not os.path.exists(overlap), "two installs from one checkout built into its build/ at the same time:\n"
          + "\n".join(outputs))

    # A killed install leaves its staging folder; the next one removes it, but not the
    # folder of an install that still runs, nor anything else in the temporary folder.
    check(os.listdir(temp) == [], f"finished installs left {os.listdir(temp)} in $TMPDIR")
    home.install("--build-dir", fake_build(root, args.build_dir, 'kill -KILL "$PPID"; exit 1'), expect=-9)
    check(len(os.listdir(temp)) == 1, f"the killed install left {os.listdir(temp)} in $TMPDIR")
    others = {"other-program.1234", "zarvo-install.notafolder"}
    os.makedirs(os.path.join(temp, "other-program.1234"))
    write_file(os.path.join(temp, "zarvo-install.notafolder"), b"")
    running = os.path.join(temp, "zarvo-install.running123")
    os.makedirs(running)
    lock = hold_lock(os.path.join(running, ".lock"))
    try:
        home.install("--build-dir", args.build_dir)
        left = set(os.listdir(temp))
    finally:
        lock.close()
    check(left == others | {"zarvo-install.running123"}, f"after the next install $TMPDIR holds {sorted(left)}")

    # Another install sweeps away the staging folders whose lock is free just before
    # each lock that this install takes: its own staging folder is never among them.
    shutil.rmtree(running)
    system_path = home.env.get("PATH", "/usr/bin:/bin")
    sweep = os.path.join(root, "sweep")
    swept = os.path.join(root, "swept")
    real_flock = shutil.which("flock", path=system_path)
    write_file(os.path.join(sweep, "flock"), f"""#!/bin/sh
if [ "$1" = -n ] && [ $# = 2 ]; then
    for lock in {shlex.quote(temp)}/zarvo-install.*/.lock; do
        if [ -f "$lock" ] && {shlex.quote(real_flock)} -n "$lock" true; then
            rm -rf -- "${{lock%/.lock}}" && echo "${{lock%/.lock}}" >>{shlex.quote(swept)}
        fi
    done
fi
exec {shlex.quote(real_flock)} "$@"
""".encode())
    os.chmod(os.path.join(sweep, "flock"), 0o755)
    home.install("--build-dir", args.build_dir, env=dict(home.env, PATH=sweep + ":" + system_path))
    check(not os.path.exists(swept), f"another install swept away the staging folder of one that ran: "
          f"{read_file(swept, 'r') if os.path.exists(swept) else ''}")

    # zarvo-dat imports a database (temporary file, then rename) while the uninstall
    # runs, right after the uninstall's first hashing: the new database stays.
    imported = b"; imported while the uninstall ran\n"
    dat = home.path("zarvo.dat")
    midway = os.path.join(root, "import-midway")
    real_hash = shutil.which("sha256sum", path=system_path)
    write_file(os.path.join(midway, "sha256sum"),
               f"#!/bin/sh\n{shlex.quote(real_hash)} \"$@\"\nstatus=$?\n"
               f"if mkdir {shlex.quote(midway)}/imported 2>/dev/null; then\n"
               f"  printf '%s' {shlex.quote(imported.decode())} >{shlex.quote(dat)}.import && "
               f"mv -f {shlex.quote(dat)}.import {shlex.quote(dat)}\nfi\nexit $status\n".encode())
    os.chmod(os.path.join(midway, "sha256sum"), 0o755)
    output = home.install("--uninstall", env=dict(home.env, PATH=midway + ":" + system_path))
    check(os.path.isdir(os.path.join(midway, "imported")), "the uninstall ran no sha256sum, so nothing was imported")
    check(os.path.isfile(dat) and read_file(dat) == imported,
          f"the uninstall removed the database imported while it ran:\n{output}")


# --- what the install did not make -------------------------------------------------

def append_to_manifest(home, lines):
    with open(home.path(".install-manifest"), "a") as manifest:
        manifest.write("".join(f"{kind}\t{sha}\t{path}\n" for kind, sha, path in lines))


def test_edited_manifest(desktop, args):
    """A manifest that names more than the install wrote: the update and the
    uninstall remove none of the user's files that it lists with their true hashes,
    no folder or registry file of the user's that it lists as made by the desktop
    tools, and run no program that it names as the handler; and the uninstall runs
    no bridge that is not the one the install put there."""
    root = tempfile.mkdtemp(prefix="home-", dir=desktop.work_folder)
    home = Home(root, desktop.env)
    home.install("--build-dir", args.build_dir)

    ran = os.path.join(root, "ran")
    handler = os.path.join(home.home, "bin", "tool")
    write_file(handler, f"#!/bin/sh\necho \"$0 $*\" >>{shlex.quote(ran)}\n".encode())
    os.chmod(handler, 0o755)
    users = {os.path.join(home.home, "notes.txt"): b"the user's notes\n",
             home.path("my-notes.txt"): b"notes in the program folder\n",
             home.path("pic/notes.txt"): b"notes among the pictures\n",
             os.path.join(home.home, "Documents", "mime", "letter.txt"): b"a letter in a folder named mime\n",
             os.path.join(home.home, "Documents", "old.reg"): b"WINE REGISTRY Version 2\n"}
    for path, content in users.items():
        write_file(path, content)
    foreign = [("file", hashlib.sha256(content).hexdigest(), path) for path, content in users.items()]
    foreign += [("made", "-", os.path.join(home.home, "Documents", "mime")),
                ("made", "-", os.path.join(home.home, "Documents", "old.reg")),
                ("handler", "-", handler)]

    append_to_manifest(home, foreign)
    home.install("--build-dir", args.build_dir)
    append_to_manifest(home, foreign)
    output = home.install("--uninstall")
    for path, content in users.items():
        check(os.path.isfile(path) and read_file(path) == content,
              f"the update or the uninstall of an edited manifest removed or changed {path}")
    check(not os.path.exists(ran), "the uninstall ran the handler that the manifest names")
    for gone in (home.entry, home.path("zarvo"), os.path.join(home.data_home, "applications",
                                                               "zarvo-uae-bridge.desktop")):
        check(not os.path.exists(gone), f"the uninstall of an edited manifest left {gone}:\n{output}")

    home.install("--build-dir", args.build_dir)
    os.remove(home.path("zarvo-uae-bridge"))
    write_file(home.path("zarvo-uae-bridge"), f"#!/bin/sh\necho \"$0 $*\" >>{shlex.quote(ran)}\n".encode())
    os.chmod(home.path("zarvo-uae-bridge"), 0o755)
    output = home.install("--uninstall")
    check(not os.path.exists(ran), "the uninstall ran a bridge that the install did not put there")
    check("not the one the install put there" in output, f"the uninstall does not say why the .uae handler "
          f"stays:\n{output}")


def test_linked_folders(desktop, args):
    """A folder of the program folder that the install writes into, replaced by a
    link to a folder elsewhere: the update refuses, naming it, and changes nothing;
    the uninstall removes nothing through it."""
    root = tempfile.mkdtemp(prefix="home-", dir=desktop.work_folder)
    home = Home(root, desktop.env)
    home.install("--build-dir", args.build_dir)
    elsewhere = os.path.join(home.home, "elsewhere")
    os.makedirs(elsewhere)
    for part, damaged in (("demo-disks", "2 Fast Snails.adf"), ("pic", "00001.jpg")):
        moved = os.path.join(elsewhere, part)
        shutil.move(home.path(part), moved)
        os.symlink(moved, home.path(part))
        with open(os.path.join(moved, damaged), "ab") as changed:
            changed.write(b"the user's change")
        before = snapshot(home.home)
        output = home.install("--build-dir", args.build_dir, expect=1)
        check(home.path(part) in output and "symbolic link" in output,
              f"the update through a linked {part} does not name it:\n{output}")
        check(snapshot(home.home) == before, f"the update refused for a linked {part} changed the home:\n"
              + describe_difference(before, snapshot(home.home)))
        os.remove(home.path(part))
        shutil.move(moved, home.path(part))

    # The user moved the demo disks away, unchanged, and left a link in their place.
    moved = os.path.join(elsewhere, "demo-disks")
    home.install("--build-dir", args.build_dir)
    shutil.move(home.path("demo-disks"), moved)
    os.symlink(moved, home.path("demo-disks"))
    before = snapshot(elsewhere)
    home.install("--uninstall")
    check(snapshot(elsewhere) == before, "the uninstall removed files through the linked demo-disks:\n"
          + describe_difference(before, snapshot(elsewhere)))


# --- refusals ---------------------------------------------------------------------

def path_without(folder, tool, path):
    """A PATH on which every program of `path` is found except `tool`."""
    os.makedirs(folder)
    for directory in path.split(":"):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            link = os.path.join(folder, name)
            if name != tool and not os.path.lexists(link) and os.access(os.path.join(directory, name), os.X_OK):
                os.symlink(os.path.join(directory, name), link)
    return folder


def test_refusals(desktop, args):
    """A missing emulator or desktop tool, a data folder that a desktop entry would
    have to quote, and a foreign zarvo-dat in ~/.local/bin are refused with a
    message that names them, and the home stays as it was."""
    system_path = desktop.env.get("PATH", "/usr/bin:/bin")
    for name, missing_tool, data_home, foreign_link, said in (
            ("no fs-uae", "fs-uae", None, False, "fs-uae"),
            ("no xdg-open", "xdg-open", None, False, "xdg-utils"),
            ("no update-mime-database", "update-mime-database", None, False, "shared-mime-info"),
            ("no rsvg-convert", "rsvg-convert", None, False, "librsvg2-bin"),
            ("a blank in the data folder", None, "my data", False, "blank"),
            ("a foreign zarvo-dat", None, None, True, "zarvo-dat already exists")):
        root = tempfile.mkdtemp(prefix="home-", dir=desktop.work_folder)
        home = Home(root, desktop.env)
        env = dict(home.env)
        if missing_tool:
            env["PATH"] = path_without(os.path.join(root, "bin"), missing_tool, system_path)
        if data_home:
            env["XDG_DATA_HOME"] = os.path.join(home.home, data_home)
        if foreign_link:
            write_file(os.path.join(home.bin_dir, "zarvo-dat"), b"#!/bin/sh\n")
        before = snapshot(home.home)
        output = home.install("--build-dir", args.build_dir, env=env, expect=1)
        check(said in output, f"{name}: the refusal does not name {said!r}:\n{output}")
        check(snapshot(home.home) == before, f"{name}: the refused install changed the home:\n"
              + describe_difference(before, snapshot(home.home)))


SCENARIOS = {
    "menu_entry": (test_menu_entry, True),
    "update_uninstall": (test_update_uninstall, False),
    "refusals": (test_refusals, False),
    "concurrency": (test_concurrency, False),
    "edited_manifest": (test_edited_manifest, False),
    "linked_folders": (test_linked_folders, False),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--build-dir", required=True, help="the build whose programs are installed")
    parser.add_argument("--artifacts", required=True, help="folder for the screenshots the test takes")
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)

    return run_scenario(args.scenario, SCENARIOS, args, tempfile.mkdtemp(prefix="zarvo-install-"))


if __name__ == "__main__":
    sys.exit(main())
