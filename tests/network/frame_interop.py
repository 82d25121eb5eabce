#!/usr/bin/env python3
"""Independent reading and writing of the frame format with Python's zlib.

  frame_interop.py decode STREAM   check every frame of STREAM strictly and
                                   print each packet as one hex line
  frame_interop.py encode STREAM   write a stream of frames built here and
                                   print the packets it carries, one hex line each
"""
import os
import random
import struct
import sys
import zlib

MAX_BODY = 65529


def fail(message):
    print("BAD: " + message)
    sys.exit(1)


def inflate_whole(data):
    d = zlib.decompressobj()
    out = d.decompress(data)
    if not d.eof or d.unused_data or d.unconsumed_tail:
        fail("zlib stream does not end exactly at the end of the body")
    return out


def split_bundle(content):
    packets, at = [], 0
    while at < len(content):
        if at + 2 > len(content):
            fail("bundle ends inside a length")
        (n,) = struct.unpack_from("<H", content, at)
        at += 2
        if n == 0 or at + n > len(content):
            fail("bad sub-frame length %d" % n)
        packets.append(content[at:at + n])
        at += n
    if len(packets) < 2:
        fail("bundle with %d packets" % len(packets))
    return packets


def decode(stream):
    at = 0
    while at < len(stream):
        if at + 3 > len(stream):
            fail("stream ends inside a header")
        size, crypto = struct.unpack_from("<HB", stream, at)
        at += 3
        if not 1 <= size <= MAX_BODY or crypto != 0 or at + size > len(stream):
            fail("bad header size %d crypto %d" % (size, crypto))
        body = stream[at:at + size]
        at += size
        kind, content = body[0], body[1:]
        if kind not in (0x00, 0x01, 0x10, 0x11):
            fail("type byte %#x" % kind)
        if kind & 0x01:
            packed = content
            content = inflate_whole(packed)
            # One call at the default level: zlib here must give the same bytes.
            if zlib.compress(content) != packed or len(packed) > len(content):
                fail("compressed body differs from zlib.compress")
        elif len(content) > 11 and len(zlib.compress(content)) <= len(content):
            fail("compressible content of %d bytes sent raw" % len(content))
        packets = split_bundle(content) if kind & 0x10 else [content]
        for p in packets:
            if not 1 <= len(p) <= 65000:
                fail("packet of %d bytes" % len(p))
            print(p.hex())


def frame(kind, content, compress):
    if compress:
        packed = zlib.compress(content)
        if len(packed) <= len(content):
            kind, content = kind | 0x01, packed
    body = bytes([kind]) + content
    return struct.pack("<HB", len(body), 0) + body


def encode(path):
    rng = random.Random(8)
    text = b"\x00\x11The rat bites you.  You hit the rat.\r\n" * 40
    noise = bytes(rng.getrandbits(8) for _ in range(3000))
    out, carried = bytearray(), []

    def plain(packet, compress):
        out.extend(frame(0x00, packet, compress))
        carried.append(packet)

    def bundle(packets, compress):
        content = b"".join(struct.pack("<H", len(p)) + p for p in packets)
        out.extend(frame(0x10, content, compress))
        carried.extend(packets)

    plain(b"\x00\x11look", False)
    plain(text, True)
    plain(noise, True)
    plain(b"A" * 12, True)
    bundle([b"\x02\x00abc", b"\x00\x11hello"], False)
    bundle([text, b"\x00\x11" + b"x" * 500, noise[:20]], True)
    plain(bytes(rng.getrandbits(8) for _ in range(65000)), False)
    plain(b"\x00\x11" + b"long line " * 6499, True)
    with open(path, "wb") as f:
        f.write(out)
    for p in carried:
        print(p.hex())


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("decode", "encode"):
        print(__doc__)
        sys.exit(2)
    if sys.argv[1] == "decode":
        with open(sys.argv[2], "rb") as f:
            decode(f.read())
    else:
        encode(sys.argv[2])
