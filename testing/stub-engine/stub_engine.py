#!/usr/bin/python3
# (The interpreter is named directly, not through env: run under its own file name, the
# process then keeps that name in /proc/<pid>/comm, as an engine binary would.)
"""A loopback stand-in for the orvia engine, for tests only (Python 3 standard library).

It imitates only what the shell and the web interface rely on:
  * the engine command line ("serve --embed --addr HOST:PORT --workspace DIR ..."), which it
    records, and a log line "component=request method=GET path=... query=..." per request
    (the shell page request carries "desktop=1");
  * "address already in use" on standard error and exit code 1 when the port is taken;
  * POST /api/shutdown stops it, and so does SIGTERM; either way it first ends the helper
    processes it started (as the engine ends the programs it runs);
  * CORS with pre-flight answers, scripted answers per path, server-sent events and a
    WebSocket at /ws, so that browser tests can use it as their engine.

Steering (environment variables; the address can also come from --addr or --port):
  STUB_RECORD_DIR      folder for argv.jsonl (one command line per start) and requests.jsonl
                       (every raw request, base64, in arrival order)
  STUB_ROUTES          JSON file: {"/api/x": {"status": 200, "body": {...} | "text",
                       "headers": {...}, "delay_ms": 0, "sse": [events], "method": "GET",
                       "then": {route}, "narrate": [steps]}, "/ws": {"messages": [...]}};
                       "narrate" sends, before the delay and the answer, one "connect-progress"
                       frame per step ({"phase", "status", "message", "detail"}) carrying the
                       request body's runId to every open /ws socket; a key "METHOD /path"
                       wins over "/path"; "then" answers the next request of the path, and
                       every later one unless it has a "then" of its own (counted in
                       STUB_RECORD_DIR, so also across stub processes); an "sse" event with
                       "after": "METHOD /path" is sent once such a request was received (a
                       test releases a held reply); "latest": "METHOD /path"
                       answers the body of the newest recorded request of that method and path
                       instead, once there is one (a store the page writes and reads back);
                       "per_start": [routes] answers with the route of this stub's start (the
                       first start the first route, and so on; the last one for later starts,
                       counted in argv.jsonl), however often the path is asked for;
                       "hold_until": "METHOD /path" holds the answer until such a request was
                       received (a test sends it to release the held answer);
                       "store": "NAME" keeps a request's body in the named store when its
                       answer goes out (after "hold_until" and "delay_ms", only for a status below 400),
                       and answers a request without a body with what the store holds, once
                       it holds something: an engine that applies each write when it answers
                       it, so a held write answered last wins (kept in STUB_RECORD_DIR when
                       set, so also across stub processes); "stores": {"NAME": body} puts
                       that body into the named store when the answer goes out, whatever its
                       status (an engine that writes a document itself, as a connect saves
                       the system row before it tries the logon); a key "METHOD /path" in
                       place of a name makes the body the newest one "latest" finds there;
                       "drop": true closes the connection instead of answering (after "stores")
  STUB_LOG_REQUESTS    "0": never print request lines (an engine that never boots)
  STUB_REQUEST_LOG_DELAY_MS  print each request line this long after the request arrived (an
                       engine whose log reaches the program late)
  STUB_LOG_STREAM      "stderr" or "stdout" (default) for the log lines
  STUB_IGNORE_SHUTDOWN "1": answer POST /api/shutdown but keep running
  STUB_EXIT_CODE       with STUB_EXIT_AFTER_MS: exit with this code after that long
  STUB_BURST_LINES     print this many log lines at once before binding the port
  STUB_HELPERS         start this many helper processes (recorded in helpers.jsonl with their
                       pids), as the engine starts the tool server and the local model runtime
  STUB_HOLD_SHELL_PAGE "1": answers the shell page request (a GET whose query holds "desktop=1")
                       of the stub's Nth start only once a request "POST /landed/N" was received,
                       after logging it: a test releases the page once the program has seen it
                       land, so that the page loads once per start however often the program
                       navigated before (a navigation cancels the held one before it)
"""

import base64
import hashlib
import json
import os
import signal
import socket
import struct
import subprocess
import sys
import threading
import time
from urllib.parse import urlsplit

WS_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
DEFAULT_PAGE = (
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>orvia stub engine</title></head>"
    "<body><h1 id=\"stub-engine\">orvia stub engine</h1></body></html>"
)
REASONS = {200: "OK", 201: "Created", 204: "No Content", 400: "Bad Request", 401: "Unauthorized",
           403: "Forbidden", 404: "Not Found", 409: "Conflict", 500: "Internal Server Error",
           502: "Bad Gateway", 503: "Service Unavailable"}

helpers = []
# Which start of the stub this is (1 for the first), counted in STUB_RECORD_DIR.
start_number = 1
record_lock = threading.Lock()
log_lock = threading.Lock()
sockets_lock = threading.Lock()
open_sockets = []


def log(message):
    stream = sys.stderr if os.environ.get("STUB_LOG_STREAM") == "stderr" else sys.stdout
    with log_lock:
        stream.write(f"time={time.strftime('%Y-%m-%dT%H:%M:%S')} level=INFO {message}\n")
        stream.flush()


def record(name, entry):
    folder = os.environ.get("STUB_RECORD_DIR")
    if not folder:
        return
    with record_lock:
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")


def starts_recorded():
    folder = os.environ.get("STUB_RECORD_DIR")
    path = os.path.join(folder, "argv.jsonl") if folder else None
    if not path or not os.path.exists(path):
        return 1
    with record_lock, open(path, encoding="utf-8") as f:
        return max(1, sum(1 for line in f if line.strip()))


def parse_address(argv):
    host, port = "127.0.0.1", 7878
    for flag, value in zip(argv, argv[1:]):
        if flag == "--addr":
            host, _, port_text = value.rpartition(":")
            port = int(port_text)
        elif flag == "--port":
            port = int(value)
    return host, port


def load_routes():
    path = os.environ.get("STUB_ROUTES")
    if not path:
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Request:
    def __init__(self, raw_head, body, method, target, headers):
        self.raw = raw_head + body
        self.body = body
        self.method = method
        self.target = target
        self.headers = headers
        parts = urlsplit(target)
        self.path = parts.path or "/"
        self.query = parts.query


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None if not data else Request(data, b"", "", "", {})
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    method, target = (lines[0].split(" ") + ["", ""])[:2]
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0") or "0")
    while len(rest) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        rest += chunk
    return Request(head + b"\r\n\r\n", rest[:length], method, target, headers)


def cors_headers(request):
    origin = request.headers.get("origin", "*")
    return {
        "Access-Control-Allow-Origin": origin,
        "Access-Control-Allow-Credentials": "true",
        "Access-Control-Allow-Methods": "GET, POST, PUT, PATCH, DELETE, OPTIONS",
        "Access-Control-Allow-Headers": request.headers.get("access-control-request-headers", "*"),
        "Access-Control-Max-Age": "600",
        "Vary": "Origin",
    }


def send_response(conn, request, status, body=b"", content_type="text/plain; charset=utf-8", extra=None):
    headers = {"Content-Type": content_type, "Content-Length": str(len(body)), "Connection": "close"}
    headers.update(cors_headers(request))
    headers.update(extra or {})
    head = f"HTTP/1.1 {status} {REASONS.get(status, 'Status')}\r\n"
    head += "".join(f"{k}: {v}\r\n" for k, v in headers.items()) + "\r\n"
    conn.sendall(head.encode("latin-1") + body)


def route_for(routes, request):
    return routes.get(f"{request.method} {request.path}") or routes.get(request.path)


def serve_sse(conn, request, events):
    head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\nConnection: close\r\n"
    head += "".join(f"{k}: {v}\r\n" for k, v in cors_headers(request).items()) + "\r\n"
    conn.sendall(head.encode("latin-1"))
    for event in events:
        if isinstance(event, dict) and "delay_ms" in event:
            time.sleep(event["delay_ms"] / 1000)
        if isinstance(event, dict) and "after" in event:
            wait_for_request(event["after"])
        if isinstance(event, dict) and "raw" in event:
            frame = event["raw"]
        else:
            data = event.get("data", event) if isinstance(event, dict) and "data" in event else event
            text = data if isinstance(data, str) else json.dumps(data)
            name = event.get("event") if isinstance(event, dict) else None
            frame = (f"event: {name}\n" if name else "") + "".join(f"data: {l}\n" for l in text.split("\n")) + "\n"
        conn.sendall(frame.encode("utf-8"))


def ws_send(conn, opcode, payload):
    header = bytes([0x80 | opcode])
    n = len(payload)
    if n < 126:
        header += bytes([n])
    elif n < 65536:
        header += bytes([126]) + struct.pack(">H", n)
    else:
        header += bytes([127]) + struct.pack(">Q", n)
    conn.sendall(header + payload)


def ws_read(conn):
    def exact(n):
        buf = b""
        while len(buf) < n:
            chunk = conn.recv(n - len(buf))
            if not chunk:
                raise ConnectionError
            buf += chunk
        return buf
    b0, b1 = exact(2)
    n = b1 & 0x7F
    if n == 126:
        n = struct.unpack(">H", exact(2))[0]
    elif n == 127:
        n = struct.unpack(">Q", exact(8))[0]
    mask = exact(4) if b1 & 0x80 else b"\0\0\0\0"
    payload = bytes(c ^ mask[i % 4] for i, c in enumerate(exact(n)))
    return b0 & 0x0F, payload


def serve_websocket(conn, request, route):
    key = request.headers.get("sec-websocket-key", "")
    accept = base64.b64encode(hashlib.sha1((key + WS_GUID).encode()).digest()).decode()
    conn.sendall(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  f"Sec-WebSocket-Accept: {accept}\r\n\r\n").encode())
    with sockets_lock:
        for message in (route or {}).get("messages", []):
            ws_send(conn, 0x1, (message if isinstance(message, str) else json.dumps(message)).encode("utf-8"))
        open_sockets.append(conn)
    try:
        while True:
            opcode, payload = ws_read(conn)
            if opcode == 0x8:
                ws_send(conn, 0x8, payload[:2])
                return
            if opcode == 0x9:
                ws_send(conn, 0xA, payload)
            elif opcode == 0x1:
                record("ws.jsonl", {"text": payload.decode("utf-8", "replace")})
    except (ConnectionError, OSError):
        return
    finally:
        with sockets_lock:
            open_sockets.remove(conn)


def narrate(request, steps):
    """Tells every open socket the steps of the run named in the request body, as the engine does."""
    try:
        run_id = json.loads(request.body or b"{}").get("runId")
    except (ValueError, AttributeError):
        return
    if not run_id:
        return
    with sockets_lock:
        for step in steps:
            frame = {"kind": "connect-progress",
                     "connectProgress": {"runId": run_id, "atMs": int(time.time() * 1000), **step}}
            for conn in open_sockets:
                try:
                    ws_send(conn, 0x1, json.dumps(frame).encode("utf-8"))
                except OSError:
                    pass


def recorded_lines(name):
    folder = os.environ.get("STUB_RECORD_DIR")
    path = os.path.join(folder, name) if folder else None
    if not path or not os.path.exists(path):
        return []
    with record_lock, open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def times_seen_all():
    return len(recorded_lines("requests.jsonl"))


def latest_body(method_and_path):
    """The body of the newest recorded request of this method and path, or of a route's
    "stores" for it made after that request; None when there is neither."""
    method, _, wanted = method_and_path.partition(" ")
    body, position = None, -1
    for index, entry in enumerate(recorded_lines("requests.jsonl")):
        if entry["method"] == method and (urlsplit(entry["target"]).path or "/") == wanted:
            raw = base64.b64decode(entry["raw_b64"])
            body, position = raw.partition(b"\r\n\r\n")[2], index
    for entry in recorded_lines("stored.jsonl"):
        # Stored once the first `position` requests were recorded, so after all of them.
        if entry["key"] == method_and_path and entry["position"] > position:
            body, position = json.dumps(entry["body"]).encode("utf-8"), entry["position"]
    return body


stores = {}
STORE_NAME_CHARS = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_")


def store_path(name):
    folder = os.environ.get("STUB_RECORD_DIR")
    if not folder or not name or not set(name) <= STORE_NAME_CHARS:
        return None
    return os.path.join(folder, f"store-{name}.json")


def store_put(name, body):
    path = store_path(name)
    with record_lock:
        stores[name] = body
        if path:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(body)


def store_get(name):
    """What the named store holds, or None."""
    path = store_path(name)
    with record_lock:
        if path and os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
        return stores.get(name)


def times_seen(method, wanted):
    """How many requests of this method and path requests.jsonl already holds."""
    folder = os.environ.get("STUB_RECORD_DIR")
    path = os.path.join(folder, "requests.jsonl") if folder else None
    if not path or not os.path.exists(path):
        return 0
    seen = 0
    with record_lock, open(path, encoding="utf-8") as f:
        for line in f:
            entry = json.loads(line)
            if entry["method"] == method and (urlsplit(entry["target"]).path or "/") == wanted:
                seen += 1
    return seen


def wait_for_request(method_and_path):
    """Returns once a request of this method and path was received."""
    method, _, wanted = method_and_path.partition(" ")
    while times_seen(method, wanted) == 0:
        time.sleep(0.02)


def is_shell_page(request):
    return request.method == "GET" and "desktop=1" in request.query.split("&")


def handle(conn, routes):
    try:
        answer(conn, routes)
    except (BrokenPipeError, ConnectionResetError):
        pass  # the client went away before its answer, as a cancelled navigation does


def answer(conn, routes):
    with conn:
        request = read_request(conn)
        if request is None:
            return
        seen = times_seen(request.method, request.path)
        record("requests.jsonl", {"method": request.method, "target": request.target,
                                  "raw_b64": base64.b64encode(request.raw).decode()})
        if os.environ.get("STUB_LOG_REQUESTS") != "0":
            line = f"component=request method={request.method} path={request.path} query={request.query}"
            delay_ms = int(os.environ.get("STUB_REQUEST_LOG_DELAY_MS", "0"))
            if delay_ms:
                threading.Timer(delay_ms / 1000, log, (line,)).start()
            else:
                log(line)
        if request.method == "OPTIONS":
            send_response(conn, request, 204)
            return
        if os.environ.get("STUB_HOLD_SHELL_PAGE") == "1" and is_shell_page(request):
            wait_for_request(f"POST /landed/{start_number}")
        if request.method == "POST" and request.path == "/api/shutdown":
            send_response(conn, request, 200, b'{"ok":true}', "application/json")
            if os.environ.get("STUB_IGNORE_SHUTDOWN") == "1":
                log("component=shutdown ignored=true")
                return
            log("component=shutdown")
            stop(0)
        route = route_for(routes, request)
        if route is not None and "per_start" in route:
            route = route["per_start"][min(start_number, len(route["per_start"])) - 1]
        while route is not None and seen > 0 and "then" in route:
            route, seen = route["then"], seen - 1
        if request.path == "/ws" and request.headers.get("upgrade", "").lower() == "websocket":
            serve_websocket(conn, request, route)
            return
        if route is None:
            if request.path == "/" or request.path == "/index.html":
                send_response(conn, request, 200, DEFAULT_PAGE.encode(), "text/html; charset=utf-8")
            else:
                send_response(conn, request, 404, b'{"error":"not found"}', "application/json")
            return
        narrate(request, route.get("narrate", []))
        if "hold_until" in route:
            wait_for_request(route["hold_until"])
        time.sleep(route.get("delay_ms", 0) / 1000)
        for name, document in route.get("stores", {}).items():
            if " " in name:
                record("stored.jsonl", {"key": name, "position": times_seen_all(), "body": document})
            else:
                store_put(name, json.dumps(document).encode("utf-8"))
        if route.get("drop"):
            return
        if "sse" in route:
            serve_sse(conn, request, route["sse"])
            return
        stored = latest_body(route["latest"]) if "latest" in route else None
        if "store" in route:
            if request.body:
                if route.get("status", 200) < 400:
                    store_put(route["store"], request.body)
            else:
                stored = store_get(route["store"])
        if stored is not None:
            send_response(conn, request, route.get("status", 200), stored, "application/json")
            return
        body = route.get("body", "")
        if isinstance(body, str):
            payload, content_type = body.encode("utf-8"), "text/plain; charset=utf-8"
        else:
            payload, content_type = json.dumps(body).encode("utf-8"), "application/json"
        content_type = route.get("content_type", content_type)
        send_response(conn, request, route.get("status", 200), payload, content_type, route.get("headers"))


def start_helpers(count):
    for _ in range(count):
        helper = subprocess.Popen(["/bin/sleep", "600"])
        helpers.append(helper)
        record("helpers.jsonl", {"pid": helper.pid})


def stop(code):
    """Ends the helpers, then the stub itself."""
    for helper in helpers:
        helper.terminate()
    for helper in helpers:
        helper.wait()
    sys.stdout.flush()
    os._exit(code)


def end_on_signal(*_):
    """SIGTERM: the handler may have interrupted a thread holding a lock that waiting or
    flushing would need, so it only signals the helpers and leaves."""
    for helper in helpers:
        try:
            os.kill(helper.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    os._exit(0)


def exit_later(code, delay_ms):
    time.sleep(delay_ms / 1000)
    log(f"component=exit code={code}")
    os._exit(code)


def main():
    global start_number
    argv = sys.argv[1:]
    record("argv.jsonl", {"argv": argv, "pid": os.getpid()})
    start_number = starts_recorded()
    host, port = parse_address(argv)
    signal.signal(signal.SIGTERM, end_on_signal)
    start_helpers(int(os.environ.get("STUB_HELPERS", "0")))
    for n in range(int(os.environ.get("STUB_BURST_LINES", "0"))):
        log(f"component=burst n={n}")
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind((host, port))
    except OSError as error:
        reason = "address already in use" if error.errno == 98 else str(error)
        sys.stderr.write(f"Error: listen tcp {host}:{port}: bind: {reason}\n")
        sys.stderr.flush()
        stop(1)
    listener.listen(64)
    log(f"component=server msg=listening addr={host}:{port}")
    if "STUB_EXIT_AFTER_MS" in os.environ:
        threading.Thread(target=exit_later, daemon=True,
                         args=(int(os.environ.get("STUB_EXIT_CODE", "1")), int(os.environ["STUB_EXIT_AFTER_MS"]))).start()
    routes = load_routes()
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=handle, args=(conn, routes), daemon=True).start()


if __name__ == "__main__":
    main()
