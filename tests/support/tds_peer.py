#!/usr/bin/python3
"""A scripted SQL Server for the tests: speaks TDS 7.x on 127.0.0.1 and answers from a script.

It never interprets SQL. Every request is written to the record file (one JSON object a
line) before it is answered; a request is answered by the first matching "auto" entry of
the script, otherwise it must equal the script's next step, or the peer records a mismatch
with both texts and answers with an error.

Script (JSON):
  {"login": {"error": {...}} | absent,       login refused with that error
   "tls": "off" | "login" | "full",          what PRELOGIN offers (default "off")
   "auto": [{"match": regex, "reply": R}],   answered whenever a statement matches
   "steps": [{"sql": text, "params": [...]?, "reply": R}]}
Reply R: {"results": [result...]} or one result. A result is
  {"columns": [{"name", "type", ...}], "rows": [[...]]}   a row set
  {"count": n}                                            rows affected
  {"error": {"number", "state", "class", "message"}}      an error
  {"drop": true}                                          the connection is closed
Column types: int, bigint, bit, float, decimal (precision, scale), datetime,
nvarchar (length), nvarchar(max), varchar(max).
A reply with "delay_ms" is sent that much later (a statement that outlives its time-out).

The server's certificate and key for the TLS modes come as --cert and --key. The first
line on stdout is "PORT <n>"; the peer stops when its input ends.
"""

import argparse
import datetime
import decimal
import json
import re
import select
import socket
import ssl
import struct
import sys
import threading
import time

PRELOGIN, LOGIN7, SQLBATCH, RPC, ATTENTION, TRANSMGR, REPLY = 0x12, 0x10, 0x01, 0x03, 0x06, 0x0E, 0x04
COLLATION = bytes([0x1F, 0x04, 0xD0, 0x00, 0x00])  # Turkish_CI_AS
PROC_NAMES = {1: "sp_cursor", 2: "sp_cursoropen", 3: "sp_cursorprepare", 4: "sp_cursorexecute",
              5: "sp_cursorprepexec", 6: "sp_cursorunprepare", 7: "sp_cursorfetch", 8: "sp_cursoroption",
              9: "sp_cursorclose", 10: "sp_executesql", 11: "sp_prepare", 12: "sp_execute",
              13: "sp_prepexec", 14: "sp_prepexecrpc", 15: "sp_unprepare"}


class Dropped(Exception):
    pass


class Cancelled(Exception):
    """The client sent an attention while its statement was being answered."""


def ucs2(text):
    return text.encode("utf-16-le")


def b_varchar(text):
    return bytes([len(text)]) + ucs2(text)


def us_varchar(text):
    return struct.pack("<H", len(text)) + ucs2(text)


# ---------------------------------------------------------------- reading requests

class Reader:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("request ends early")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def text(self, chars):
        return self.take(chars * 2).decode("utf-16-le")


def skip_all_headers(r):
    total = struct.unpack("<I", r.data[r.pos:r.pos + 4])[0] if len(r.data) >= 4 else 0
    # A request of TDS 7.2 and later starts with ALL_HEADERS; its total covers itself.
    if 4 <= total <= len(r.data) - r.pos:
        r.pos += total


def read_plp(r):
    total = r.u64()
    if total == 0xFFFFFFFFFFFFFFFF:
        return None
    out = b""
    while True:
        n = r.u32()
        if n == 0:
            return out
        out += r.take(n)


def days_to_date(days):
    return datetime.date(1, 1, 1) + datetime.timedelta(days=days)


def read_param_value(r):
    """TYPE_INFO and value of one RPC parameter; (type name, value)."""
    t = r.u8()
    fixed = {0x30: ("tinyint", 1, "<B"), 0x34: ("smallint", 2, "<h"), 0x38: ("int", 4, "<i"),
             0x7F: ("bigint", 8, "<q"), 0x3E: ("float", 8, "<d"), 0x3B: ("real", 4, "<f"), 0x32: ("bit", 1, "<B")}
    if t in fixed:
        name, size, fmt = fixed[t]
        return name, struct.unpack(fmt, r.take(size))[0]
    if t == 0x1F:
        return "null", None
    if t in (0x26, 0x68, 0x6D):  # INTN, BITN, FLTN
        r.u8()
        n = r.u8()
        if n == 0:
            return {0x26: "int", 0x68: "bit", 0x6D: "float"}[t], None
        raw = r.take(n)
        if t == 0x26:
            return {1: "tinyint", 2: "smallint", 4: "int", 8: "bigint"}[n], int.from_bytes(raw, "little", signed=n > 1)
        if t == 0x68:
            return "bit", raw[0]
        return "float", struct.unpack("<d" if n == 8 else "<f", raw)[0]
    if t in (0x6A, 0x6C):  # DECIMALN, NUMERICN
        r.u8()
        precision, scale = r.u8(), r.u8()
        n = r.u8()
        if n == 0:
            return "decimal", None
        raw = r.take(n)
        value = decimal.Decimal(int.from_bytes(raw[1:], "little")).scaleb(-scale)
        return "decimal(%d,%d)" % (precision, scale), str(value if raw[0] else -value)
    if t == 0x6F:  # DATETIMN
        r.u8()
        n = r.u8()
        if n == 0:
            return "datetime", None
        if n == 8:
            days, ticks = struct.unpack("<iI", r.take(8))
            ms = round(ticks * 10 / 3)
        else:
            days, minutes = struct.unpack("<HH", r.take(4))
            ms = minutes * 60000
        value = datetime.datetime(1900, 1, 1) + datetime.timedelta(days=days, milliseconds=ms)
        return "datetime", value.isoformat(timespec="milliseconds")
    if t in (0x2A, 0x28, 0x29):  # DATETIME2N, DATEN, TIMEN
        scale = r.u8() if t != 0x28 else 0
        n = r.u8()
        name = {0x2A: "datetime2", 0x28: "date", 0x29: "time"}[t]
        if n == 0:
            return name, None
        raw = r.take(n)
        if t == 0x28:
            return name, days_to_date(int.from_bytes(raw, "little")).isoformat()
        tlen = n - 3 if t == 0x2A else n
        seconds = int.from_bytes(raw[:tlen], "little") / (10 ** scale)
        clock = datetime.timedelta(seconds=seconds)
        if t == 0x29:
            return name, str(clock)
        day = days_to_date(int.from_bytes(raw[tlen:], "little"))
        return name, (datetime.datetime.combine(day, datetime.time()) + clock).isoformat()
    if t in (0xE7, 0xEF, 0xA7, 0xAF, 0xA5, 0xAD):  # n/var/char, var/binary
        maxlen = r.u16()
        if t in (0xE7, 0xEF, 0xA7, 0xAF):
            r.take(5)
        if maxlen == 0xFFFF:
            raw = read_plp(r)
        else:
            n = r.u16()
            raw = None if n == 0xFFFF else r.take(n)
        name = {0xE7: "nvarchar", 0xEF: "nchar", 0xA7: "varchar", 0xAF: "char", 0xA5: "varbinary",
                0xAD: "binary"}[t]
        name += "(max)" if maxlen == 0xFFFF else "(%d)" % (maxlen // 2 if t in (0xE7, 0xEF) else maxlen)
        if raw is None:
            return name, None
        if t in (0xE7, 0xEF):
            return name, raw.decode("utf-16-le")
        if t in (0xA7, 0xAF):
            return name, raw.decode("cp1254")
        return name, raw.hex()
    if t in (0x63, 0x23, 0x22):  # NTEXT, TEXT, IMAGE
        r.u32()
        if t != 0x22:
            r.take(5)
        n = r.u32()
        name = {0x63: "ntext", 0x23: "text", 0x22: "image"}[t]
        if n == 0xFFFFFFFF:
            return name, None
        raw = r.take(n)
        return name, raw.decode("utf-16-le") if t == 0x63 else raw.decode("cp1254") if t == 0x23 else raw.hex()
    raise ValueError("parameter type 0x%02X is not known to the peer" % t)


def parse_rpc(data):
    """The calls of one RPC request: [{"proc", "params": [{"name", "type", "value", "output"}]}]."""
    r = Reader(data)
    skip_all_headers(r)
    calls = []
    while r.pos < len(r.data):
        n = r.u16()
        proc = PROC_NAMES.get(r.u16(), "proc?") if n == 0xFFFF else r.text(n)
        r.u16()  # option flags
        params = []
        while r.pos < len(r.data) and r.data[r.pos] not in (0x80, 0xFF, 0xFE):
            name = r.text(r.u8())
            status = r.u8()
            type_name, value = read_param_value(r)
            params.append({"name": name, "type": type_name, "value": value, "output": bool(status & 1)})
        calls.append({"proc": proc, "params": params})
        if r.pos < len(r.data):
            r.u8()  # batch separator
    return calls


def parse_login7(data):
    r = Reader(data)
    length, version, packet_size, prog_version, pid, conn_id = struct.unpack("<IIIIII", r.take(24))
    flags1, flags2, type_flags, flags3 = r.take(4)
    timezone, lcid = struct.unpack("<iI", r.take(8))
    fields = {}
    for key in ("host", "user", "password", "app", "server", "extension", "library", "language", "database"):
        offset, chars = r.u16(), r.u16()
        raw = data[offset:offset + chars * 2]
        if key == "password":
            raw = bytes((((b ^ 0xA5) << 4) & 0xF0) | (((b ^ 0xA5) >> 4) & 0x0F) for b in raw)
        fields[key] = raw.decode("utf-16-le") if key != "extension" else raw.hex()
    client_id = r.take(6).hex()
    fields.update({"kind": "login", "tds_version": "%08X" % version, "packet_size": packet_size,
                   "client_version": "%08X" % prog_version, "client_pid": pid, "option_flags1": flags1,
                   "option_flags2": flags2, "type_flags": type_flags, "option_flags3": flags3,
                   "lcid": lcid, "client_id": client_id})
    return fields


def parse_prelogin(data):
    options = {}
    pos = 0
    while pos < len(data) and data[pos] != 0xFF:
        token, offset, length = struct.unpack(">BHH", data[pos:pos + 5])
        options[token] = data[offset:offset + length]
        pos += 5
    return options


# ---------------------------------------------------------------- writing answers

def token_done(status=0, count=None, token=0xFD, cmd=0xC1):
    if count is not None:
        status |= 0x10
    return struct.pack("<BHHQ", token, status, cmd, count or 0)


def token_envchange(kind, new, old=b""):
    body = bytes([kind]) + new + old
    return struct.pack("<BH", 0xE3, len(body)) + body


def token_message(token, number, state, cls, message, server="TDSPEER", proc="", line=1):
    body = struct.pack("<iBB", number, state, cls) + us_varchar(message) + b_varchar(server) + b_varchar(proc)
    body += struct.pack("<i", line)
    return struct.pack("<BH", token, len(body)) + body


def error_token(e):
    return token_message(0xAA, e.get("number", 50000), e.get("state", 1), e.get("class", 16), e["message"],
                         line=e.get("line", 1))


def column_type(column):
    t = column["type"].lower()
    if t == "int":
        return bytes([0x26, 4])
    if t == "bigint":
        return bytes([0x26, 8])
    if t == "bit":
        return bytes([0x68, 1])
    if t == "float":
        return bytes([0x6D, 8])
    if t == "decimal":
        return bytes([0x6A, 17, column.get("precision", 18), column.get("scale", 2)])
    if t == "datetime":
        return bytes([0x6F, 8])
    if t == "nvarchar":
        return bytes([0xE7]) + struct.pack("<H", 2 * column.get("length", 4000)) + COLLATION
    if t == "nvarchar(max)":
        return bytes([0xE7, 0xFF, 0xFF]) + COLLATION
    if t == "varchar(max)":
        return bytes([0xA7, 0xFF, 0xFF]) + COLLATION
    raise ValueError("column type %s is not known to the peer" % t)


def column_value(column, value):
    t = column["type"].lower()
    if t in ("int", "bigint", "bit", "float", "decimal", "datetime") and value is None:
        return b"\x00"
    if t == "int":
        return b"\x04" + struct.pack("<i", value)
    if t == "bigint":
        return b"\x08" + struct.pack("<q", value)
    if t == "bit":
        return b"\x01" + bytes([1 if value else 0])
    if t == "float":
        return b"\x08" + struct.pack("<d", value)
    if t == "decimal":
        d = decimal.Decimal(str(value)).scaleb(column.get("scale", 2))
        return b"\x11" + bytes([0 if d < 0 else 1]) + int(abs(d)).to_bytes(16, "little")
    if t == "datetime":
        moment = datetime.datetime.fromisoformat(value)
        base = datetime.datetime(1900, 1, 1)
        days = (moment.date() - base.date()).days
        since = moment - datetime.datetime.combine(moment.date(), datetime.time())
        ticks = round(since.total_seconds() * 300)
        return b"\x08" + struct.pack("<iI", days, ticks)
    if t == "nvarchar":
        return b"\xff\xff" if value is None else struct.pack("<H", len(ucs2(value))) + ucs2(value)
    if value is None:
        return struct.pack("<Q", 0xFFFFFFFFFFFFFFFF)
    raw = value.encode("cp1254") if t == "varchar(max)" else ucs2(value)
    out = struct.pack("<Q", len(raw))
    for i in range(0, len(raw), 8000):
        chunk = raw[i:i + 8000]
        out += struct.pack("<I", len(chunk)) + chunk
    return out + struct.pack("<I", 0)


def result_tokens(result, last, done_token):
    # Inside a procedure call more always follows: the status, the output values, DONEPROC.
    more = 0 if last and done_token == 0xFD else 0x01
    if "error" in result:
        return error_token(result["error"]) + token_done(0x02 | more, token=done_token)
    if "columns" in result:
        columns = result["columns"]
        meta = struct.pack("<BH", 0x81, len(columns))
        for c in columns:
            meta += struct.pack("<IH", 0, 0x09 if c.get("nullable", True) else 0x08) + column_type(c)
            meta += b_varchar(c["name"])
        rows = b""
        for row in result.get("rows", []):
            rows += b"\xd1" + b"".join(column_value(c, v) for c, v in zip(columns, row))
        return meta + rows + token_done(more, count=len(result.get("rows", [])), token=done_token)
    return token_done(more, count=result.get("count"), token=done_token)


def reply_results(reply):
    return reply.get("results", [reply]) if reply else [{}]


# ---------------------------------------------------------------- the connection

class Connection:
    def __init__(self, peer, sock):
        self.peer, self.sock = peer, sock
        self.tls = None           # the TLS object once the stream is encrypted
        self.packet_size = 4096
        self.handles = {}         # prepared statement handle -> text
        self.buffer = b""

    # -- transport
    def recv_raw(self, n):
        if self.tls is not None:
            while True:
                try:
                    return self.tls.read(n)
                except ssl.SSLWantReadError:
                    data = self.sock.recv(65536)
                    if not data:
                        return b""
                    self.tls_in.write(data)
        return self.sock.recv(n)

    def send_raw(self, data):
        if self.tls is not None:
            self.tls.write(data)
            self.sock.sendall(self.tls_out.read())
        else:
            self.sock.sendall(data)

    def read_exactly(self, n):
        while len(self.buffer) < n:
            data = self.recv_raw(65536)
            if not data:
                raise Dropped()
            self.buffer += data
        chunk, self.buffer = self.buffer[:n], self.buffer[n:]
        return chunk

    def read_message(self):
        kind, payload = None, b""
        while True:
            header = self.read_exactly(8)
            kind, status, length = header[0], header[1], struct.unpack(">H", header[2:4])[0]
            payload += self.read_exactly(length - 8)
            if status & 0x01:
                return kind, payload

    def packets(self, kind, payload):
        size = self.packet_size - 8
        out, number = b"", 1
        chunks = [payload[i:i + size] for i in range(0, len(payload), size)] or [b""]
        for i, chunk in enumerate(chunks):
            last = i == len(chunks) - 1
            out += struct.pack(">BBHHBB", kind, 1 if last else 0, len(chunk) + 8, 53, number & 0xFF, 0) + chunk
            number += 1
        return out

    def send_message(self, payload, kind=REPLY):
        self.send_raw(self.packets(kind, payload))

    # -- TLS inside PRELOGIN packets
    def start_tls(self):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.peer.cert, self.peer.key)
        # TDS 7 wraps the handshake in PRELOGIN packets until its last flight, as TLS 1.2
        # ends it: a TLS 1.3 client ends its handshake with a flight of its own.
        context.maximum_version = ssl.TLSVersion.TLSv1_2
        self.tls_in, self.tls_out = ssl.MemoryBIO(), ssl.MemoryBIO()
        tls = context.wrap_bio(self.tls_in, self.tls_out, server_side=True)
        while True:
            try:
                tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                if self.tls_out.pending:
                    self.send_message(self.tls_out.read(), PRELOGIN)
                _, data = self.read_message()
                self.tls_in.write(data)
        if self.tls_out.pending:  # the server's last flight
            self.send_message(self.tls_out.read(), PRELOGIN)
        self.tls = tls

    # -- the session
    def run(self):
        try:
            kind, data = self.read_message()
            if kind != PRELOGIN:
                raise Dropped()
            options = parse_prelogin(data)
            mode = self.peer.script.get("tls", "off")
            client_encryption = options.get(1, b"\x02")[0]
            names = {0: "version", 1: "encryption", 2: "instance", 3: "thread_id", 4: "mars", 5: "trace_id",
                     6: "fedauth_required", 7: "nonce"}
            self.peer.record({"kind": "prelogin", "client_encryption": client_encryption,
                              "options": {names.get(k, str(k)): v.hex() for k, v in options.items()}})
            encryption = {"off": 2, "login": 0, "full": 1}[mode]
            self.send_message(self.prelogin_answer(encryption))
            if mode != "off":
                self.start_tls()
            kind, data = self.read_message()
            if kind != LOGIN7:
                self.peer.record({"kind": "unknown", "packet_type": kind})
                raise Dropped()
            login = parse_login7(data)
            login["encrypted"] = self.tls is not None
            if mode == "login":
                self.tls = None
            self.packet_size = login["packet_size"] or 4096
            self.peer.record(login)
            refused = self.peer.script.get("login", {}).get("error")
            if refused:
                self.send_message(error_token(refused) + token_done(0x02, cmd=0))
                return
            self.send_message(self.login_answer(login))
            while True:
                kind, data = self.read_message()
                self.answer(kind, data)
        except Dropped:
            pass
        except (ValueError, ssl.SSLError, OSError) as e:
            print("tds_peer: connection ended: %r" % e, file=sys.stderr, flush=True)
        finally:
            try:
                self.sock.close()
            except OSError:
                pass

    def prelogin_answer(self, encryption):
        options = [(0, bytes([16, 0, 0x11, 0x0E, 0, 0])), (1, bytes([encryption])), (2, b"\x00"),
                   (3, b""), (4, b"\x00")]
        head_size = 5 * len(options) + 1
        head, body = b"", b""
        for token, value in options:
            head += struct.pack(">BHH", token, head_size + len(body), len(value))
            body += value
        return head + b"\xff" + body

    def login_answer(self, login):
        database = login["database"] or "master"
        out = token_envchange(1, b_varchar(database), b_varchar("master"))
        out += token_message(0xAB, 5701, 2, 0, "Changed database context to '%s'." % database)
        out += token_envchange(7, b"\x05" + COLLATION, b"\x00")
        out += token_envchange(2, b_varchar("us_english"), b_varchar(""))
        out += token_message(0xAB, 5703, 1, 0, "Changed language setting to us_english.")
        ack = bytes([1]) + struct.pack(">I", 0x74000004) + b_varchar("Microsoft SQL Server") + bytes([16, 0, 0x11, 0x0E])
        out += struct.pack("<BH", 0xAD, len(ack)) + ack
        out += token_envchange(4, b_varchar(str(self.packet_size)), b_varchar(str(self.packet_size)))
        return out + token_done(cmd=0)

    def attention_within(self, seconds):
        """Waits `seconds` for the client to cancel its statement; True when it did."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            if not self.buffer and not select.select([self.sock], [], [], left)[0]:
                return False
            kind, _ = self.read_message()
            if kind == ATTENTION:
                self.peer.record({"kind": "attention"})
                return True

    def answer(self, kind, data):
        try:
            self.answer_request(kind, data)
        except Cancelled:
            self.send_message(token_done(0x20))

    def answer_request(self, kind, data):
        if kind == ATTENTION:
            self.peer.record({"kind": "attention"})
            self.send_message(token_done(0x20))
            return
        if kind == TRANSMGR:
            r = Reader(data)
            skip_all_headers(r)
            request = {5: "begin", 7: "commit", 8: "rollback"}.get(r.u16(), "other")
            self.peer.record({"kind": "transaction", "request": request})
            if request == "begin":
                env = token_envchange(8, b"\x08" + b"\x01" * 8, b"\x00")
            else:
                env = token_envchange(9 if request == "commit" else 10, b"\x00", b"\x08" + b"\x01" * 8)
            self.send_message(env + token_done(cmd=0))
            return
        if kind == SQLBATCH:
            r = Reader(data)
            skip_all_headers(r)
            sql = r.data[r.pos:].decode("utf-16-le")
            self.send_message(self.scripted({"kind": "batch", "sql": sql}, 0xFD))
            return
        if kind == RPC:
            out = b""
            for call in parse_rpc(data):
                out += self.rpc(call)
            self.send_message(out)
            return
        self.peer.record({"kind": "unknown", "packet_type": kind})
        raise Dropped()

    def rpc(self, call):
        proc, params = call["proc"], call["params"]
        values = [p["value"] for p in params]
        done_proc = token_done(token=0xFE, cmd=0xE0)
        status = struct.pack("<Bi", 0x79, 0)
        if proc in ("sp_prepare", "sp_prepexec"):
            handle = len(self.handles) + 1
            self.handles[handle] = (values[1] or "", values[2] or "")
            returned = struct.pack("<BH", 0xAC, 0) + b_varchar(params[0]["name"])
            returned += struct.pack("<BIH", 0x01, 0, 0) + bytes([0x26, 4, 4]) + struct.pack("<i", handle)
            if proc == "sp_prepare":
                self.peer.record({"kind": "prepare", "sql": values[2], "declared": values[1]})
                return status + returned + done_proc
            body = self.scripted(self.request_of(values[2], values[1], params[3:]), 0xFF)
            return body + status + returned + done_proc
        if proc == "sp_execute":
            declared, sql = self.handles.get(values[0], ("", "?"))
            return self.scripted(self.request_of(sql, declared, params[1:]), 0xFF) + status + done_proc
        if proc == "sp_executesql":
            return self.scripted(self.request_of(values[0], values[1] if len(values) > 1 else "", params[2:]),
                                 0xFF) + status + done_proc
        if proc == "sp_cursoropen":
            # A statement on a scrollable ODBC statement: answered as the text itself, the
            # cursor left closed (its handle 0), as the server does for a text without rows.
            body = self.scripted({"kind": "rpc", "proc": proc, "sql": values[1], "params": params[5:]}, 0xFF)
            return body + status + done_proc
        if proc == "sp_unprepare":
            self.handles.pop(values[0], None)
            return status + done_proc
        return self.scripted({"kind": "rpc", "proc": proc, "sql": proc, "params": params}, 0xFF) + status + done_proc

    @staticmethod
    def request_of(sql, declared, params):
        return {"kind": "rpc", "sql": sql, "declared": declared, "params": params}

    def scripted(self, request, done_token):
        reply, drop = self.peer.reply_for(request)
        if drop:
            raise Dropped()
        if reply and reply.get("delay_ms") and self.attention_within(reply["delay_ms"] / 1000):
            raise Cancelled()
        results = reply_results(reply)
        return b"".join(result_tokens(res, i == len(results) - 1, done_token) for i, res in enumerate(results))


class Peer:
    def __init__(self, script, record_path):
        self.script = script
        self.steps = list(script.get("steps", []))
        self.auto = [(re.compile(a["match"], re.S), a.get("reply")) for a in script.get("auto", [])]
        self.lock = threading.Lock()
        self.record_file = open(record_path, "a", encoding="utf-8")

    def record(self, entry):
        with self.lock:
            self.record_file.write(json.dumps(entry, ensure_ascii=False) + "\n")
            self.record_file.flush()

    def reply_for(self, request):
        """The reply to a request and whether the connection is to be dropped."""
        sql = request["sql"] or ""
        for pattern, reply in self.auto:
            if pattern.search(sql):
                self.record(dict(request, auto=True))
                return reply, False
        self.record(request)
        with self.lock:
            step = self.steps.pop(0) if self.steps else None
        if step is None or step["sql"] != sql or ("params" in step and step["params"] != [
                p["value"] for p in request.get("params", [])]):
            expected = step["sql"] if step else "(no more statements)"
            self.record({"kind": "mismatch", "expected": expected, "got": sql,
                         "expected_params": step.get("params") if step else None,
                         "got_params": [p["value"] for p in request.get("params", [])]})
            return {"error": {"number": 50000, "class": 16,
                              "message": "unexpected statement: %s; expected: %s" % (sql, expected)}}, False
        reply = step.get("reply")
        return reply, bool(reply and reply.get("drop"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    with open(args.script, encoding="utf-8") as f:
        peer = Peer(json.load(f), args.record)
    peer.cert, peer.key = args.cert, args.key
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)

    def accept():
        while True:
            try:
                sock, _ = server.accept()
            except OSError:
                return
            threading.Thread(target=Connection(peer, sock).run, daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    print("PORT %d" % server.getsockname()[1], flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
