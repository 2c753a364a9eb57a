"""What the art scripts share: PNG files written with zlib only (8-bit RGBA, no filters), so the
same pixels give the same bytes on every machine."""
import struct
import zlib


def png_bytes(width, height, pixels):
    """pixels: rows top first, each a list of (r, g, b, a) in 0..255."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))
