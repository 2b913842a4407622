#!/usr/bin/python3
"""Serves the browser build on 127.0.0.1 only: serve.py SITE PORT [--quiet]

The site needs no special headers (any static host serves it). This server adds what makes it
small and quick on the wire: the Brotli or gzip copy the build left beside a file, when the
browser accepts it (Content-Encoding, Vary), and caching: the pack named by its contents is kept
for a year, everything else is checked with the server on each load."""
import email.utils
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".bin": "application/octet-stream", ".webmanifest": "application/manifest+json"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, served = None, path
        for name, ext in (("br", ".br"), ("gzip", ".gz")):
            if name in [a.split(";")[0].strip() for a in accepted.split(",")] and os.path.isfile(path + ext):
                encoding, served = name, path + ext
                break
        stat = os.stat(served)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_caching(path, encoding)
            self.end_headers()
            return None
        f = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.send_caching(path, encoding)
        self.end_headers()
        return f

    def send_caching(self, path, encoding):
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if os.path.exists(path + ".br") or os.path.exists(path + ".gz"):
            self.send_header("Vary", "Accept-Encoding")
        name = os.path.basename(path)
        if name.startswith("core.") and name.endswith(".bin"):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")

    def log_message(self, fmt, *args):
        if "--quiet" not in sys.argv:
            super().log_message(fmt, *args)


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
