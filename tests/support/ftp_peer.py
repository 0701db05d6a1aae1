#!/usr/bin/python3
"""A local FTP server for the tests, on Debian's pyftpdlib.

It serves one account on 127.0.0.1 at a free port (printed as "PORT n" on the first line
of its output) from a home folder, until its standard input ends. Options:

  --tls          offer explicit TLS (AUTH TLS) with --cert and --key; plain stays allowed
  --no-mlsd      answer MLSD as an unknown command (a server with LIST only)
  --crafted N    list N in the home folder as a file, although there is no such file
  --cut N        break the data connection halfway through any download of a file named N

Every connection and login is appended to --log as a JSON line:
  {"event": "connect"} and {"event": "login", "user": ..., "tls": true|false}.
"""

import argparse
import json
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer

args = None
log_lock = threading.Lock()


def log(entry):
    with log_lock, open(args.log, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


class CutFile:
    """A file that hands out its first half and then fails."""

    def __init__(self, f):
        self._f = f
        self._half = max(1, os.fstat(f.fileno()).st_size // 2)
        self._given = 0

    def read(self, size=-1):
        if self._given >= self._half:
            raise OSError("connection cut by the test server")
        data = self._f.read(min(size, self._half - self._given) if size > 0 else self._half)
        self._given += len(data)
        return data

    def __getattr__(self, name):
        return getattr(self._f, name)


class PeerFS(AbstractedFS):
    def _is_home(self, path):
        return os.path.realpath(path) == os.path.realpath(self.root)

    def listdir(self, path):
        names = super().listdir(path)
        return names + args.crafted if self._is_home(path) else names

    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        real = [n for n in listing if n not in args.crafted]
        yield from super().format_mlsx(basedir, real, perms, facts, ignore_err)
        for name in listing:
            if name in args.crafted:
                yield ("type=file;size=7;perm=r; %s\r\n" % name).encode("utf-8", "surrogateescape")

    def format_list(self, basedir, listing, ignore_err=True):
        real = [n for n in listing if n not in args.crafted]
        yield from super().format_list(basedir, real, ignore_err)
        for name in listing:
            if name in args.crafted:
                yield ("-rw-r--r--   1 owner    group           7 Jan 01 00:00 %s\r\n" % name).encode(
                    "utf-8", "surrogateescape")

    def open(self, filename, mode):
        f = super().open(filename, mode)
        if "r" in mode and os.path.basename(filename) in args.cut:
            return CutFile(f)
        return f


def handler_class():
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler
    else:
        base = FTPHandler

    class PeerHandler(base):
        def on_connect(self):
            log({"event": "connect"})

        def on_login(self, username):
            log({"event": "login", "user": username, "tls": bool(getattr(self, "_ssl_established", False))})

    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler

        class PeerDTP(TLS_DTPHandler):
            # A client may start TLS on the data connection before it sends the
            # transfer command; the handshake is read then instead of the connection
            # being dropped as one that nobody asked for.
            def readable(self):
                return self._ssl_accepting or super().readable()

        PeerHandler.dtp_handler = PeerDTP
        PeerHandler.certfile = args.cert
        PeerHandler.keyfile = args.key
        PeerHandler.tls_control_required = False
        PeerHandler.tls_data_required = False
    if args.no_mlsd:
        PeerHandler.proto_cmds = {k: v for k, v in base.proto_cmds.items() if k != "MLSD"}
    PeerHandler.abstracted_fs = PeerFS
    PeerHandler.authorizer = authorizer()
    # Transfers go through read(), so that a cut file is cut.
    PeerHandler.use_sendfile = False
    return PeerHandler


def authorizer():
    a = DummyAuthorizer()
    a.add_user(args.user, args.password, args.home, perm="elradfmwMT")
    return a


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--home", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--crafted", action="append", default=[])
    parser.add_argument("--cut", action="append", default=[])
    args = parser.parse_args()

    server = ThreadedFTPServer(("127.0.0.1", 0), handler_class())
    print("PORT %d" % server.address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.close_all()


if __name__ == "__main__":
    main()
