#!/usr/bin/env python3
"""An independent accepting peer of the packet protocol, for one client.

  packet_peer.py CERT KEY PASSWORD

Listens on 127.0.0.1 (an ephemeral port, printed as "LISTENING <port>"),
speaks TLS, reads and writes frames, runs the server side of the login
handshake with the password kept as a stored hash, then sends "ready\\n" as
game text, collects the client's game text until a line "quit", and answers
"bye <lines> <sha256 of the text>\\n" in one compressed bundle of two packets.
"""
import hashlib
import secrets
import socket
import ssl
import struct
import sys
import zlib

SERVER_LABEL = "srv:"
CLIENT_LABEL = "clnt:"
BASE32 = "0123456789abcdefghijklmnopqrstuv"
GAME_TEXT = 4352


def fail(message):
    print("PEER FAILED: " + message, flush=True)
    sys.exit(1)


def h(text):
    return hashlib.sha256(text.encode()).hexdigest()


def random_text(n):
    return "".join(secrets.choice(BASE32) for _ in range(n))


class Framed:
    def __init__(self, conn):
        self.conn = conn
        self.data = b""
        self.packets = []

    def read_exact(self, n):
        while len(self.data) < n:
            chunk = self.conn.recv(65536)
            if not chunk:
                fail("connection closed")
            self.data += chunk
        out, self.data = self.data[:n], self.data[n:]
        return out

    def next_packet(self):
        while not self.packets:
            size, crypto = struct.unpack("<HB", self.read_exact(3))
            if crypto != 0 or size == 0:
                fail("bad frame header")
            body = self.read_exact(size)
            kind, content = body[0], body[1:]
            if kind & 0x01:
                content = zlib.decompress(content)
            if kind & 0x10:
                at = 0
                while at < len(content):
                    (n,) = struct.unpack_from("<H", content, at)
                    self.packets.append(content[at + 2:at + 2 + n])
                    at += 2 + n
            else:
                self.packets.append(content)
        packet = self.packets.pop(0)
        return struct.unpack_from("<H", packet)[0], packet[2:]

    def send_frame(self, content, kind):
        if len(content) > 11:
            packed = zlib.compress(content)
            if len(packed) <= len(content):
                content, kind = packed, kind | 0x01
        body = bytes([kind]) + content
        self.conn.sendall(struct.pack("<HB", len(body), 0) + body)

    def send_packet(self, ptype, payload):
        self.send_frame(struct.pack("<H", ptype) + payload, 0x00)

    def send_bundle(self, packets):
        content = b"".join(struct.pack("<H", len(p) + 2) + struct.pack("<H", t) + p for t, p in packets)
        self.send_frame(content, 0x10)


def login(framed, password):
    ptype, payload = framed.next_packet()
    if ptype != 2:
        fail("expected the client nonce, got type %d" % ptype)
    client_nonce, user = payload.decode().split("\n", 1)
    if len(client_nonce) != 16 or any(c not in BASE32 for c in client_nonce):
        fail("bad client nonce %r" % client_nonce)
    salt = random_text(16)
    header = "00:20:" + salt
    key = h("20:" + salt + ":" + password)[:32]
    server_nonce = random_text(16)
    proof = h(SERVER_LABEL + client_nonce + ":" + user + ":" + key)
    framed.send_packet(3, (server_nonce + "\n" + header + "\n" + proof).encode())
    ptype, payload = framed.next_packet()
    if ptype != 4 or payload.decode() != h(CLIENT_LABEL + server_nonce + ":" + user + ":" + key):
        fail("client proof refused")


def main():
    cert, key, password = sys.argv[1:4]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(20)
    print("LISTENING %d" % listener.getsockname()[1], flush=True)
    raw, _ = listener.accept()
    raw.settimeout(20)
    framed = Framed(context.wrap_socket(raw, server_side=True))
    login(framed, password)
    framed.send_packet(GAME_TEXT, b"ready\n")
    text = b""
    while not text.endswith(b"quit\n"):
        ptype, payload = framed.next_packet()
        if ptype == GAME_TEXT:
            text += payload
    lines = text.count(b"\n")
    answer = ("bye %d %s\n" % (lines, hashlib.sha256(text).hexdigest())).encode()
    framed.send_bundle([(GAME_TEXT, answer[:10]), (GAME_TEXT, answer[10:])])
    try:
        framed.conn.recv(1)  # until the client goes
    except (OSError, ssl.SSLError):
        pass


if __name__ == "__main__":
    main()
