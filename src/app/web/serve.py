#!/usr/bin/python3
"""Serves the game's site folder on 127.0.0.1, each file gzip-compressed when the browser
takes it so (the build leaves a NAME.gz beside each file worth compressing).

    serve.py SITE_DIR [PORT]
"""

import email.utils
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}

    def send_head(self):
        path = self.translate_path(self.path)
        packed = path + ".gz"
        if (os.path.isfile(path) and os.path.isfile(packed) and
                "gzip" in self.headers.get("Accept-Encoding", "") and not self.headers.get("Range")):
            modified = int(os.path.getmtime(path))
            since = self.headers.get("If-Modified-Since")
            try:
                unchanged = since and email.utils.parsedate_to_datetime(since).timestamp() >= modified
            except (TypeError, ValueError):
                unchanged = False
            self._packed = None
            if unchanged:  # the browser's copy is this one
                self.send_response(304)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return None
            with open(packed, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.end_headers()
            self._packed = body
            return None
        self._packed = None
        return super().send_head()

    def do_GET(self):
        f = self.send_head()
        if self._packed is not None:
            self.wfile.write(self._packed)
        elif f:
            try:
                self.copyfile(f, self.wfile)
            finally:
                f.close()

    def do_HEAD(self):
        f = self.send_head()
        if f:
            f.close()


def make_server(site, port=0, handler=Handler):
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=site))


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    server = make_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8765)
    print("serving http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
