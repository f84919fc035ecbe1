#!/usr/bin/env python3
"""xwd2png.py IN.xwd OUT.png [X Y W H]: a 24/32-bit ZPixmap window dump as a PNG, cropped."""
import struct, sys, zlib

data = open(sys.argv[1], 'rb').read()
head = struct.unpack('>25I', data[:100])
size, fmt, depth, width, height = head[0], head[2], head[3], head[4], head[5]
byte_order, bpp, stride, ncolors = head[7], head[11], head[12], head[19]
assert fmt == 2 and bpp in (24, 32), (fmt, bpp)
pixels = data[size + 12 * ncolors:]
x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) > 6 else (0, 0, width, height)
step = bpp // 8
rows = []
for row in range(y, y + h):
    line = pixels[row * stride + x * step:row * stride + (x + w) * step]
    out = bytearray(b'\0')
    for i in range(0, len(line), step):
        b, g, r = (line[i], line[i + 1], line[i + 2]) if byte_order == 0 else (line[i + 3], line[i + 2], line[i + 1])
        out += bytes((r, g, b))
    rows.append(bytes(out))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
