#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the damaged buddy modules and pictures of hostile-probe.sh, from a module Builder made.
#   craft.py random OUT SIZE SEED           SIZE bytes of seeded noise
#   craft.py header-tail OUT SIZE           the module header, then SIZE zero bytes (sparse)
#   craft.py flip BASE OUT OFFSET           BASE with the byte at OFFSET inverted
#   craft.py cut BASE OUT SIZE              the first SIZE bytes of BASE
#   craft.py extra BASE OUT SIZE            BASE and SIZE zero bytes after it
#   craft.py big-record BASE OUT LENGTH DATA
#                                           BASE's header and "[Start]" record, then one record
#                                           announcing LENGTH bytes; DATA 1: that many zero bytes
#                                           follow (sparse), 0: nothing does
#   craft.py slot BASE OUT INDEX PICTURE    BASE with the file of slot INDEX (1 to 72) replaced by
#                                           the bytes of the file PICTURE
#   craft.py frames GIF OUT COUNT           the one-frame GIF with its frame repeated COUNT times
#   craft.py sides GIF OUT WIDTH HEIGHT     the GIF claiming WIDTH x HEIGHT for its screen and frame
import random
import struct
import sys


def records(data):
    """The header and the list of (type, payload) records of a module."""
    header, pos, out = data[:24], 24, []
    while pos < len(data):
        kind, length = struct.unpack_from("<HH", data, pos)
        pos += 4
        if length == 0xFFFF:
            (length,) = struct.unpack_from("<I", data, pos)
            pos += 4
        out.append((kind, data[pos:pos + length]))
        pos += length
    return header, out


def record(kind, payload, announced=None):
    length = len(payload) if announced is None else announced
    if length >= 0xFFFF:
        return struct.pack("<HHI", kind, 0xFFFF, length) + payload
    return struct.pack("<HH", kind, length) + payload


def sparse(path, head, zeros):
    with open(path, "wb") as out:
        out.write(head)
        out.truncate(len(head) + zeros)


def gif_blocks(gif):
    """The GIF's head (signature, screen, global palette), its blocks and its trailer position."""
    flags = gif[10]
    pos = 13 + (3 * 2 ** ((flags & 7) + 1) if flags & 0x80 else 0)
    head, blocks = gif[:pos], []
    while gif[pos] != 0x3B:
        start = pos
        if gif[pos] == 0x21:
            pos += 2
        else:
            image_flags = gif[pos + 9]
            pos += 10 + (3 * 2 ** ((image_flags & 7) + 1) if image_flags & 0x80 else 0) + 1
        while gif[pos]:
            pos += gif[pos] + 1
        pos += 1
        blocks.append(gif[start:pos])
    return head, blocks


def main(argv):
    command = argv[1]
    if command == "random":
        rng = random.Random(int(argv[4]))
        with open(argv[2], "wb") as out:
            out.write(bytes(rng.getrandbits(8) for _ in range(int(argv[3]))))
        return
    if command == "header-tail":
        sparse(argv[2], b"Mallowkin Buddy File\r\n\0\0", int(argv[3]))
        return
    if command == "frames":
        gif = open(argv[2], "rb").read()
        head, blocks = gif_blocks(gif)
        frame = b"".join(b for b in blocks if b[0] == 0x2C or b[1] == 0xF9)
        open(argv[3], "wb").write(head + frame * int(argv[4]) + b";")
        return
    if command == "sides":
        gif = bytearray(open(argv[2], "rb").read())
        width, height = int(argv[4]), int(argv[5])
        struct.pack_into("<HH", gif, 6, width, height)
        head, blocks = gif_blocks(bytes(gif))
        pos = len(head)
        for block in blocks:
            if block[0] == 0x2C:
                struct.pack_into("<HH", gif, pos + 5, width, height)
            pos += len(block)
        open(argv[3], "wb").write(gif)
        return
    base = open(argv[2], "rb").read()
    out = argv[3]
    if command == "flip":
        data = bytearray(base)
        data[int(argv[4])] ^= 0xFF
        open(out, "wb").write(data)
    elif command == "cut":
        open(out, "wb").write(base[:int(argv[4])])
    elif command == "extra":
        sparse(out, base, int(argv[4]))
    elif command == "big-record":
        header, recs = records(base)
        head = header + record(*recs[0]) + record(8, b"", int(argv[4]))
        sparse(out, head, int(argv[4]) if argv[5] == "1" else 0)
    elif command == "slot":
        header, recs = records(base)
        index = int(argv[4])
        picture = open(argv[5], "rb").read()
        recs[index] = (recs[index][0], b"|" + picture)
        open(out, "wb").write(header + b"".join(record(k, p) for k, p in recs))
    else:
        sys.exit("craft.py: no command " + command)


if __name__ == "__main__":
    main(sys.argv)
