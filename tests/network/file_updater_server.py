#!/usr/bin/env python3
"""Serves a folder over HTTP on 127.0.0.1 for the file updater tests.

usage: file_updater_server.py FOLDER PORT_FILE REQUEST_LOG

Binds an ephemeral port, writes it to PORT_FILE, and appends the path of
every request to REQUEST_LOG.
"""
import functools
import http.server
import sys

folder, port_file, request_log = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def send_head(self):
        with open(request_log, "a") as log:
            log.write(self.path + "\n")
        return super().send_head()


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
with open(port_file + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
import os
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
