"""A private X desktop for the end-to-end tests: an Xvfb server, xdotool input,
screenshots read as pixels, and a temporary program folder with the test emulator
installed as the desktop's handler of ".uae" files."""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time
import traceback

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests
SCREEN = (1024, 768)

# Variables through which a real session would steer xdg-open or Qt towards a
# desktop environment; the tests use the generic XDG mechanism only.
SESSION_VARIABLES = (
    "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "XDG_SESSION_TYPE", "DESKTOP_SESSION",
    "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
    "LXQT_SESSION_CONFIG", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "BROWSER", "XAUTHORITY",
    "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CONFIG_DIRS",
)


class Failure(Exception):
    """A check of an end-to-end test failed."""


class Skip(Exception):
    """The test cannot run here (no X display can be had)."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, condition, timeout=30.0, interval=0.1):
    """Polls `condition` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Image:
    """An RGB screenshot; coordinates relative to the captured window."""

    def __init__(self, ppm):
        fields = []
        position = 0
        while len(fields) < 4:
            while ppm[position:position + 1].isspace():
                position += 1
            if ppm[position:position + 1] == b"#":
                position = ppm.index(b"\n", position) + 1
                continue
            end = position
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[position:end])
            position = end
        check(fields[0] == b"P6" and fields[3] == b"255", "the screenshot is not an 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.ppm = ppm
        self.pixels = ppm[position + 1:]

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])

    def region(self, left=0, top=0, right=None, bottom=None):
        right = self.width if right is None else min(right, self.width)
        bottom = self.height if bottom is None else min(bottom, self.height)
        return max(left, 0), max(top, 0), right, bottom

    def count(self, matches, region=None):
        left, top, right, bottom = self.region(*(region or ()))
        return sum(1 for y in range(top, bottom) for x in range(left, right) if matches(self.pixel(x, y)))

    def bounding_box(self, matches, region=None, min_per_row=1):
        """(left, top, right, bottom) of the matching pixels, rows with fewer than
        `min_per_row` matches left out; None when nothing matches."""
        left, top, right, bottom = self.region(*(region or ()))
        box = None
        for y in range(top, bottom):
            xs = [x for x in range(left, right) if matches(self.pixel(x, y))]
            if len(xs) < min_per_row:
                continue
            if box is None:
                box = [xs[0], y, xs[-1] + 1, y + 1]
            else:
                box = [min(box[0], xs[0]), box[1], max(box[2], xs[-1] + 1), y + 1]
        return tuple(box) if box else None

    def crop_bytes(self, region):
        left, top, right, bottom = self.region(*region)
        rows = []
        for y in range(top, bottom):
            start = (y * self.width + left) * 3
            rows.append(self.pixels[start:start + (right - left) * 3])
        return b"".join(rows)


def near(colour, tolerance=40):
    return lambda pixel: all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class Desktop:
    """An Xvfb server of its own (or, without Xvfb, the display the tests were
    given) and the environment of programs that run on it."""

    def __init__(self, work_folder, artifacts):
        self.work_folder = work_folder
        self.artifacts = artifacts
        self.server = None
        self.stoppers = []  # run by close(), after a failure's screenshot
        self.adopting = False
        display = self._start_xvfb()
        if display is None:
            display = os.environ.get("DISPLAY")
            if not display:
                raise Skip("no X display: neither Xvfb nor $DISPLAY is available")
        self.display = display
        self.env = {k: v for k, v in os.environ.items() if k not in SESSION_VARIABLES}
        self.env["DISPLAY"] = display
        wait_for("the X display " + display, lambda: self.xdotool("getmouselocation", check_result=False) is not None,
                 timeout=15)

    def _start_xvfb(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            return None
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            [xvfb, "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise Failure("Xvfb did not report its display number")
        return ":" + number.decode().strip()

    def adopt_orphans(self):
        """Makes this process the reaper of the processes that its children leave
        behind (xdg-open, the emulator that the bridge starts in a session of its
        own), so that a test can end one by its process id and see it gone, also
        where the init process does not reap."""
        PR_SET_CHILD_SUBREAPER = 36
        libc = ctypes.CDLL(None, use_errno=True)
        check(libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0, "cannot become the reaper of orphaned processes")
        self.adopting = True

    def end_process(self, pid, timeout=10):
        """Ends an adopted process by its id (SIGTERM, then SIGKILL) and reaps it."""
        os.kill(pid, signal.SIGTERM)
        deadline = time.monotonic() + timeout
        while os.waitpid(pid, os.WNOHANG) == (0, 0):
            if time.monotonic() > deadline:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                raise Failure(f"process {pid} did not end on SIGTERM within {timeout} s")
            time.sleep(0.05)

    def start(self, args, env=None):
        """A helper process that close() ends."""
        process = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        self.stoppers.append(lambda: stop_process(process))
        return process

    def close(self):
        for stop in reversed(self.stoppers):
            stop()
        if self.server:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
        if self.adopting:
            # What is still running was left by a failed test: end it, then reap all.
            for pid in children_of(os.getpid()):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            while True:
                try:
                    os.waitpid(-1, 0)
                except ChildProcessError:
                    break

    def run(self, args, env=None, check_result=True, timeout=30):
        result = subprocess.run(args, env=env or self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=timeout)
        if check_result and result.returncode != 0:
            raise Failure(f"{' '.join(map(str, args))} failed ({result.returncode}): {result.stderr.decode().strip()}")
        return result

    def xdotool(self, *args, check_result=True):
        """xdotool's output, or None when it fails and `check_result` is false."""
        result = self.run(["xdotool", *map(str, args)], check_result=check_result)
        return result.stdout.decode() if result.returncode == 0 else None

    def visible_windows(self, *search):
        output = self.xdotool("search", "--all", "--onlyvisible", *search, check_result=False)
        return [int(w) for w in output.split()] if output else []

    def window_name(self, window):
        return (self.xdotool("getwindowname", window, check_result=False) or "").strip()

    def window_geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).split():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def focused_window(self):
        return int(self.xdotool("getwindowfocus", "-f").strip())

    def click(self, window, x, y):
        # One xdotool run keeps the move before the click; "mousemove --sync" would
        # hang when the pointer already stands at the place.
        self.xdotool("windowraise", window, "mousemove", "--window", window, x, y, "click", 1)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def screenshot(self, window="root"):
        return Image(self.run(["import", "-window", str(window), "-depth", "8", "ppm:-"]).stdout)

    def save(self, image, name):
        """Keeps a screenshot as PNG among the test's artifacts, for a person to look at."""
        os.makedirs(self.artifacts, exist_ok=True)
        subprocess.run(["convert", "ppm:-", os.path.join(self.artifacts, name + ".png")], input=image.ppm,
                       check=False, capture_output=True)


class ProgramFolder:
    """A temporary program folder with the demo data, a copy of the program and
    the test emulator installed for a home of its own."""

    def __init__(self, desktop, args, kickstarts=("kick13.rom",), version=None, folder_name="ZarVO"):
        self.desktop = desktop
        self.args = args
        root = desktop.work_folder
        self.app_dir = os.path.join(root, folder_name) + "/"
        self.home = os.path.join(root, "home")
        self.data_home = os.path.join(root, "xdg-data")
        self.config_home = os.path.join(root, "xdg-config")
        self.runtime_dir = os.path.join(root, "runtime")
        self.wine_prefix = os.path.join(root, "wine")
        for folder in (self.home, self.data_home, self.config_home):
            os.makedirs(folder, exist_ok=True)
        os.makedirs(self.runtime_dir, mode=0o700, exist_ok=True)
        self.env = dict(desktop.env, HOME=self.home, XDG_DATA_HOME=self.data_home, XDG_CONFIG_HOME=self.config_home,
                        XDG_CACHE_HOME=os.path.join(root, "cache"), XDG_STATE_HOME=os.path.join(root, "xdg-state"),
                        XDG_RUNTIME_DIR=self.runtime_dir, WINEPREFIX=self.wine_prefix, QT_QPA_PLATFORM="xcb")

        desktop.run([args.demo_tool, self.app_dir], env=self.env)
        shutil.copy2(args.program, self.app_dir + "zarvo")
        for kickstart in kickstarts:
            with open(self.app_dir + kickstart, "wb") as rom:
                rom.write(b"not a real Kickstart ROM: the launcher only tests that it exists\n")
        self.install_emulator(version)

    def install_emulator(self, version):
        install = [self.args.emulator, "--install", self.data_home, os.path.join(self.wine_prefix, "user.reg")]
        self.desktop.run(install + ([version] if version else []), env=self.env)
        self.state = os.path.join(self.data_home, "zarvo-test-emulator")

    def received_log(self):
        try:
            with open(os.path.join(self.state, "received.log")) as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def received_config(self):
        with open(os.path.join(self.state, "received.uae"), "rb") as config:
            return config.read()

    def quit_emulator(self):
        self.desktop.run([self.args.emulator, "--quit", self.data_home], env=self.env)
        wait_for("the test emulator to close", lambda: not self.desktop.visible_windows("--class", "PCsuxRox"))


class BridgeFolder(ProgramFolder):
    """A program folder as scripts/run.sh lays it out: the bridge beside the
    program, registered with `--install` as the desktop's handler of ".uae" files
    for a home of its own, and placeholder files for the three Kickstart images.
    The folder's name holds UTF-8 and "=", so every path the bridge passes on does;
    the demo disks' names hold blanks."""

    def __init__(self, desktop, args):
        super().__init__(desktop, args, kickstarts=("kick13.rom", "kick20.rom", "kick30.rom"), folder_name="Zär=VO")

    def install_emulator(self, version):
        self.bridge = self.app_dir + "zarvo-uae-bridge"
        shutil.copy2(self.args.bridge, self.bridge)
        # The one test-only setting: the emulator runs as fast as it can.
        self.env["ZARVO_BRIDGE_TEST_WARP"] = "1"
        self.desktop.run([self.bridge, "--install"], env=self.env)
        self.log_path = os.path.join(self.env["XDG_STATE_HOME"], "zarvo", "uae-bridge.log")
        self.fs_uae_log_path = os.path.join(self.data_home, "zarvo", "fs-uae", "Cache", "Logs", "fs-uae.log.txt")

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def fs_uae_log(self):
        with open(self.fs_uae_log_path, encoding="utf-8", errors="replace") as log:
            return log.read()


class Program:
    """The real program started from a program folder, and what a user sees of it."""

    TITLE = "^ZarVO v0"
    SCAN_BUTTON = (45, 388)  # "Scan new !" in the main window, as the window lays it out

    def __init__(self, folder, name="zarvo", env=None):
        self.folder = folder
        self.desktop = folder.desktop
        self.log_path = os.path.join(self.desktop.work_folder, name + ".log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen([folder.app_dir + "zarvo"], cwd=self.desktop.work_folder,
                                        env=env or folder.env,
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        self.window = None
        self.desktop.stoppers.append(self.stop)

    def windows(self):
        return self.desktop.visible_windows("--pid", self.process.pid)

    def wait_for_main_window(self):
        def main_window():
            check(self.process.poll() is None, f"the program ended early with {self.process.returncode}")
            found = self.desktop.visible_windows("--pid", self.process.pid, "--name", self.TITLE)
            return found[0] if found else None

        self.window = wait_for("the main window", main_window)
        wait_for("the scratch folder", lambda: os.path.isdir(self.folder.app_dir + "ziptmp"))
        wait_for_start_up(self.screenshot)
        return self.window

    def new_boxes(self):
        """Visible windows of the program other than its main window: its message boxes."""
        return [w for w in self.windows() if w != self.window]

    def ask_to_scan(self, folder):
        """Clicks "Scan new !" and answers the folder dialog with `folder`, as a user
        does; returns the warning box that comes before the scan, focused, so that
        Return starts the scan."""
        self.desktop.click(self.window, *self.SCAN_BUTTON)
        dialog = wait_for("the folder dialog", lambda: (self.new_boxes() or [None])[0])
        self.desktop.focus(dialog)
        self.desktop.xdotool("type", "--delay", "5", folder)
        self.desktop.key("Return")
        wait_for("the folder dialog to close", lambda: dialog not in self.new_boxes())
        # Qt may show and drop a window of its own meanwhile: the box is the one that takes the focus.
        return wait_for("the warning box", lambda: next((box for box in self.new_boxes() if self.desktop.xdotool(
            "windowfocus", "--sync", box, check_result=False) is not None), None))

    def screenshot(self):
        return self.desktop.screenshot(self.window)

    def stop(self):
        stop_process(self.process)
        self.log.close()

    def output(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")


def children_of(parent):
    """Process ids whose parent is `parent`, from /proc."""
    children = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    # The name in parentheses may hold blanks; the parent id follows the state.
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == parent:
                children.append(int(entry))
    return children


def stop_process(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def is_summary_red(pixel):
    r, g, b = pixel
    return r > 170 and g < 90 and b < 90


def is_highlight(pixel):
    r, g, b = pixel
    return b >= 110 and b - r >= 60 and b - g >= 30


def make_work_folder():
    return tempfile.mkdtemp(prefix="zarvo-e2e-")


def wait_for_start_up(screenshot):
    """Waits until the start-up sequence, which runs right after the window is first
    shown, is done: the summary line carries its red text and the window stands still.
    `screenshot` takes a picture of the main window."""
    wait_for("the summary line", lambda: screenshot().count(is_summary_red, (0, 325, 640, 355)) > 30)
    previous = [None]

    def settled():
        current = screenshot().pixels
        same = current == previous[0]
        previous[0] = current
        return same

    wait_for("the window to settle", settled, interval=0.2)


class NoDesktop:
    """Stands in for the desktop in the scenarios that need no display."""

    def __init__(self, work_folder):
        self.work_folder = work_folder
        self.env = dict(os.environ)

    def close(self):
        pass


def run_scenario(name, scenarios, args, work_folder):
    """Runs the scenario `name` of `scenarios` (name: (test, needs_display)) in
    `work_folder`, which it removes afterwards. On a failure it saves a screenshot
    to args.artifacts and prints the output of every program that logged to a
    "*.log" file in the work folder. Returns the process's exit code: 0, 1, or SKIP."""
    test, needs_display = scenarios[name]
    desktop = None
    try:
        desktop = Desktop(work_folder, args.artifacts) if needs_display else NoDesktop(work_folder)
        test(desktop, args)
        print(f"{name}: passed")
        return 0
    except Skip as reason:
        print(f"{name}: skipped: {reason}")
        return SKIP
    except Exception as error:
        print(f"{name}: FAILED: {error}")
        if not isinstance(error, Failure):
            traceback.print_exc()
        if isinstance(desktop, Desktop):
            try:
                desktop.save(desktop.screenshot(), "failure")
                print(f"screenshot of the failure: {os.path.join(args.artifacts, 'failure.png')}")
            except Exception:
                pass  # the display itself may be what failed
        for log in sorted(f for f in os.listdir(work_folder) if f.endswith(".log")):
            with open(os.path.join(work_folder, log), errors="replace") as output:
                text = output.read()
            if text:
                print(f"--- output of {log[:-4]} ---\n{text}")
        return 1
    finally:
        if desktop:
            desktop.close()
        shutil.rmtree(work_folder, ignore_errors=True)
