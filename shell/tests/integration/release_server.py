"""A local HTTPS release channel for the updater tests: a test CA and a server certificate for
127.0.0.1 and localhost (made with openssl), minisign keys and signed release packages (made
with minisign), and a server that answers scripted routes and records every request."""

import base64
import http.server
import io
import os
import ssl
import subprocess
import tarfile
import threading


def run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """(CA bundle, server certificate, server key) in `folder`."""
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("openssl", "req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=orvia test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)
    run("openssl", "req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1", cwd=folder)
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    run("openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext", cwd=folder)
    return tuple(os.path.join(folder, name) for name in ("ca.pem", "server.pem", "server.key"))


class MinisignKey:
    """A minisign key pair without a password; `pubkey` is the settings' form (Base64 of the file)."""

    def __init__(self, folder, name):
        self.public = os.path.join(folder, name + ".pub")
        self.secret = os.path.join(folder, name + ".sec")
        run("minisign", "-G", "-W", "-p", self.public, "-s", self.secret)
        with open(self.public, "rb") as f:
            self.pubkey = base64.b64encode(f.read()).decode()

    def sign(self, data, trusted_comment, folder, legacy=False):
        """Base64 of the .minisig of `data`."""
        path = os.path.join(folder, "to-sign")
        with open(path, "wb") as f:
            f.write(data)
        run("minisign", "-S", *(["-l"] if legacy else []), "-s", self.secret, "-m", path, "-x", path + ".minisig",
            "-t", trusted_comment)
        with open(path + ".minisig", "rb") as f:
            return base64.b64encode(f.read()).decode()


def package(files, pax_names=None):
    """A gzip'd tar of {name: (mode, bytes)}; `pax_names` {name: path} gives entries a pax path
    record in place of their name."""
    out = io.BytesIO()
    tar_format = tarfile.PAX_FORMAT if pax_names else tarfile.GNU_FORMAT
    # The fastest compression: a package of the whole program is some 37 MB, which a loaded
    # machine would otherwise take minutes to pack.
    with tarfile.open(fileobj=out, mode="w:gz", compresslevel=1, format=tar_format) as tar:
        for name, (mode, data) in files.items():
            info = tarfile.TarInfo(name)
            info.mode = mode
            info.size = len(data)
            if pax_names and name in pax_names:
                info.pax_headers = {"path": pax_names[name]}
            tar.addfile(info, io.BytesIO(data))
    return out.getvalue()


def manifest(version, url, signature):
    return {"version": version, "notes": f"Release {version}", "pub_date": "2026-12-01T00:00:00Z",
            "platforms": {"linux-x86_64": {"url": url, "signature": signature}}}


class ReleaseServer:
    """Serves `routes` over HTTPS: {path: [answer, ...]}, each answer {"status", "headers",
    "body", "content_length" (announced; the body's by default)} used once in turn, the last one
    for every later request. Records (path, headers)."""

    def __init__(self, certificate, key):
        self.routes = {}
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.requests.append((self.path, dict(self.headers.items())))
                answers = server.routes.get(self.path) or [{"status": 404, "body": b"not here"}]
                answer = answers.pop(0) if len(answers) > 1 else answers[0]
                body = answer.get("body", b"")
                self.send_response(answer.get("status", 200))
                for name, value in answer.get("headers", {}).items():
                    self.send_header(name, value)
                self.send_header("Content-Length", str(answer.get("content_length", len(body))))
                self.end_headers()
                try:
                    self.wfile.write(body)
                except OSError:
                    pass  # the client stopped reading, as it should for some answers

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path, host="127.0.0.1"):
        return f"https://{host}:{self.port}{path}"

    def requests_of(self, path):
        return [headers for p, headers in self.requests if p == path]

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
