#!/usr/bin/env bash
# How fast the game shows its loading screen, and how much memory its start-up takes.
#
#   tools/measure_startup.sh [RUNS] [SECONDS]
#
# Starts `deadacre` RUNS times (default 3) in a 540 x 960 window on a fresh data folder, under a
# virtual X server of its own (Xvfb, software-rendered OpenGL), and reports for each run:
#   lit     the time from the start of the process to the first lit frame: the window holds a
#           picture with something on it (not one flat colour);
#   peak@lit the process's peak resident memory at that moment;
#   peak    its peak resident memory over the first SECONDS seconds (default 6) of the start-up.
# Then the quickest run. With SHOT=FILE.png the lit frame of the last run is kept as a picture.
# Then it starts the game RUNS times more as a returning player: on a data folder whose account
# has answered the consent question and started its first run (made once beforehand by
# build/release/playtest), and reports the time from the start of the process until the panel in
# front of the run is up (the game's log line "The pre-start panel is up"; the game runs with
# --development for its log, which changes nothing of its start-up).
# The game is build/release/deadacre (DEADACRE set to another overrides it; PLAYTEST the tool).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
name=measure_startup
source "$root/tools/measure_common.sh"
runs="${1:-3}"
seconds="${2:-6}"
game="${DEADACRE:-$root/build/release/deadacre}"
tool="${PLAYTEST:-$root/build/release/playtest}"
need_executable "$game" "game"
need_executable "$tool" "play-test tool"
need_commands Xvfb python3

work="$(mktemp -d /tmp/deadacre-startup.XXXXXX)"
server=""
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

# A returning player's data folder: the consent answered, the first run started and left.
cat >"$work/returning.play" <<'PLAY'
wait-for text "Agree"
wait 0.5
tap "Agree"
wait-for text "Ready?"
wait 0.5
tap "Play"
wait 3
PLAY
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tool" --data-dir "$work/returning" --out "$work/out" \
    "$work/returning.play" >"$work/returning.log" 2>&1 || {
    tail -n 5 "$work/returning.log" >&2
    exit 1
}

python3 - "$game" ":$display" "$runs" "$seconds" "$work" <<'EOF'
import ctypes, os, signal, struct, subprocess, sys, time, zlib

game, display, runs, seconds, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XDestroyImage = None  # a macro; the image is freed through its data and itself
x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x.XSetErrorHandler(ctypes.cast(handler, ctypes.c_void_p))

connection = x.XOpenDisplay(display.encode())
if not connection:
    sys.exit("measure_startup: cannot open the display " + display)
root = x.XDefaultRootWindow(connection)


def windows(parent):
    """Every mapped window below the root, deepest last."""
    root_return, parent_return = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(connection, parent, ctypes.byref(root_return), ctypes.byref(parent_return),
                        ctypes.byref(children), ctypes.byref(count)):
        return []
    found = [children[i] for i in range(count.value)]
    if children:
        x.XFree(children)
    result = []
    for window in found:
        result.append(window)
        result.extend(windows(window))
    return result


def lit(window):
    """Whether the window shows something: more than a few per cent of a grid of its pixels
    differ from its corner."""
    attributes = XWindowAttributes()
    if not x.XGetWindowAttributes(connection, window, ctypes.byref(attributes)) or attributes.map_state != 2:
        return False
    if attributes.width < 64 or attributes.height < 64:
        return False
    image = x.XGetImage(connection, window, 0, 0, attributes.width, attributes.height, 0xFFFFFFFF, 2)
    if not image:
        return False
    picture = image.contents
    if picture.bits_per_pixel != 32:
        x.XFree(image)
        return False
    data = ctypes.string_at(picture.data, picture.bytes_per_line * picture.height)
    x.XFree(ctypes.c_void_p(picture.data))
    x.XFree(image)
    corner = data[0:3]
    differ = total = 0
    for row in range(0, attributes.height, 16):
        line = row * picture.bytes_per_line
        for column in range(0, attributes.width, 16):
            at = line + column * 4
            pixel = data[at:at + 3]
            total += 1
            if max(abs(pixel[i] - corner[i]) for i in range(3)) > 24:
                differ += 1
    if differ <= total * 0.02:
        return False
    if os.environ.get("SHOT"):
        rows = bytearray()
        for row in range(attributes.height):
            line = data[row * picture.bytes_per_line:row * picture.bytes_per_line + attributes.width * 4]
            pixels = bytearray(attributes.width * 3)
            pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]
            rows += b"\0" + pixels

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(os.environ["SHOT"], "wb") as shot:
            shot.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", attributes.width,
                                                                               attributes.height, 8, 2, 0, 0, 0)) +
                       chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))
    return True


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


environment = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1",
                   GALLIUM_DRIVER="llvmpipe")
results = []
for run in range(runs):
    data = os.path.join(work, f"data{run}")
    start = time.monotonic()
    process = subprocess.Popen([game, "--size", "540x960", "--data-dir", data], env=environment,
                               stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, f"game{run}.log"), "w"))
    lit_at = None
    peak_at_lit = 0
    peak = 0
    while time.monotonic() - start < seconds and process.poll() is None:
        peak = max(peak, peak_kib(process.pid))
        if lit_at is None:
            for window in windows(root):
                if lit(window):
                    lit_at = time.monotonic() - start
                    peak_at_lit = peak_kib(process.pid)
                    break
        else:
            time.sleep(0.05)
    peak = max(peak, peak_kib(process.pid))
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    elif process.returncode != 0:
        sys.exit(f"measure_startup: the game ended with {process.returncode}; its log: "
                 + open(os.path.join(work, f"game{run}.log")).read()[-2000:])
    shown = f"{lit_at:.3f} s" if lit_at is not None else f"not lit within {seconds:g} s"
    print(f"run {run + 1}: lit {shown}, peak@lit {peak_at_lit / 1024:.0f} MiB, "
          f"peak {peak / 1024:.0f} MiB over {seconds:g} s")
    results.append((lit_at if lit_at is not None else float("inf"), peak_at_lit, peak))

best = min(results)
print(f"quickest: lit {best[0]:.3f} s, peak@lit {best[1] / 1024:.0f} MiB; "
      f"highest peak {max(r[2] for r in results) / 1024:.0f} MiB")

import shutil, threading
shown = []
for run in range(runs):
    data = os.path.join(work, f"returning{run}")
    shutil.copytree(os.path.join(work, "returning"), data)
    start = time.monotonic()
    process = subprocess.Popen([game, "--size", "540x960", "--data-dir", data, "--development"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    up = []

    def watch():
        for line in process.stderr:
            if "The pre-start panel is up" in line and not up:
                up.append(time.monotonic() - start)

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()
    while not up and time.monotonic() - start < seconds + 10 and process.poll() is None:
        time.sleep(0.01)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    shown.append(up[0] if up else float("inf"))
    print(f"returning {run + 1}: pre-start panel " + (f"{up[0]:.3f} s" if up else "not up"))
print(f"quickest returning: pre-start panel {min(shown):.3f} s")
EOF
