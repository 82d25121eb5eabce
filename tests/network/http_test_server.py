#!/usr/bin/env python3
"""Loopback HTTP server for the downloader tests.

Prints "PORT <n>" once listening on 127.0.0.1 with an ephemeral port.
With --cert and --key it speaks TLS. Each path picks one behaviour.
"""
import argparse
import socketserver
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, HTTPServer


def pattern(n):
    return bytes((i * 7 + 3) % 251 for i in range(n))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()

    def do_GET(self):
        path, _, query = self.path.partition("?")
        params = dict(p.split("=", 1) for p in query.split("&") if "=" in p)
        n = int(params.get("n", "1000"))
        body = pattern(n)
        if path == "/file":
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % n + body)
        elif path == "/chunked":
            out = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
            for i in range(0, n, 3000):
                piece = body[i:i + 3000]
                out += b"%x\r\n" % len(piece) + piece + b"\r\n"
            self.raw(out + b"0\r\n\r\n")
        elif path == "/chunked-cut":
            self.raw(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n")
        elif path == "/noclen":
            self.raw(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body)
        elif path == "/truncated":
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % n + body[: n // 2])
        elif path == "/slow":
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % n)
            for i in range(0, n, n // 4 or 1):
                time.sleep(0.2)
                self.raw(body[i:i + (n // 4 or 1)])
        elif path == "/noreason":
            self.raw(b"HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok")
        elif path == "/badlength":
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nok")
        elif path == "/redirect":
            self.raw(b"HTTP/1.1 301 Moved Permanently\r\nLocation: /file\r\nContent-Length: 0\r\n\r\n")
        elif path in ("/endless-header", "/endless-lines"):
            # A head that never ends: one header growing forever, or header
            # lines without end. Stops when the client hangs up.
            piece = b"a" * 4096 if path == "/endless-header" else b"X-Next: 1\r\n" * 400
            try:
                self.raw(b"HTTP/1.1 200 OK\r\nX-Long: " if path == "/endless-header" else b"HTTP/1.1 200 OK\r\n")
                while True:
                    self.raw(piece)
            except OSError:
                pass
        elif path.startswith("/echo"):
            lines = ["%s: %s\r\n" % (k, v) for k, v in self.headers.items()]
            head = (self.requestline + "\r\n" + "".join(lines)).encode()
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(head) + head)
        else:
            self.raw(b"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")
        self.close_connection = True


class Server(socketserver.ThreadingMixIn, HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    # Ends by itself after a while even when the test forgets it.
    deadline = time.time() + 120
    server.timeout = 0.5
    while time.time() < deadline:
        server.handle_request()
    return 0


if __name__ == "__main__":
    sys.exit(main())
