"""A local SMTP server for the tests: aiosmtpd on 127.0.0.1 at a free port.

It prints "PORT <n>" once it listens and stops when its standard input closes. Every
message it accepts is stored as <store>/<n>.json with what the tests check: the
connection it came over (the client's port), whether and how TLS was on, the
authenticated user, the envelope and the message's headers and parts, decoded.

  --tls none|starttls|implicit   how the server offers TLS (with --cert and --key)
  --user U --password P          AUTH required, with these credentials
  --refuse ADDRESS               RCPT TO this address is refused with 550
  --delay-ms N                   the answer to DATA waits this long
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def tls_version(server):
    transport = server.transport
    ssl_object = transport.get_extra_info("ssl_object") if transport else None
    return ssl_object.version() if ssl_object else None


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.args.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.args.delay_ms:
            await asyncio.sleep(self.args.delay_ms / 1000.0)
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        parts = []
        for part in message.walk():
            if part.is_multipart():
                continue
            entry = {"content_type": part.get_content_type(), "filename": part.get_filename(),
                     "charset": part.get_content_charset()}
            if part.get_content_maintype() == "text" and part.get_filename() is None:
                entry["text"] = part.get_content()
            else:
                entry["data"] = base64.b64encode(part.get_payload(decode=True)).decode()
            parts.append(entry)
        if server._tls_protocol is not None:
            tls = "starttls"
        elif tls_version(server):
            tls = "implicit"
        else:
            tls = "none"
        auth = session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None
        record = {
            "connection": session.peer[1],
            "tls": tls,
            "tls_version": tls_version(server),
            "auth_user": auth,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "content_type": message.get_content_type(),
            "subject": str(message.get("Subject", "")),
            "from": str(message.get("From", "")),
            "to": str(message.get("To", "")),
            "cc": str(message.get("Cc", "")),
            "date": str(message.get("Date", "")),
            "parts": parts,
        }
        self.count += 1
        path = os.path.join(self.args.store, "%04d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--store", required=True)
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--delay-ms", type=int, default=0)
    args = parser.parse_args()

    context = None
    if args.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, auth_data=auth_data if ok else None)

    loop = asyncio.new_event_loop()
    handler = Handler(args)

    def factory():
        return SMTP(handler, hostname="localhost", loop=loop,
                    tls_context=context if args.tls == "starttls" else None,
                    require_starttls=args.tls == "starttls",
                    authenticator=authenticator if args.user else None,
                    auth_required=bool(args.user),
                    # With implicit TLS the whole connection is encrypted, which aiosmtpd
                    # does not see: its own check would hold AUTH back there.
                    auth_require_tls=args.tls == "starttls")

    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=context if args.tls == "implicit" else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.add_reader(sys.stdin.fileno(), lambda: loop.stop() if not os.read(sys.stdin.fileno(), 4096) else None)
    loop.run_forever()


if __name__ == "__main__":
    main()
