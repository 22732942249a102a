#!/usr/bin/python3
"""SMTP peer for the mail client's tests, on Debian's aiosmtpd.

  smtp_fixture.py certs DIR
      Makes a test CA, a server certificate for localhost and one for another name in DIR.
  smtp_fixture.py serve DIR MODE CERT [REFUSED_RECIPIENT]
      MODE starttls (STARTTLS and AUTH required), smtps (TLS from the first byte), login
      (STARTTLS, AUTH LOGIN only) or plain (no TLS offered). CERT good or wrong. Prints
      "PORT n" once listening, then "AUTH <mechanism> <user> ok|fail" and "MAIL <file>" lines.
      The user "alice" with the password "s3cret=ok" is accepted; every mail is written to DIR.
  smtp_fixture.py parse FILE
      Prints the mail as JSON, read by Python's email parser.
"""
import asyncio
import base64
import json
import os
import ssl
import subprocess
import sys

USER = "alice"
PASSWORD = "s3cret=ok"


def make_certs(directory):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=directory,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
        "/CN=Mail Test CA", "-keyout", "ca.key", "-out", "ca.pem",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    for name, san in (("good", "DNS:localhost,IP:127.0.0.1"), ("wrong", "DNS:wrong.example")):
        run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + san.split(",")[0][4:],
            "-keyout", name + ".key", "-out", name + ".csr")
        with open(os.path.join(directory, name + ".ext"), "w") as ext:
            ext.write("subjectAltName=" + san + "\nextendedKeyUsage=serverAuth\n")
        run("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".pem")


def emit(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def serve(directory, mode, cert, refused):
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    class LoginChallengeSMTP(SMTP):
        AuthLoginUsernameChallenge = "Username:"
        AuthLoginPasswordChallenge = "Password:"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == USER and auth_data.password.decode() == PASSWORD)
        user = auth_data.login.decode(errors="replace") if isinstance(auth_data, LoginPassword) else "?"
        emit("AUTH %s %s %s" % (mechanism, user, "ok" if ok else "fail"))
        return AuthResult(success=ok, handled=False)

    class Handler:
        def __init__(self):
            self.count = 0

        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address == refused:
                return "550 No such user here"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            self.count += 1
            path = os.path.join(directory, "mail-%d-%d.eml" % (os.getpid(), self.count))
            with open(path, "wb") as f:
                f.write(envelope.original_content)
            with open(path + ".json", "w") as f:
                json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, f)
            emit("MAIL " + path)
            return "250 Message accepted"

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(directory, cert + ".pem"),
                            os.path.join(directory, cert + ".key"))
    handler = Handler()
    kwargs = dict(authenticator=authenticator, auth_required=True, hostname="fixture.test")
    if mode == "starttls":
        kwargs.update(tls_context=context, require_starttls=True)
    elif mode == "login":
        kwargs.update(tls_context=context, require_starttls=True, auth_exclude_mechanism=["PLAIN"])
    elif mode == "smtps":
        kwargs.update(auth_require_tls=False)
    elif mode == "plain":
        kwargs.update(auth_require_tls=False)

    async def main():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(
            lambda: LoginChallengeSMTP(handler, loop=loop, **kwargs), "127.0.0.1", 0,
            ssl=context if mode == "smtps" else None)
        emit("PORT %d" % server.sockets[0].getsockname()[1])
        await server.serve_forever()

    asyncio.run(main())


def parse(path):
    import email
    import email.header
    import email.policy
    with open(path, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    result = {
        "subject": str(message["subject"]),
        "from": [(a.display_name, a.addr_spec) for a in message["from"].addresses],
        "to": [(a.display_name, a.addr_spec) for a in message["to"].addresses],
        "date": str(message["date"]),
        "defects": [str(d) for d in message.defects],
        "parts": [],
    }
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        result["parts"].append({
            "type": part.get_content_type(),
            "filename": part.get_filename() or "",
            "base64": base64.b64encode(payload).decode(),
            "defects": [str(d) for d in part.defects],
        })
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    if sys.argv[1] == "certs":
        make_certs(sys.argv[2])
    elif sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else "")
    elif sys.argv[1] == "parse":
        parse(sys.argv[2])
