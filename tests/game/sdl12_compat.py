"""Runs a whole-game test, or the unit tests' binary with its arguments, against the
SDL2-backed SDL 1.2 (Debian 12's libsdl1.2-compat) instead of the classic library
the game was linked with:

    python3 sdl12_compat.py FOLDER TEST.py
    python3 sdl12_compat.py FOLDER BINARY [ARGUMENTS...]

Where the system's own SDL 1.2 already is sdl12-compat (Debian 13's libsdl1.2debian
is), that library is the one tested and nothing is fetched.

The compatibility library and the runtime packages it needs that are not installed
are fetched with `apt-get download` into FOLDER and unpacked there with `dpkg -x`;
nothing is installed. The game loads them through LD_LIBRARY_PATH, which the test
passes on to it. Before the test runs, the game is started once to see that it
really talks to SDL2 through the compatibility library. When the packages cannot
be fetched, says so and exits with 77, which CTest reports as skipped; when the
environment variable CI is set, it fails instead, for there the package registry
is reachable and a skip would hide a broken step."""
import fcntl
import glob
import os
import re
import subprocess
import sys
import tempfile

SKIPPED = 77
PACKAGE = "libsdl1.2-compat"


def skip(why):
    if os.environ.get("CI"):
        print("FAILED: the SDL2-backed SDL 1.2 (%s) is not available, and CI is set: %s" % (PACKAGE, why))
        sys.exit(1)
    print("SKIPPED: the SDL2-backed SDL 1.2 (%s) is not available: %s" % (PACKAGE, why))
    sys.exit(SKIPPED)


def packages_to_fetch():
    """The compatibility package and what apt would install beside it."""
    simulated = subprocess.run(["apt-get", "-s", "-q", "install", "--no-install-recommends", PACKAGE],
                               capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    if simulated.returncode != 0:
        skip("apt-get cannot resolve it: " + (simulated.stderr.strip().splitlines() or ["no reason given"])[-1])
    wanted = re.findall(r"^Inst (\S+)", simulated.stdout, re.MULTILINE)
    return sorted(set(wanted) | {PACKAGE})


def unpack(folder):
    """Fetches and unpacks once; later runs find the folder ready. Returns the library folders."""
    root = os.path.join(folder, "root")
    ready = os.path.join(folder, "ready")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "lock"), "w") as lock:
        # The start-up and play-through runs may start together: one fetches, the other waits.
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(ready):
            debs = os.path.join(folder, "debs")
            os.makedirs(debs, exist_ok=True)
            for old in glob.glob(os.path.join(debs, "*.deb")):
                os.remove(old)
            names = packages_to_fetch()
            fetched = subprocess.run(["apt-get", "download", "-q"] + names, cwd=debs, capture_output=True, text=True)
            if fetched.returncode != 0:
                skip("apt-get download %s failed: %s" % (" ".join(names), fetched.stderr.strip()[-400:]))
            for deb in sorted(glob.glob(os.path.join(debs, "*.deb"))):
                subprocess.run(["dpkg", "-x", deb, root], check=True)
            with open(ready, "w") as mark:
                mark.write("\n".join(names) + "\n")
    classic = glob.glob(os.path.join(root, "usr/lib/*/sdl12-compat/libSDL-1.2.so.0"))
    if not classic:
        raise SystemExit("%s unpacked, but it holds no libSDL-1.2.so.0 under %s" % (PACKAGE, root))
    # SDL2 and the other libraries unpacked beside it; what is installed serves for the rest.
    return [os.path.dirname(classic[0])] + sorted(
        {os.path.dirname(path) for path in glob.glob(os.path.join(root, "usr/lib/*/*.so*"))})


def talks_to_sdl2(binary, env):
    """The line in which the compatibility library names itself, or None on the classic library."""
    with tempfile.TemporaryDirectory() as empty:
        # In an empty folder start-up stops at the missing font, after SDL has started.
        run = subprocess.run([binary], cwd=empty, capture_output=True, text=True, timeout=120,
                             env=dict(env, SDL_VIDEODRIVER="dummy", SDL12COMPAT_DEBUG_LOGGING="1"))
    said = run.stdout + run.stderr
    return next((l for l in said.splitlines() if "talking to SDL2" in l), None), said


def check_loaded(binary, env):
    """The dynamic loader picks the unpacked library, and it reaches SDL2."""
    linked = subprocess.run(["ldd", binary], env=env, capture_output=True, text=True).stdout
    line = next((l for l in linked.splitlines() if "libSDL-1.2.so.0" in l), "")
    if "sdl12-compat" not in line:
        raise SystemExit("the game does not load the unpacked compatibility library: " + line.strip())
    talking, said = talks_to_sdl2(binary, env)
    if not talking:
        raise SystemExit("the compatibility library did not start SDL2:\n" + said[-2000:])
    print(talking)


def main():
    if len(sys.argv) < 3:
        raise SystemExit("usage: sdl12_compat.py FOLDER TEST.py | FOLDER BINARY [ARGUMENTS...]")
    folder, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    if command[0].endswith(".py"):
        command = [sys.executable] + command
    env = dict(os.environ)
    binary = os.environ["DEEPSURVEY_BINARY"]
    system, _ = talks_to_sdl2(binary, env)
    if system:
        print("the system's own SDL 1.2 is the compatibility library; testing it: " + system)
    else:
        folders = unpack(folder)
        env["LD_LIBRARY_PATH"] = ":".join(folders + [p for p in env.get("LD_LIBRARY_PATH", "").split(":") if p])
        check_loaded(binary, env)
    sys.stdout.flush()
    sys.exit(subprocess.run(command, env=env).returncode)


if __name__ == "__main__":
    main()
