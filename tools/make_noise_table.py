#!/usr/bin/env python3
"""Writes src/levelgen/static_perlin_data.inc: the 128 x 128 grey levels of the ground's cloud
noise. A smooth picture that tiles (a sum of four octaves of value noise on a torus), scaled to
the designers' mean 0.521 and spread 0.164, with the designers' own values at the cells they
gave. Run it again only to change the picture; the game reads the stored table."""
import math, random, sys

N = 128
GIVEN = {
    0: "0.741 0.600 0.498 0.510 0.510 0.588 0.643 0.553 0.459 0.404",
    1: "0.722 0.584 0.443 0.451 0.502 0.580 0.663 0.651 0.576 0.459",
    2: "0.518 0.404 0.322 0.376 0.447 0.518 0.627 0.667 0.651 0.475",
    64: "0.482 0.412 0.361 0.373 0.380 0.373 0.475 0.608 0.678 0.635",
    127: "0.722 0.514 0.514 0.545 0.541 0.502 0.541 0.510 0.451 0.322",
}

def octave(rng, cells):
    lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    step = N / cells
    def smooth(t):
        return t * t * (3 - 2 * t)
    out = [[0.0] * N for _ in range(N)]
    for y in range(N):
        gy = y / step
        y0 = int(gy) % cells
        y1 = (y0 + 1) % cells
        ty = smooth(gy - int(gy))
        for x in range(N):
            gx = x / step
            x0 = int(gx) % cells
            x1 = (x0 + 1) % cells
            tx = smooth(gx - int(gx))
            a = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * tx
            b = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * tx
            out[y][x] = a + (b - a) * ty
    return out

def stats(grid):
    values = [v for row in grid for v in row]
    mean = sum(values) / len(values)
    sd = math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))
    diff = sum(abs(grid[y][x] - grid[y][(x + 1) % N]) + abs(grid[y][x] - grid[(y + 1) % N][x])
               for y in range(N) for x in range(N)) / (2 * N * N)
    return mean, sd, diff

def main():
    rng = random.Random(20261229)
    layers = [(octave(rng, 8), 1.0), (octave(rng, 16), 0.8), (octave(rng, 32), 0.8), (octave(rng, 64), 0.6)]
    grid = [[sum(layer[y][x] * weight for layer, weight in layers) for x in range(N)] for y in range(N)]
    mean, sd, _ = stats(grid)
    grid = [[min(254 / 255, max(0.0, 0.521 + (v - mean) / sd * 0.164)) for v in row] for row in grid]
    fixed = {}
    for row, text in GIVEN.items():
        for column, value in enumerate(text.split()):
            fixed[(row, column)] = float(value)
    # Blend the given cells in: hold them, and relax their neighbourhood towards its neighbours.
    near = {(y % N, x % N) for (r, c) in fixed for y in range(r - 4, r + 5) for x in range(c - 4, c + 5)}
    for _ in range(60):
        for (r, c), value in fixed.items():
            grid[r][c] = value
        for (y, x) in near:
            if (y, x) in fixed:
                continue
            grid[y][x] = (grid[y][(x + 1) % N] + grid[y][(x - 1) % N] + grid[(y + 1) % N][x] +
                          grid[(y - 1) % N][x] + 2 * grid[y][x]) / 6
    for (r, c), value in fixed.items():
        grid[r][c] = value
    levels = [[min(254, max(0, round(v * 255))) for v in row] for row in grid]
    for (r, c), value in fixed.items():
        assert round(levels[r][c] / 255, 3) == value, (r, c)
    mean, sd, diff = stats([[v / 255 for v in row] for row in levels])
    print(f"mean {mean:.3f} sd {sd:.3f} neighbour difference {diff:.3f}", file=sys.stderr)
    with open(sys.argv[1] if len(sys.argv) > 1 else "src/levelgen/static_perlin_data.inc", "w") as out:
        out.write("// The grey levels of the ground's cloud noise, 128 rows of 128, written by\n")
        out.write("// tools/make_noise_table.py.\n")
        for row in levels:
            out.write('"' + "".join(f"{v:02x}" for v in row) + '"\n')

main()
