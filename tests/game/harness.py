"""Drives the real game binary in a real X window under Xvfb: real key and
mouse events through xdotool, screenshots through xwd, pixels read from PPM."""
import os
import shutil
import subprocess
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Screenshot:
    """An RGB picture of the whole X screen."""

    def __init__(self, ppm_bytes):
        fields, pos = [], 0
        while len(fields) < 4:
            while ppm_bytes[pos:pos + 1].isspace():
                pos += 1
            if ppm_bytes[pos:pos + 1] == b"#":
                pos = ppm_bytes.index(b"\n", pos) + 1
                continue
            end = pos
            while not ppm_bytes[end:end + 1].isspace():
                end += 1
            fields.append(ppm_bytes[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm_bytes[pos + 1:pos + 1 + self.width * self.height * 3]

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def count(self, x1, y1, x2, y2, predicate):
        """How many pixels of the box (inclusive) satisfy predicate(r, g, b)."""
        n = 0
        for y in range(y1, y2 + 1):
            row = (y * self.width) * 3
            for x in range(x1, x2 + 1):
                i = row + x * 3
                if predicate(self.data[i], self.data[i + 1], self.data[i + 2]):
                    n += 1
        return n

    def distinct_colours(self, x1, y1, x2, y2):
        colours = set()
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                colours.add(self.rgb(x, y))
        return colours


class Game:
    """The game running in a copy of a data folder on its own X display."""

    def __init__(self, binary, data_dir=None, output_dir=None, name="game"):
        self.binary = binary
        self.data_dir = data_dir or os.path.join(SOURCE_DIR, "data")
        self.output_dir = output_dir
        self.name = name
        self.shots = 0
        self.xvfb = None
        self.process = None
        self.work = tempfile.mkdtemp(prefix="deepsurvey-game-")
        self.folder = os.path.join(self.work, "data")
        shutil.copytree(self.data_dir, self.folder)

    def __enter__(self):
        self.display = self._start_xvfb()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.log = open(os.path.join(self.work, "game.log"), "w+")
        self.process = subprocess.Popen([self.binary], cwd=self.folder, env=self.env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self._wait_for_window()
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def _start_xvfb(self):
        """Lets Xvfb choose a free display itself, so parallel runs never share one."""
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return ":" + number

    def _wait_for_window(self, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the game ended during start-up: " + self.output())
            found = subprocess.run(["xdotool", "search", "--name", "Deep Survey"], env=self.env,
                                   capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.strip():
                self.window = found.stdout.split()[0]
                return
            time.sleep(0.1)
        raise RuntimeError("the game window never appeared")

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def key(self, name, hold=0.0):
        """Presses and releases a key; held for `hold` seconds."""
        if hold:
            self.xdotool("keydown", name)
            time.sleep(hold)
            self.xdotool("keyup", name)
        else:
            self.xdotool("key", name)
        time.sleep(0.15)

    def move(self, x, y):
        self.xdotool("mousemove", x, y)
        time.sleep(0.15)

    def click(self, x, y):
        """Moves there, lets the game see the motion, then clicks."""
        self.move(x, y)
        self.xdotool("mousedown", 1)
        time.sleep(0.15)
        self.xdotool("mouseup", 1)
        time.sleep(0.2)

    def wait(self, seconds):
        time.sleep(seconds)

    def screenshot(self, label):
        """Takes the whole screen; keeps it as PNG in the output folder."""
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, check=True).stdout
        ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, capture_output=True, check=True).stdout
        if self.output_dir:
            os.makedirs(self.output_dir, exist_ok=True)
            self.shots += 1
            path = os.path.join(self.output_dir, "%s-%02d-%s.png" % (self.name, self.shots, label))
            subprocess.run(["convert", "xwd:-", path], input=xwd, check=True)
        return Screenshot(ppm)

    def wait_exit(self, timeout=10):
        return self.process.wait(timeout=timeout)
