#!/usr/bin/env python3
"""Checks that the VNC server on 127.0.0.1:PORT lets no one in without the
password: it listens on the loopback address only, offers VNC authentication
and not "None", refuses a client that picks "None" anyway, and refuses a wrong
password; given the password, that it lets that in. Speaks just enough of the
RFB protocol (3.8) for that; the DES of VNC authentication is openssl's.

    python3 vnc_security.py PORT [PASSWORD]
"""

import socket
import struct
import subprocess
import sys

SECURITY_NONE = 1
SECURITY_VNC_AUTH = 2


def fail(text):
    print("vnc_security: " + text, file=sys.stderr)
    sys.exit(1)


def read_exactly(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            return data
        data += chunk
    return data


def listening_addresses(port):
    """The local addresses of the sockets that listen on port, from /proc/net."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                lines = f.readlines()[1:]
        except OSError:
            continue
        for line in lines:
            fields = line.split()
            address, hex_port = fields[1].split(":")
            if fields[3] == "0A" and int(hex_port, 16) == port:  # 0A: LISTEN
                found.append(address)
    return found


def offered_types(port):
    """Opens a connection and reads the security types the server offers."""
    sock = socket.create_connection(("127.0.0.1", port), timeout=10)
    version = read_exactly(sock, 12)
    if not version.startswith(b"RFB "):
        fail("no RFB greeting: %r" % version)
    sock.sendall(b"RFB 003.008\n")
    count = read_exactly(sock, 1)
    if not count or count[0] == 0:
        fail("the server offers no security type")
    return sock, list(read_exactly(sock, count[0]))


def security_result(sock):
    """0 when the server lets the client in; None when it just closes."""
    data = read_exactly(sock, 4)
    return struct.unpack(">I", data)[0] if len(data) == 4 else None


def vnc_response(password, challenge):
    """The challenge DES-encrypted with the password's first 8 bytes as the key,
    each byte's bits reversed, as VNC authentication has it."""
    key = bytes(int("{:08b}".format(b)[::-1], 2) for b in password.encode().ljust(8, b"\0")[:8])
    command = ["openssl", "enc", "-des-ecb", "-nopad", "-K", key.hex()]
    # OpenSSL 3 keeps single DES in its legacy provider.
    for extra in ([], ["-provider", "legacy", "-provider", "default"]):
        result = subprocess.run(command + extra, input=challenge, capture_output=True)
        if result.returncode == 0 and len(result.stdout) == 16:
            return result.stdout
    fail("openssl cannot encrypt with DES: %s" % result.stderr.decode(errors="replace"))


def try_password(port, response_for):
    """Security result of a VNC authentication whose response response_for makes."""
    sock, _ = offered_types(port)
    sock.sendall(bytes([SECURITY_VNC_AUTH]))
    challenge = read_exactly(sock, 16)
    if len(challenge) != 16:
        fail("no VNC authentication challenge")
    sock.sendall(response_for(challenge))
    result = security_result(sock)
    sock.close()
    return result


def main():
    port = int(sys.argv[1])

    addresses = listening_addresses(port)
    if not addresses:
        fail("nothing listens on port %d" % port)
    loopback = {"0100007F", "00000000000000000000000001000000"}  # 127.0.0.1, ::1
    if any(a not in loopback for a in addresses):
        fail("port %d listens beyond this machine: %s" % (port, addresses))

    sock, types = offered_types(port)
    if SECURITY_NONE in types:
        fail("the server lets viewers in without a password (types %s)" % types)
    if SECURITY_VNC_AUTH not in types:
        fail("the server does not offer VNC authentication (types %s)" % types)

    # A viewer that asks for no security anyway.
    sock.sendall(bytes([SECURITY_NONE]))
    if security_result(sock) == 0:
        fail("the server let in a viewer that chose no security")
    sock.close()

    # A viewer with a wrong password.
    wrong = "x" + (sys.argv[2] if len(sys.argv) > 2 else "")
    if try_password(port, lambda challenge: vnc_response(wrong[:8], challenge)) == 0:
        fail("the server let in a viewer with a wrong password")
    said = "none and a wrong password refused"
    if len(sys.argv) > 2:
        if try_password(port, lambda challenge: vnc_response(sys.argv[2], challenge)) != 0:
            fail("the server refused the right password")
        said += ", the right one let in"
    print("vnc_security: port %d: loopback only, password asked (types %s), %s" % (port, types, said))


if __name__ == "__main__":
    main()
