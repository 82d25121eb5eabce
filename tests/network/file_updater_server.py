#!/usr/bin/env python3
"""Serves a folder over HTTP on 127.0.0.1 for the file updater tests.

usage: file_updater_server.py FOLDER PORT_FILE REQUEST_LOG

Binds an ephemeral port, writes it to PORT_FILE, and appends the path of
every request to REQUEST_LOG. Two names play a hostile server instead of
serving a file: one starting "hostile-flood" sends a 200 without a length
followed by up to 300 MB of zeros, one starting "hostile-trickle" sends its
head one byte every quarter second; both stop when the client goes away.
A name starting "one-byte" is served as the single byte "x", so that a list
of thousands of tiny files needs no file for each.
"""
import functools
import http.server
import posixpath
import socketserver
import sys
import time

folder, port_file, request_log = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def send_head(self):
        with open(request_log, "a") as log:
            log.write(self.path + "\n")
        name = posixpath.basename(self.path)
        try:
            if name.startswith("hostile-flood"):
                return self.flood()
            if name.startswith("hostile-trickle"):
                return self.trickle()
            if name.startswith("one-byte"):
                return self.one_byte()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
            return None
        return super().send_head()

    def flood(self):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")
        block = bytes(65536)
        for _ in range(300 * 16):
            self.wfile.write(block)
        self.close_connection = True
        return None

    def one_byte(self):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\nx")
        self.close_connection = True
        return None

    def trickle(self):
        head = b"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n" + b"X-Pad: " + b"a" * 1000
        for byte in head:
            self.wfile.write(bytes([byte]))
            self.wfile.flush()
            time.sleep(0.25)
        self.close_connection = True
        return None


class Server(http.server.ThreadingHTTPServer):
    # The stock bind looks up the host's full name, which can wait seconds
    # for a resolver on a machine without one.
    def server_bind(self):
        socketserver.TCPServer.server_bind(self)
        self.server_name = "localhost"
        self.server_port = self.server_address[1]


server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
with open(port_file + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
import os
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
