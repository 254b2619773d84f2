"""A small HTTP or HTTPS server for the network tests, on 127.0.0.1 and a port the system picks.

It prints its port on the first line of its output, records every request in a file (one line a
request: method, target, body, user agent, Pragma and Content-Type, tab-separated, with every byte
outside printable ASCII written as \\xNN), and answers by the request's path:

  /empty        200 with an empty body
  /big          200 with 100,000 bytes
  /error        500 with an HTML page
  /slow         200 whose body trickles at one byte every two seconds
  /silent       reads the request and never answers
  /redirect     302 to the URL in the query field "to"
  anything else the file "<action>.xml" from the replies folder, where action is the request's form
                field "action"; "ok" when there is no such file

With --tls FOLDER it serves HTTPS, and first writes into FOLDER a throwaway certificate authority
("ca.pem") and a certificate for 127.0.0.1 signed by it.
"""

import argparse
import datetime
import http.server
import ipaddress
import os
import re
import ssl
import sys
import threading
import time
import urllib.parse

BIG_REPLY_SIZE = 100000


def make_certificates(folder):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

    now = datetime.datetime.utcnow()
    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Throwaway test authority")])
    ca = (x509.CertificateBuilder()
          .subject_name(ca_name).issuer_name(ca_name).public_key(ca_key.public_key())
          .serial_number(x509.random_serial_number())
          .not_valid_before(now - datetime.timedelta(days=1))
          .not_valid_after(now + datetime.timedelta(days=2))
          .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                       crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
          .add_extension(x509.SubjectKeyIdentifier.from_public_key(ca_key.public_key()), critical=False)
          .sign(ca_key, hashes.SHA256()))

    key = ec.generate_private_key(ec.SECP256R1())
    cert = (x509.CertificateBuilder()
            .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")]))
            .issuer_name(ca_name).public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=2))
            .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]),
                           critical=False)
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
            .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()), critical=False)
            .sign(ca_key, hashes.SHA256()))

    pem = serialization.Encoding.PEM
    with open(os.path.join(folder, "ca.pem"), "wb") as out:
        out.write(ca.public_bytes(pem))
    with open(os.path.join(folder, "server.pem"), "wb") as out:
        out.write(cert.public_bytes(pem))
    with open(os.path.join(folder, "server.key"), "wb") as out:
        out.write(key.private_bytes(pem, serialization.PrivateFormat.PKCS8, serialization.NoEncryption()))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    return context


def escape(data):
    return "".join(chr(b) if 0x21 <= b <= 0x7E and b != 0x5C else "\\x%02X" % b for b in data)


class Handler(http.server.BaseHTTPRequestHandler):
    def setup(self):
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()
        super().setup()

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.answer(self.rfile.read(length))

    def record(self, body):
        fields = [self.command, escape(self.path.encode("latin-1")), escape(body),
                  escape(self.headers.get("User-Agent", "").encode("latin-1")),
                  escape(self.headers.get("Pragma", "").encode("latin-1")),
                  escape(self.headers.get("Content-Type", "").encode("latin-1"))]
        with self.server.record_lock:
            with open(self.server.record_file, "a", encoding="ascii") as out:
                out.write("\t".join(fields) + "\n")

    def send(self, status, body, content_type="text/xml", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def answer(self, body):
        self.record(body)
        path, _, query = self.path.partition("?")
        fields = urllib.parse.parse_qs(query if self.command == "GET" else body.decode("latin-1"),
                                       encoding="latin-1")
        if path == "/empty":
            self.send(200, b"")
        elif path == "/big":
            self.send(200, bytes(ord("a") + i % 26 for i in range(BIG_REPLY_SIZE)), "text/plain")
        elif path == "/error":
            self.send(500, b"<html><body><h1>Internal Server Error</h1></body></html>", "text/html")
        elif path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            for _ in range(1000):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(2)
        elif path == "/silent":
            time.sleep(3600)
        elif path == "/redirect":
            target = urllib.parse.parse_qs(query).get("to", [""])[0]
            self.send(302, b"", headers=[("Location", target)])
        else:
            action = re.sub(r"[^A-Za-z0-9_]", "", fields.get("action", [""])[0])
            reply = os.path.join(self.server.replies, action + ".xml") if self.server.replies and action else ""
            if reply and os.path.exists(reply):
                with open(reply, "rb") as source:
                    self.send(200, source.read())
            else:
                self.send(200, b"ok", "text/plain")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def get_request(self):
        connection, address = self.socket.accept()
        if self.tls:
            connection = self.tls.wrap_socket(connection, server_side=True, do_handshake_on_connect=False)
        return connection, address

    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--replies", default="")
    parser.add_argument("--tls", default="")
    options = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.tls = make_certificates(options.tls) if options.tls else None
    server.record_file = options.record
    server.record_lock = threading.Lock()
    server.replies = options.replies
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
