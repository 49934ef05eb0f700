#!/usr/bin/env python3
"""End-to-end tests: the real program and the test emulator on a private X
desktop, driven the way a user drives them.

usage: e2e_test.py <scenario> --program P --emulator E --demo-tool D --artifacts DIR
Exit codes: 0 passed, 1 failed, 77 skipped (no X display can be had).
"""

import argparse
import difflib
import gzip
import os
import shutil
import signal
import subprocess
import sys
import time
import zipfile
import zlib

from desktop import (BridgeFolder, Failure, ProgramFolder, Program, check, is_highlight, make_work_folder,
                     near, run_scenario, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))

ROW_HEIGHT = 13
# Centre of the first row of a letter list, in main-window pixels, as Qt lays out
# the window; a click there is then measured, and everything else is placed from
# the row the click actually selected.
FIRST_ROW_GUESS = (60, 33)
# The letter page's origin lies this far up and left of a selected row's highlight.
PAGE_FROM_HIGHLIGHT = (2, 2)

PICTURE = (406, 1, 224, 179)  # left, top, width, height on the page
START_BUTTON_CENTRE = (445 + 148 // 2, 248 + 25 // 2)
STATUS_REGION = (404, 200, 636, 244)  # around the status label at 406, 208; above the start button
BLUE, RED = (0x20, 0x60, 0xE0), (0xE0, 0x20, 0x20)


class Page:
    """Where the shown letter page lies in the main window."""

    def __init__(self, left, top):
        self.left, self.top = left, top

    def at(self, x, y):
        return self.left + x, self.top + y

    def region(self, left, top, right, bottom):
        return self.left + left, self.top + top, self.left + right, self.top + bottom

    def picture(self):
        x, y, w, h = PICTURE
        return self.region(x, y, x + w, y + h)


def select_row(program, row, page=None):
    """Clicks row `row` of the shown letter list and returns the page, measured
    from the highlight of the row that the click selected."""
    if page:
        x, y = page.at(FIRST_ROW_GUESS[0], PAGE_FROM_HIGHLIGHT[1] + ROW_HEIGHT * row + ROW_HEIGHT // 2)
    else:
        x, y = FIRST_ROW_GUESS[0], FIRST_ROW_GUESS[1] + ROW_HEIGHT * row
    program.desktop.click(program.window, x, y)

    def highlighted_row():
        return program.screenshot().bounding_box(is_highlight, (0, 0, 404, 330), min_per_row=150)

    box = wait_for(f"row {row} to be highlighted", highlighted_row)
    left, top, _, bottom = box
    check(ROW_HEIGHT - 2 <= bottom - top <= ROW_HEIGHT + 1, f"the highlight {box} is not one row high")
    check(top <= y < bottom, f"the click at y={y} selected the row at {box}, not row {row}")
    return Page(left - PAGE_FROM_HIGHLIGHT[0], top - ROW_HEIGHT * row - PAGE_FROM_HIGHLIGHT[1])


def press_start(program, page):
    program.desktop.click(program.window, *page.at(*START_BUTTON_CENTRE))


def close_box(desktop, box, key):
    desktop.focus(box)
    desktop.key(key)
    wait_for("the message box to close", lambda: box not in desktop.visible_windows("--name", ".*"))


def expected_config(app_dir):
    with open(os.path.join(HERE, "expected-1000-volt-racer.uae")) as expected:
        lines = expected.read().replace("{APPDIR}", app_dir).splitlines()
    return ("\r\n".join(lines) + "\r\n").encode()


def describe_difference(expected, actual):
    diff = difflib.unified_diff(expected.decode(errors="replace").split("\r\n"),
                                actual.decode(errors="replace").split("\r\n"), "expected", "received", lineterm="")
    return "\n".join(list(diff)[:40])


def test_launch_game(desktop, args):
    """A two-disk game, disk 1 zipped and disk 2 loose, starts in the emulator with
    the expected configuration; "tmp.uae" is gone after the wait; a second start
    while the emulator runs shows the refusal box and leaves the status label."""
    folder = ProgramFolder(desktop, args)
    program = Program(folder)
    program.wait_for_main_window()
    check(not desktop.visible_windows("--class", "PCsuxRox"), "an emulator window is open before the start")
    page = select_row(program, 0)  # "1000 Volt Racer"
    press_start(program, page)
    started = time.monotonic()

    wait_for("the emulator window", lambda: desktop.visible_windows("--class", "PCsuxRox"))
    desktop.save(desktop.screenshot(), "launch-emulator-running")
    check(folder.received_log() == [folder.app_dir + "tmp.uae"],
          f"the emulator was opened with {folder.received_log()}, not once with tmp.uae")
    expected, received = expected_config(folder.app_dir), folder.received_config()
    check(received == expected, "the configuration differs:\n" + describe_difference(expected, received))

    disk_name = "1000 Volt Racer (Disk 1 of 2).adf"
    with zipfile.ZipFile(folder.app_dir + "demo-disks/1000 Volt Racer (Disk 1 of 2).zip") as archive:
        member = next(m for m in archive.namelist() if m.endswith("/" + disk_name))
        with open(folder.app_dir + "ziptmp/" + disk_name, "rb") as extracted:
            check(extracted.read() == archive.read(member), "the extracted disk differs from the archived one")

    tmp_uae = folder.app_dir + "tmp.uae"
    wait_for("tmp.uae to be deleted", lambda: not os.path.exists(tmp_uae), timeout=40, interval=0.05)
    waited = time.monotonic() - started
    check(waited >= 9.5, f"tmp.uae was deleted {waited:.1f} s after the start, before the 10 s wait ended")

    # The window may have been minimised; a user brings it back.
    desktop.xdotool("windowmap", program.window)
    page = select_row(program, 1, page)  # "2 Fast Snails": its kick20.rom is missing
    status = page.region(*STATUS_REGION)
    before = program.screenshot()
    press_start(program, page)
    box = wait_for("the refusal box", program.new_boxes)[0]
    desktop.save(desktop.screenshot(), "launch-refusal-box")
    check(program.window in program.windows(), "the main window vanished with the refusal")
    close_box(desktop, box, "Return")
    after = program.screenshot()
    check(after.crop_bytes(status) == before.crop_bytes(status), "the refusal changed the status label")
    check(folder.received_log() == [tmp_uae] and not os.path.exists(tmp_uae),
          "the refused start wrote tmp.uae or opened the emulator")

    # The same press without a running emulator reports the missing Kickstart
    # file there, which shows that the region compared above holds the label.
    folder.quit_emulator()
    press_start(program, page)
    wait_for("the status label to change", lambda: program.screenshot().crop_bytes(status)
             != before.crop_bytes(status))
    desktop.save(program.screenshot(), "launch-status-after-emulator-closed")
    check(folder.received_log() == [tmp_uae], "a start without kick20.rom opened the emulator")


def write_jpeg(path, *draw):
    subprocess.run(["convert", "-size", "300x250", f"xc:#{BLUE[0]:02X}{BLUE[1]:02X}{BLUE[2]:02X}", "-fill",
                    f"#{RED[0]:02X}{RED[1]:02X}{RED[2]:02X}", *draw, "-quality", "95", path], check=True)


def test_screenshot(desktop, args):
    """A click on a game shows its screenshot at natural size from the top-left
    corner, clipped to 224 x 179; a game without a screenshot file shows the
    default picture."""
    folder = ProgramFolder(desktop, args)
    # Blue over the visible area and a few pixels beyond, red further out: any
    # scaling, centring or missing clipping would show red or a blue area of
    # another size.
    write_jpeg(folder.app_dir + "pic/00001.jpg", "-draw", "rectangle 232,0 299,249", "-draw",
               "rectangle 0,184 299,249")
    os.remove(folder.app_dir + "pic/00002.jpg")
    program = Program(folder)
    program.wait_for_main_window()
    page = select_row(program, 0)  # "1000 Volt Racer", picture id 00001
    image = program.screenshot()
    desktop.save(image, "screenshot-own-picture")
    area = page.picture()
    search = (area[0] - 20, area[1] - 20, area[2] + 20, area[3] + 20)
    blue = image.bounding_box(near(BLUE), search)
    check(blue is not None, "the game's screenshot is not shown")
    check((blue[2] - blue[0], blue[3] - blue[1]) == (224, 179),
          f"the screenshot shows {blue[2] - blue[0]} x {blue[3] - blue[1]} pixels, not 224 x 179")
    check(abs(blue[0] - area[0]) <= 3 and abs(blue[1] - area[1]) <= 3,
          f"the screenshot lies at {blue[:2]}, not at the picture area's corner {area[:2]}")
    check(image.count(near(RED), search) == 0, "parts of the screenshot beyond 224 x 179 are shown")

    select_row(program, 1, page)  # "2 Fast Snails", no screenshot file
    image = program.screenshot()
    desktop.save(image, "screenshot-default-picture")
    check(image.count(near(BLUE), blue) == 0, "the previous screenshot is still shown")
    black = image.bounding_box(near((0, 0, 0), 24), search, min_per_row=100)
    check(black is not None and (black[2] - black[0], black[3] - black[1]) == (224, 179),
          f"the default picture is not a black 224 x 179 field: {black}")
    yellow = image.count(lambda p: p[0] > 180 and p[1] > 180 and p[2] < 100, blue)
    check(yellow > 50, "the default picture carries no yellow words")


def test_hot_key(desktop, args):
    """Pause, pressed while another program's window has the focus, shows the
    hot-key message box each time."""
    folder = ProgramFolder(desktop, args)
    program = Program(folder)
    program.wait_for_main_window()
    # The test emulator serves as "another program": a window of another client.
    note = os.path.join(desktop.work_folder, "other.uae")
    with open(note, "wb") as file:
        file.write(b"config_description=another program\r\n")
    other = desktop.start([args.emulator, "--state", os.path.join(desktop.work_folder, "other"), note])
    other_window = wait_for("the other program's window",
                            lambda: desktop.visible_windows("--pid", other.pid))[0]
    for attempt in (1, 2):
        desktop.focus(other_window)
        check(desktop.focused_window() == other_window, "the other program's window has no focus")
        desktop.key("Pause")
        box = wait_for(f"the hot-key message, press {attempt}",
                       lambda: desktop.visible_windows("--pid", program.process.pid, "--name", "^Information"))[0]
        desktop.save(desktop.screenshot(), f"hot-key-message-{attempt}")
        close_box(desktop, box, "Escape")


def file_states(paths):
    states = {}
    for path in paths:
        with open(path, "rb") as file:
            states[path] = (os.stat(path).st_mtime_ns, file.read())
    return states


def test_single_instance(desktop, args):
    """A second copy on the same program folder shows its refusal and ends with 0
    before it opens a window or touches a file, even when it runs for another
    session (another XDG_RUNTIME_DIR, as another user has); after the first copy
    is killed, the next one starts normally."""
    folder = ProgramFolder(desktop, args)
    first = Program(folder, "first")
    first.wait_for_main_window()
    data_files = [folder.app_dir + "zarvo.dat", folder.app_dir + "zarvo.sav"]
    files_before = file_states(data_files)

    other_runtime_dir = os.path.join(desktop.work_folder, "other-runtime")
    os.makedirs(other_runtime_dir, mode=0o700)
    second = Program(folder, "second", env=dict(folder.env, XDG_RUNTIME_DIR=other_runtime_dir))
    box = wait_for("the second copy's refusal", second.windows)[0]
    desktop.save(desktop.screenshot(), "single-instance-refusal")
    check(not desktop.visible_windows("--pid", second.process.pid, "--name", Program.TITLE),
          "the second copy opened a main window")
    close_box(desktop, box, "Return")
    check(second.process.wait(timeout=20) == 0, f"the second copy ended with {second.process.returncode}")
    check(first.process.poll() is None and first.window in first.windows(), "the first copy was disturbed")
    check(file_states(data_files) == files_before, "the second copy touched the data files")

    first.process.kill()
    first.process.wait()
    third = Program(folder, "third")
    third.wait_for_main_window()
    check(len(third.windows()) == 1, "the copy started after the kill shows more than its window")


def read_ini(path):
    """Sections of an INI file written with CR LF: {name: [(key, value), ...]}."""
    with open(path, "rb") as file:
        text = file.read()
    check(text.endswith(b"\r\n") and b"\n" not in text.replace(b"\r\n", b""), f"{path} has lines not ending in CR LF")
    sections, current = {}, None
    for line in text.decode().split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], [])
        elif line:
            key, _, value = line.partition("=")
            current.append((key, value))
    return sections


def disk_crc(location):
    if "*" in location:
        entry, archive_path = location.split("*", 1)
        with zipfile.ZipFile(archive_path) as archive:
            members = [m for m in archive.infolist() if m.filename.rsplit("/", 1)[-1] == entry]
            check(len(members) == 1, f"{archive_path} holds {len(members)} entries named {entry}")
            data = archive.read(members[0])
            check(zlib.crc32(data) == members[0].CRC, f"{archive_path} stores a wrong CRC-32 for {entry}")
    else:
        with open(location, "rb") as image:
            data = image.read()
    check(len(data) == 901120, f"{location} is not a 901,120-byte disk image")
    return f"{zlib.crc32(data):08X}"


def entry_disks(entry):
    """The number of disks a game entry describes by its length: 15 for one disk,
    12 * n + 5 for n of 2 to 20; None for any other length."""
    if len(entry) == 15:
        return 1
    disks, rest = divmod(len(entry) - 5, 12)
    return disks if rest == 0 and 2 <= disks <= 20 else None


def key_game(key, games):
    """The game and disk number a collection key names: a game's own name, or a
    game's name followed by the number of one of its disks."""
    if key in games:
        return key, 1
    for digits in (1, 2):
        name, number = key[:-digits], key[-digits:]
        if name in games and number.isdigit() and not number.startswith("0") \
                and int(number) <= len(games[name][1]):
            return name, int(number)
    return None, None


def test_demo_data(desktop, args):
    """The demo data is consistent: every recorded disk exists, loose or zipped,
    and its CRC-32 is the one the database holds for it; the database covers "#"
    and several letters, 1 to 4 disks and one game of 6, and the configuration numbers; the
    screenshots are JPEGs of the picture size; a rebuild gives the same bytes and
    keeps the user's collection file."""
    root = desktop.work_folder
    app_dir = os.path.join(root, "ZarVO") + "/"
    subprocess.run([args.demo_tool, app_dir], check=True, capture_output=True)
    database = read_ini(app_dir + "zarvo.dat")
    collection = read_ini(app_dir + "zarvo.sav")

    games = {}
    for section, lines in database.items():
        if section == "ROMS":
            continue
        for name, entry in lines:
            expected_section = "#" if name[0].isdigit() else name[0]
            check(section == expected_section, f"{name} stands in section {section}")
            disks = entry_disks(entry)
            check(disks is not None, f"the entry of {name} has the length {len(entry)}")
            records = [entry[12 * k:12 * k + 12] for k in range(disks)]
            crcs = [record[:8] for record in records]
            check(all(len(c) == 8 and c == c.upper() and int(c, 16) >= 0 for c in crcs), f"bad CRC field in {name}")
            check(len({record[8:10] for record in records}) == 1, f"{name} has differing configuration numbers")
            if disks > 1:
                check(all(record[10:12] == f"{disks:02d}" for record in records), f"bad disk count field in {name}")
            games[name] = (section, crcs, entry[8:10], entry[-5:])
    check(database["ROMS"] == [("ROMS", str(len(games)))], f"ROMS does not count the {len(games)} games")
    check("#" in database and len(database) >= 8, "the database does not cover '#' and several letters")
    check({config for _, _, config, _ in games.values()} >= {"00", "01", "02", "03", "04", "05", "11", "20", "50",
                                                            "51", "52"}, "configuration numbers are missing")
    check({len(crcs) for _, crcs, _, _ in games.values()} == {1, 2, 3, 4, 6}, "not every disk count appears")

    owned = {}
    for section, lines in collection.items():
        for key, location in lines:
            name, disk = key_game(key, games)
            check(name in games and games[name][0] == section, f"the collection key {key} names no game of {section}")
            check((len(games[name][1]) == 1) == (key == name), f"{key} is not the key its disk count calls for")
            check(disk_crc(location) == games[name][1][disk - 1], f"the disk of {key} has another CRC-32")
            owned.setdefault(name, set()).add(disk)
    for name, disks in owned.items():
        check(disks == set(range(1, len(games[name][1]) + 1)), f"{name} is recorded with disks {sorted(disks)}")
    check(0 < len(owned) < len(games), "the collection should hold most, not all, games of the database")
    check(any("*" in loc for lines in collection.values() for _, loc in lines)
          and any("*" not in loc for lines in collection.values() for _, loc in lines),
          "the collection should hold loose and zipped disks")

    pictures = sorted(os.listdir(app_dir + "pic"))
    check(pictures and len(pictures) < len(games), "some games, not all, should have a screenshot")
    for picture in pictures:
        size = subprocess.run(["identify", "-format", "%m %w %h", app_dir + "pic/" + picture], check=True,
                              capture_output=True).stdout.decode()
        check(size == "JPEG 224 179", f"{picture} is {size}")
        check(picture[:-4] in {pid for _, _, _, pid in games.values()}, f"{picture} belongs to no game")

    def archives():
        return {n: open(app_dir + "demo-disks/" + n, "rb").read() for n in os.listdir(app_dir + "demo-disks")}

    first_database, first_disks = open(app_dir + "zarvo.dat", "rb").read(), archives()
    with open(app_dir + "zarvo.sav", "ab") as user_state:
        user_state.write(b"[Q]\r\nQuick Find=/somewhere/else.adf\r\n\r\n")
    user_collection = open(app_dir + "zarvo.sav", "rb").read()
    subprocess.run([args.demo_tool, app_dir], check=True, capture_output=True)
    check(open(app_dir + "zarvo.dat", "rb").read() == first_database, "a second run writes another database")
    check(archives() == first_disks, "a second run writes other disk images or archives")
    check(open(app_dir + "zarvo.sav", "rb").read() == user_collection, "a second run replaced the user's collection")


def test_emulator_contract(desktop, args):
    """The test emulator honours the contacts for real: its version in a Wine
    registry file (other keys kept), the desktop association of ".uae" files that
    the generic xdg-open follows, and a window of class "PCsuxRox" that records
    the file it was opened with and closes when told to quit."""
    root = desktop.work_folder
    data_home, config_home = os.path.join(root, "data"), os.path.join(root, "config")
    env = dict(desktop.env, HOME=os.path.join(root, "home"), XDG_DATA_HOME=data_home, XDG_CONFIG_HOME=config_home)
    registry = os.path.join(root, "wine", "user.reg")
    os.makedirs(os.path.dirname(registry))
    wine_file = (r'''WINE REGISTRY Version 2
;; All keys relative to \\User\\S-1-5-21-1-2-3-1000

#arch=win64

[Software\\Wine\\Fonts] 1700000000
#time=1da1b2c3d4e5f60
"LogPixels"=dword:00000060

[software\\codepoet computing\\winuae] 1700000000
#time=1da1b2c3d4e5f60
"version"="WinUAE 0.8.8"
"RomPath"="C:\\roms"
''')
    with open(registry, "w") as file:
        file.write(wine_file)
    desktop.run([args.emulator, "--install", data_home, registry], env=env)
    with open(registry) as file:
        updated = file.read()
    expected = wine_file.replace('"version"="WinUAE 0.8.8"', '"Version"="WinUAE 0.8.17, Release 3"')
    check(updated == expected, "the existing registry file was not updated in place:\n" + updated)

    fresh = os.path.join(root, "fresh", "user.reg")
    desktop.run([args.emulator, "--install", data_home, fresh, 'WinUAE "0.9"'], env=env)
    with open(fresh) as file:
        text = file.read()
    check(text.startswith("WINE REGISTRY Version 2\n")
          and "\n[Software\\\\CodePoet Computing\\\\WinUAE] " in text
          and '\n"Version"="WinUAE \\"0.9\\""\n' in text, "a new registry file is not as Wine writes it:\n" + text)

    config = os.path.join(root, "game", "tmp.uae")
    os.makedirs(os.path.dirname(config))
    with open(config, "wb") as file:
        file.write(b"config_description=Zarvo Config\r\nfloppy0=/somewhere/disk 1.adf\r\n")
    filetype = desktop.run(["xdg-mime", "query", "filetype", config], env=env).stdout.decode().strip()
    check(filetype == "application/x-zarvo-uae", f"the desktop takes tmp.uae for {filetype}")
    opener = desktop.start(["xdg-open", "file://" + config], env=env)
    window = wait_for("the emulator window", lambda: desktop.visible_windows("--classname", "PCsuxRox"))[0]
    check(window in desktop.visible_windows("--class", "PCsuxRox"), "the window's class is not PCsuxRox")
    state = os.path.join(data_home, "zarvo-test-emulator")
    with open(os.path.join(state, "received.uae"), "rb") as received, open(config, "rb") as sent:
        check(received.read() == sent.read(), "the emulator recorded other bytes than it was opened with")
    with open(os.path.join(state, "received.log")) as log:
        check(log.read() == config + "\n", "the emulator's log does not name the opened file")
    desktop.save(desktop.screenshot(), "emulator-window")
    desktop.run([args.emulator, "--quit", data_home], env=env)
    wait_for("the emulator window to close", lambda: not desktop.visible_windows("--class", "PCsuxRox"))
    check(opener.wait(timeout=20) == 0, "xdg-open failed: " + opener.stderr.read().decode())
    check(not os.path.exists(os.path.join(state, "emulator.pid")), "the emulator left its pid file")


def emulator_windows(desktop):
    """Visible windows whose WM_CLASS class and instance are exactly "PCsuxRox"."""
    by_instance = set(desktop.visible_windows("--classname", "^PCsuxRox$"))
    return [w for w in desktop.visible_windows("--class", "^PCsuxRox$") if w in by_instance]


def wait_for_fs_uae(desktop, what="the emulator window"):
    """FS-UAE's window once it shows, and its process id, which the desktop ends
    when the test does."""
    window = wait_for(what, lambda: emulator_windows(desktop))[0]
    pid = int(desktop.xdotool("getwindowpid", window).strip())
    desktop.stoppers.append(lambda: desktop.end_process(pid) if os.path.exists(f"/proc/{pid}") else None)
    return window, pid


def floppies_configured(folder):
    """FS-UAE's log once it holds the floppy configuration."""
    return wait_for("fs-uae's configuration in its log",
                    lambda: "configure_floppies" in folder.fs_uae_log() and folder.fs_uae_log())


GREY = (0x88, 0x88, 0x88)  # the band of a drive without a demo disk


def demo_disk_colour(image):
    """The colour that a demo disk's boot block paints: the word 0x0RGB at 0x1FC."""
    word = int.from_bytes(image[0x1FC:0x1FE], "big")
    return tuple(((word >> shift) & 0xF) * 17 for shift in (8, 4, 0))


def band_colours(image):
    """The colours of the four horizontal bands of the Amiga picture in an
    emulator window's screenshot, each sampled in its middle at three quarters of
    the picture's width (the emulator's notices appear further left at first);
    None while the picture does not fill the window's middle."""
    def lit(pixel):
        return pixel != (0, 0, 0)

    column = image.width * 3 // 4
    rows = [y for y in range(image.height) if lit(image.pixel(column, y))]
    middle = image.height // 2
    columns = [x for x in range(image.width) if lit(image.pixel(x, middle))]
    if not rows or not columns:
        return None
    top, height = rows[0], rows[-1] + 1 - rows[0]
    left, width = columns[0], columns[-1] + 1 - columns[0]
    x = left + width * 3 // 4
    return [image.pixel(x, top + height * (2 * band + 1) // 8) for band in range(4)]


def wait_for_bands(desktop, window, expected):
    """Waits until the emulator window's four bands show the colours `expected`."""
    def bands_shown():
        colours = band_colours(desktop.screenshot(window))
        return colours and all(near(want, 24)(got) for want, got in zip(expected, colours))

    wait_for(f"the bands {expected}", bands_shown, timeout=60, interval=0.3)


def test_play_in_fs_uae(desktop, args):
    """A two-disk demo game whose first disk is zipped, started from its letter
    page by real clicks, runs in the real FS-UAE through the bridge: a window of
    class "PCsuxRox", both disks in their drives with their paths intact, the
    built-in ROM in place of the placeholder Kickstart; a second start while it
    runs shows the refusal box; the emulator ends by its process id."""
    desktop.adopt_orphans()
    folder = BridgeFolder(desktop, args)
    program = Program(folder)
    program.wait_for_main_window()
    check(not emulator_windows(desktop), "an emulator window is open before the start")
    page = select_row(program, 0)  # "1000 Volt Racer"
    press_start(program, page)
    clicked = time.monotonic()

    window, pid = wait_for_fs_uae(desktop)
    print(f"emulator window {time.monotonic() - clicked:.1f} s after the click")
    log = folder.log()
    check(f"Started fs-uae, process id {pid}\n" in log, f"the window's process {pid} is not the one the bridge started:\n"
          + log)
    check(f"Kickstart {folder.app_dir}kick13.rom: not a Kickstart ROM image" in log,
          "the bridge's log does not say that the placeholder Kickstart was left out:\n" + log)
    fs_uae_log = floppies_configured(folder)
    disk1 = folder.app_dir + "ziptmp/1000 Volt Racer (Disk 1 of 2).adf"
    disk2 = folder.app_dir + "demo-disks/1000 Volt Racer (Disk 2 of 2).adf"
    for line in (f"floppy_drive_0 = {disk1}\n", f"floppy_drive_1 = {disk2}\n", "floppy_drive_count = 2\n"):
        check(line in fs_uae_log, f"fs-uae did not get {line.strip()!r}")
    check("kickstart_file" not in fs_uae_log, "fs-uae was given the placeholder Kickstart file")

    # The demo disks boot and paint one band per drive: disk 1's colour, disk 2's,
    # and grey for the two drives the game does not use.
    with zipfile.ZipFile(folder.app_dir + "demo-disks/1000 Volt Racer (Disk 1 of 2).zip") as archive:
        zipped = archive.read(next(m for m in archive.namelist() if m.endswith("(Disk 1 of 2).adf")))
    with open(disk2, "rb") as loose:
        expected = [demo_disk_colour(zipped), demo_disk_colour(loose.read()), GREY, GREY]
    check(expected[0] != expected[1] and GREY not in expected[:2], f"the two disks' colours do not tell them apart")

    wait_for_bands(desktop, window, expected)
    print(f"boot picture {time.monotonic() - clicked:.1f} s after the click (warp mode)")
    desktop.save(desktop.screenshot(), "fs-uae-running")

    # A second start while it runs, once the launcher's wait after the start is
    # over. A user first takes the mouse back from the emulator (middle click),
    # then brings the launcher's window back.
    wait_for("tmp.uae to be deleted", lambda: not os.path.exists(folder.app_dir + "tmp.uae"), timeout=40)
    x, y, width, height = desktop.window_geometry(window)
    for attempt in range(4):
        # A middle click toggles the emulator's hold on the mouse, which it logs
        # when it lets go; before it has taken hold, the first click takes it.
        released = folder.fs_uae_log().count("Ungrab input")
        desktop.xdotool("mousemove", "--window", window, width // 2, height // 2, "click", 2)
        try:
            wait_for("the emulator to let go of the mouse",
                     lambda: folder.fs_uae_log().count("Ungrab input") > released, timeout=3)
            break
        except Failure:
            check(attempt < 3, "the emulator keeps hold of the mouse")
    desktop.xdotool("windowmap", program.window, "windowraise", program.window)
    press_start(program, page)
    box = wait_for("the refusal box", program.new_boxes)[0]
    desktop.save(desktop.screenshot(), "fs-uae-refusal-box")
    close_box(desktop, box, "Return")
    check(folder.log().count("Started fs-uae") == 1, "the refused start started the emulator again")

    desktop.end_process(pid)
    wait_for("the emulator window to close", lambda: not emulator_windows(desktop))


def test_swap_list_in_fs_uae(desktop, args):
    """The six-disk demo game, its disks zipped, started from its letter page by
    real clicks, boots in the real FS-UAE with disks 1 to 4 in the drives (their
    colours in the four bands, disk 1 in DF0) and all six disks in FS-UAE's swap
    list, in order, as its log and its configuration dump show."""
    desktop.adopt_orphans()
    folder = BridgeFolder(desktop, args)
    program = Program(folder)
    program.wait_for_main_window()
    page = select_row(program, 2)  # "6th Sense Saga"
    press_start(program, page)

    window, pid = wait_for_fs_uae(desktop)
    disks = [f"{folder.app_dir}ziptmp/6th Sense Saga (Disk {k} of 6).adf" for k in range(1, 7)]
    fs_uae_log = floppies_configured(folder)
    for drive in range(4):
        check(f"floppy_drive_{drive} = {disks[drive]}\n" in fs_uae_log, f"fs-uae did not get disk {drive + 1} in DF{drive}")
    check("floppy_drive_count = 4\n" in fs_uae_log, "fs-uae did not get four drives")
    for position, disk in enumerate(disks):
        check(f"floppy_image_{position} = {disk}\n" in fs_uae_log, f"fs-uae did not get {disk} as swap image {position}")
    check("floppy_image_6" not in fs_uae_log, "fs-uae got more than six swap images")

    # FS-UAE's own dump of the configuration it runs: its swap list, in order.
    dump = os.path.join(folder.data_home, "zarvo", "fs-uae", "Cache", "Logs", "debug.uae")

    def swap_list():
        try:
            with open(dump, encoding="utf-8", errors="replace") as file:
                lines = file.read().splitlines()
        except FileNotFoundError:
            return None
        return [line for line in lines if line.startswith("diskimage")] or None

    listed = wait_for("fs-uae's configuration dump", swap_list)
    check(listed == [f"diskimage{position}={disk}" for position, disk in enumerate(disks)],
          f"fs-uae's swap list is {listed}")

    expected = []
    for disk in disks[:4]:
        with open(disk, "rb") as image:
            expected.append(demo_disk_colour(image.read()))
    check(len(set(expected)) == 4 and GREY not in expected, f"the four disks' colours do not tell them apart")

    wait_for_bands(desktop, window, expected)
    desktop.save(desktop.screenshot(), "fs-uae-six-disks")
    desktop.end_process(pid)
    wait_for("the emulator window to close", lambda: not emulator_windows(desktop))


def crc16_dms(data):
    """The CRC-16 of DiskMasher files: polynomial 0x8005, bits reflected, from 0."""
    table = []
    for byte in range(256):
        crc = byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
        table.append(crc)
    crc = 0
    for byte in data:
        crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFF]
    return crc


def stored_dms(disk):
    """A DiskMasher file that stores `disk` uncompressed, track by track (both
    sides of a cylinder, 11,264 bytes), with the headers, CRC-16s and checksums
    that FS-UAE and xdms check: the layout testing_support::StoredDms writes for
    the C++ tests (tests/support/DmsFixture.cpp), which this one must follow."""
    track_bytes = 11264
    tracks = len(disk) // track_bytes
    header = bytearray(56)
    header[0:4] = b"DMS!"
    header[18:20] = (tracks - 1).to_bytes(2, "big")
    header[20:24] = (tracks * (track_bytes + 20)).to_bytes(4, "big")
    header[24:28] = len(disk).to_bytes(4, "big")
    header[50:52] = (1).to_bytes(2, "big")  # AmigaOS OFS; compression mode 0: none
    header[54:56] = crc16_dms(header[4:54]).to_bytes(2, "big")
    packed = bytes(header)
    for track in range(tracks):
        data = disk[track * track_bytes:(track + 1) * track_bytes]
        track_header = bytearray(20)
        track_header[0:2] = b"TR"
        track_header[2:4] = track.to_bytes(2, "big")
        for at in (6, 8, 10):  # packed, run-length and unpacked lengths
            track_header[at:at + 2] = track_bytes.to_bytes(2, "big")
        track_header[14:16] = (sum(data) & 0xFFFF).to_bytes(2, "big")
        track_header[16:18] = crc16_dms(data).to_bytes(2, "big")
        track_header[18:20] = crc16_dms(track_header[:18]).to_bytes(2, "big")
        packed += bytes(track_header) + data
    return packed


def test_packed_images_in_fs_uae(desktop, args):
    """The two-disk demo game kept packed, disk 1 as a gzip'd .adz and disk 2 as a
    .dms, started from its letter page by real clicks: the launcher hands both to
    FS-UAE as they are, and both boot and paint their colours."""
    desktop.adopt_orphans()
    folder = BridgeFolder(desktop, args)
    app = folder.app_dir
    with zipfile.ZipFile(app + "demo-disks/1000 Volt Racer (Disk 1 of 2).zip") as archive:
        disk1 = archive.read(next(m for m in archive.namelist() if m.endswith("(Disk 1 of 2).adf")))
    with open(app + "demo-disks/1000 Volt Racer (Disk 2 of 2).adf", "rb") as loose:
        disk2 = loose.read()
    adz = app + "packed/1000 Volt Racer (Disk 1 of 2).adz"
    dms = app + "packed/1000 Volt Racer (Disk 2 of 2).dms"
    os.makedirs(app + "packed")
    with open(adz, "wb") as file:
        file.write(gzip.compress(disk1))
    with open(dms, "wb") as file:
        file.write(stored_dms(disk2))
    with open(app + "zarvo.sav", "rb") as store:
        lines = store.read().split(b"\r\n")
    for key, path in ((b"1000 Volt Racer1=", adz), (b"1000 Volt Racer2=", dms)):
        at = next(i for i, line in enumerate(lines) if line.startswith(key))
        lines[at] = key + path.encode()
    with open(app + "zarvo.sav", "wb") as store:
        store.write(b"\r\n".join(lines))

    program = Program(folder)
    program.wait_for_main_window()
    page = select_row(program, 0)  # "1000 Volt Racer"
    press_start(program, page)
    window, pid = wait_for_fs_uae(desktop)
    fs_uae_log = floppies_configured(folder)
    for line in (f"floppy_drive_0 = {adz}\n", f"floppy_drive_1 = {dms}\n"):
        check(line in fs_uae_log, f"fs-uae did not get {line.strip()!r}")
    expected = [demo_disk_colour(disk1), demo_disk_colour(disk2), GREY, GREY]

    wait_for_bands(desktop, window, expected)
    desktop.save(desktop.screenshot(), "fs-uae-packed-images")
    desktop.end_process(pid)
    wait_for("the emulator window to close", lambda: not emulator_windows(desktop))

def test_long_path_in_fs_uae(desktop, args):
    """A disk whose path is longer than the 999 bytes FS-UAE opens reaches it
    through the bridge's short link: the demo disk boots in the real FS-UAE and
    paints its colour for DF0."""
    desktop.adopt_orphans()
    folder = BridgeFolder(desktop, args)
    deep = folder.app_dir + "deep"
    while len(deep) < 1100:
        deep += "/" + "d" * 200
    os.makedirs(deep)
    disk = deep + "/1000 Volt Racer (Disk 2 of 2).adf"
    shutil.copy(folder.app_dir + "demo-disks/1000 Volt Racer (Disk 2 of 2).adf", disk)
    config = os.path.join(desktop.work_folder, "long.uae")
    with open(config, "wb") as file:
        file.write(f"floppy0={disk}\r\nnr_floppies=1\r\n".encode())

    bridge = desktop.start([folder.bridge, config], env=folder.env)
    check(bridge.wait(timeout=30) == 0, "the bridge did not start the game:\n" + folder.log())
    window, pid = wait_for_fs_uae(desktop)
    with open(disk, "rb") as image:
        expected = [demo_disk_colour(image.read()), GREY, GREY, GREY]

    wait_for_bands(desktop, window, expected)
    check("No disk in drive 0" not in folder.fs_uae_log(), "fs-uae found no disk in DF0")
    desktop.save(desktop.screenshot(), "fs-uae-long-path")
    desktop.end_process(pid)
    wait_for("the emulator window to close", lambda: not emulator_windows(desktop))


RED_SCREEN, GREEN_SCREEN = (0xFF, 0, 0), (0, 0xFF, 0)  # what the WHDLoad stand-in paints


def stand_in_whdload():
    """The WHDLoad stand-in's executable, from the bytes committed beside its source."""
    with open(os.path.join(HERE, "..", "..", "tools", "whdload_standin", "StandIn.inc")) as inc:
        return bytes(int(word, 16) for line in inc if not line.startswith("//")
                     for word in line.replace(",", " ").split())


def amiga_icon(tool_types):
    """A project icon (".info") of the DiskObject layout, without images, whose
    tool types start the slave as an installed WHDLoad game's icon does."""
    def string(text):
        data = text.encode() + b"\0"
        return len(data).to_bytes(4, "big") + data

    header = bytearray(78)
    header[0:4] = b"\xE3\x10\x00\x01"
    header[48] = 4  # a project
    header[53] = header[57] = 1  # a default tool and tool types follow
    return (bytes(header) + string("WHDLoad") + ((len(tool_types) + 1) * 4).to_bytes(4, "big")
            + b"".join(string(tool_type) for tool_type in tool_types))


def screen_is(window, desktop, colour):
    """Whether most of the emulator window's picture is `colour`."""
    image = desktop.screenshot(window)
    points = [(image.width * x // 10, image.height * y // 10) for x in range(1, 10) for y in range(1, 10)]
    return sum(near(colour, 40)(image.pixel(x, y)) for x, y in points) > len(points) // 2


def read_text(path):
    with open(path, encoding="utf-8", errors="replace", newline="") as file:
        return file.read()


def close_fs_uae(desktop, folder, pid):
    """Asks FS-UAE to close as a user does, twice: the first request only sends
    WHDLoad's quit key into the game; a second one within a second closes it."""
    os.kill(pid, signal.SIGTERM)
    wait_for("FS-UAE to send the WHDLoad quit key", lambda: "Sent WHDLoad quit key ($59)" in folder.fs_uae_log())
    time.sleep(0.3)
    os.kill(pid, signal.SIGTERM)
    wait_for("FS-UAE to end", lambda: os.waitpid(pid, os.WNOHANG) != (0, 0), timeout=20)


def test_whdload_in_fs_uae(desktop, args):
    """A WHDLoad game, an LHA archive packed by a real tool, imported from a
    clrmamepro DAT by zarvo-dat, found by "Scan new !" through the window, listed
    and started from its letter page by real clicks: the launcher unpacks it into
    the game's folder, boots FS-UAE from the boot folder with the user's WHDLoad
    (the stand-in), which writes its save into the game's folder and paints red;
    FS-UAE knows the quit key and sends it when asked to close. A second start
    finds the save (green): the game's folder was kept."""
    desktop.adopt_orphans()
    folder = BridgeFolder(desktop, args)
    app = folder.app_dir
    source = os.path.join(desktop.work_folder, "install", "StandIn")
    os.makedirs(source)
    with open(os.path.join(source, "StandIn.slave"), "wb") as slave:
        slave.write(b"\x00\x00\x03\xf3 not run: the stand-in ignores its slave")
    with open(os.path.join(source, "StandIn.info"), "wb") as icon:
        icon.write(amiga_icon(["SLAVE=StandIn.slave", "PRELOAD", "(NoVBRMove)"]))
    collection = os.path.join(desktop.work_folder, "WHDLoad packs")
    archive = os.path.join(collection, "0", "StandIn_v1.0.lha")
    os.makedirs(os.path.dirname(archive))
    desktop.run(["sh", "-c", f"cd '{os.path.dirname(source)}' && jlha aq '{archive}' StandIn"])
    with open(archive, "rb") as packed:
        content = packed.read()
    os.makedirs(app + "whdload-boot/C")
    with open(app + "whdload-boot/C/WHDLoad", "wb") as whdload:
        whdload.write(stand_in_whdload())
    name = "0 Stand-In Turbo"  # first on the first page
    dat = os.path.join(desktop.work_folder, "packs.dat")
    with open(dat, "w") as text:
        text.write(f'clrmamepro (\n\tname "Packs"\n)\n\ngame (\n\tname "{name}"\n\trom ( name "StandIn_v1.0.lha" '
                   f'size {len(content)} crc {zlib.crc32(content):08x} )\n)\n')
    desktop.run([args.dat_tool, "import", "--into", app + "zarvo.dat", dat])

    program = Program(folder)
    program.wait_for_main_window()
    close_box(desktop, program.ask_to_scan(collection), "Return")
    wait_for("the archive in the collection file", lambda: f"{name}={archive}\r\n" in read_text(app + "zarvo.sav"))
    page = select_row(program, 0)
    desktop.save(desktop.screenshot(), "whdload-listed")
    save = app + f"whdload/{name}/StandIn/StandIn.save"
    for start, colour in (("first", RED_SCREEN), ("second", GREEN_SCREEN)):
        press_start(program, page)
        clicked = time.monotonic()
        window, pid = wait_for_fs_uae(desktop, f"the emulator window ({start} start)")
        wait_for(f"the stand-in's colour {colour} ({start} start)", lambda: screen_is(window, desktop, colour),
                 timeout=90, interval=0.3)
        print(f"{start} start: the stand-in ran {time.monotonic() - clicked:.1f} s after the click")
        desktop.save(desktop.screenshot(), f"whdload-{start}-start")
        log = folder.fs_uae_log()
        for line in (f"hard_drive_0 = {app}whdload-boot\n", f"hard_drive_1 = {app}whdload/{name}\n",
                     "Using WHDLoad quit key: 59\n"):
            check(line in log, f"fs-uae did not log {line.strip()!r}")
        with open(save, "rb") as written:
            check(written.read() == b"saved by the WHDLoad stand-in\n", "the stand-in's save is not in the game folder")
        with open(app + "whdload-boot/S/Startup-Sequence") as script:
            check('C:WHDLoad Slave="StandIn.slave" PRELOAD QuitKey=89\n' in script.read(),
                  "the start-up script does not start the slave with its icon's tool types")
        wait_for("tmp.uae to be deleted", lambda: not os.path.exists(app + "tmp.uae"), timeout=40)
        close_fs_uae(desktop, folder, pid)
        desktop.xdotool("windowmap", program.window, "windowraise", program.window)
    check(sorted(os.listdir(app + "whdload")) == [name], "the launcher left more than the game's folder")


def run_bridge(desktop, env, *args):
    """Runs the bridge as the desktop would, without waiting for it."""
    return subprocess.Popen([*args], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)


def test_bridge_errors(desktop, args):
    """What stops a start shows a message box, goes to the bridge's log and ends
    the bridge with a non-zero code: an unreadable file, a FIFO as a disk (FS-UAE
    would wait on it for ever), a disk that is not there (FS-UAE would start with
    its drive empty), a configuration without a disk, a missing fs-uae. --install refuses without fs-uae; --install and
    --uninstall register and unregister the handler and the release, keeping the
    other keys of the Wine registry file."""
    root = desktop.work_folder
    bridge = args.bridge
    env = dict(desktop.env, HOME=os.path.join(root, "home"), XDG_DATA_HOME=os.path.join(root, "data"),
               XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_STATE_HOME=os.path.join(root, "state"),
               WINEPREFIX=os.path.join(root, "wine"), QT_QPA_PLATFORM="xcb")
    log_path = os.path.join(root, "state", "zarvo", "uae-bridge.log")
    no_disk = os.path.join(root, "no disk.uae")
    with open(no_disk, "wb") as config:
        config.write(b"config_description=Zarvo Config\r\nfloppy0=\r\nnr_floppies=1\r\n")
    disk = os.path.join(root, "disk 1.adf")
    with open(disk, "wb") as image:
        image.write(bytes(901120))
    good = os.path.join(root, "good.uae")
    with open(good, "wb") as config:
        config.write(f"floppy0={disk}\r\nnr_floppies=1\r\n".encode())
    missing_disk = os.path.join(root, "missing disk.uae")
    with open(missing_disk, "wb") as config:
        config.write(f"floppy0={disk}\r\nfloppy1=/somewhere/disk 2.adf\r\nnr_floppies=2\r\n".encode())
    huge = os.path.join(root, "huge.uae")
    with open(huge, "wb") as config:
        config.write(b"floppy0=/somewhere/disk 1.adf\n" + b"x" * (1 << 20))
    fifo = os.path.join(root, "fifo.adf")
    os.mkfifo(fifo)
    fifo_disk = os.path.join(root, "fifo disk.uae")
    with open(fifo_disk, "wb") as config:
        config.write(f"floppy0={fifo}\r\nnr_floppies=1\r\n".encode())
    cases = (
        ("unreadable file", os.path.join(root, "gone.uae"), env, "gone.uae"),
        ("FIFO as a disk", fifo_disk, env, "is a FIFO, not a disk image file"),
        ("missing disk", missing_disk, env, "The disk /somewhere/disk 2.adf for drive DF1 is not there"),
        ("huge file", huge, env, "larger than an emulator configuration"),
        ("no disk", no_disk, env, "names no disk for the first drive"),
        ("no fs-uae", good, dict(env, PATH=os.path.join(root, "empty")), "Cannot start fs-uae"),
    )
    for name, config, case_env, logged in cases:
        process = run_bridge(desktop, case_env, bridge, config)
        box = wait_for(f"the message box ({name})", lambda: desktop.visible_windows("--pid", process.pid))[0]
        desktop.save(desktop.screenshot(), "bridge-error-" + name.replace(" ", "-"))
        close_box(desktop, box, "Return")
        check(process.wait(timeout=20) == 1, f"the bridge ended with {process.returncode} ({name})")
        with open(log_path, encoding="utf-8") as log:
            last = log.read().splitlines()[-1]
        check("Error: " in last and logged in last, f"the log's last line does not say why ({name}): {last}")

    registry = os.path.join(root, "wine", "user.reg")
    os.makedirs(os.path.dirname(registry))
    wine_file = ("WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-1-2-3-1000\n\n#arch=win64\n\n"
                 "[Software\\\\CodePoet Computing\\\\WinUAE] 1700000000\n#time=1da1b2c3d4e5f60\n"
                 "\"RomPath\"=\"C:\\\\roms\"\n")
    with open(registry, "w") as file:
        file.write(wine_file)
    refused = desktop.run([bridge, "--install"], env=dict(env, PATH=os.path.join(root, "empty")), check_result=False)
    check(refused.returncode == 1 and b"FS-UAE is not installed" in refused.stderr,
          f"--install without fs-uae did not refuse: {refused.returncode} {refused.stderr!r}")
    check(not os.path.exists(os.path.join(root, "data", "applications")), "the refused --install registered")

    desktop.run([bridge, "--install"], env=env)
    with open(registry) as file:
        installed = file.read()
    check(installed == wine_file + '"Version"="WinUAE 0.8.17, Release 3"\n',
          "--install did not add the release to the key, keeping the rest:\n" + installed)
    query = ["xdg-mime", "query", "default", "application/x-zarvo-uae"]
    check(desktop.run(query, env=env).stdout.strip() == b"zarvo-uae-bridge.desktop", "the bridge is not the default")
    check(desktop.run(["xdg-mime", "query", "filetype", good], env=env).stdout.strip() == b"application/x-zarvo-uae",
          "the desktop does not take .uae files for the bridge's type")

    mimeapps = os.path.join(root, "config", "mimeapps.list")
    with open(mimeapps, "a") as file:
        file.write("text/x-other=other.desktop\n")
    desktop.run([bridge, "--uninstall"], env=env)
    with open(mimeapps) as file:
        check("text/x-other=other.desktop\n" in file.read(), "--uninstall dropped another type's default")
    with open(registry) as file:
        check(file.read() == wine_file, "--uninstall did not restore the registry file")
    check(desktop.run(query, env=env, check_result=False).stdout.strip() == b"", "the bridge is still the default")
    check(not os.path.exists(os.path.join(root, "data", "applications", "zarvo-uae-bridge.desktop")),
          "--uninstall left the desktop entry")


SCENARIOS = {
    "demo_data": (test_demo_data, False),
    "emulator_contract": (test_emulator_contract, True),
    "launch_game": (test_launch_game, True),
    "screenshot": (test_screenshot, True),
    "hot_key": (test_hot_key, True),
    "single_instance": (test_single_instance, True),
    "play_in_fs_uae": (test_play_in_fs_uae, True),
    "bridge_errors": (test_bridge_errors, True),
    "long_path_in_fs_uae": (test_long_path_in_fs_uae, True),
    "whdload_in_fs_uae": (test_whdload_in_fs_uae, True),
    "swap_list_in_fs_uae": (test_swap_list_in_fs_uae, True),
    "packed_images_in_fs_uae": (test_packed_images_in_fs_uae, True),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", required=True)
    parser.add_argument("--demo-tool", required=True)
    parser.add_argument("--bridge", help="the FS-UAE bridge, for the scenarios that play in the real emulator")
    parser.add_argument("--dat-tool", help="zarvo-dat, for the scenarios that import a DAT")
    parser.add_argument("--artifacts", required=True, help="folder for the screenshots the test takes")
    args = parser.parse_args()
    return run_scenario(args.scenario, SCENARIOS, args, make_work_folder())


if __name__ == "__main__":
    sys.exit(main())
