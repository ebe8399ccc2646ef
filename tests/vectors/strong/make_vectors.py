#!/usr/bin/python3
"""Known-answer vectors of the strong container format, made without libsodium.

Argon2id comes from argon2-cffi (Debian python3-argon2); XChaCha20-Poly1305 is
built from HChaCha20, written out below in plain Python, and the IETF
ChaCha20-Poly1305 of python3-cryptography, which lacks the X variant. Nothing
here shares code with the program, so a fault in how the program calls
libsodium shows up as a mismatch.

Run once by hand from this folder; it rewrites manifest.json and the .kvf
files. The build never runs it.
"""

import hashlib
import json
import struct
from pathlib import Path

from argon2.low_level import Type, hash_secret_raw
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305

MAGIC = b"KESTROVA"
VERSION = 1
KDF_ARGON2ID = 2
HEADER_SIZE = 64

SECTION, FIELD, RECORD = "\x19", "\x1a", "\x1b"


def rotl(v, n):
    return ((v << n) | (v >> (32 - n))) & 0xFFFFFFFF


def quarter_round(s, a, b, c, d):
    s[a] = (s[a] + s[b]) & 0xFFFFFFFF
    s[d] = rotl(s[d] ^ s[a], 16)
    s[c] = (s[c] + s[d]) & 0xFFFFFFFF
    s[b] = rotl(s[b] ^ s[c], 12)
    s[a] = (s[a] + s[b]) & 0xFFFFFFFF
    s[d] = rotl(s[d] ^ s[a], 8)
    s[c] = (s[c] + s[d]) & 0xFFFFFFFF
    s[b] = rotl(s[b] ^ s[c], 7)


def hchacha20(key, nonce16):
    """The 32-byte subkey of XChaCha20: 20 ChaCha rounds over the key and the
    first 16 nonce bytes, words 0-3 and 12-15 of the state, no final addition."""
    s = list(struct.unpack("<4I", b"expand 32-byte k"))
    s += list(struct.unpack("<8I", key))
    s += list(struct.unpack("<4I", nonce16))
    for _ in range(10):
        quarter_round(s, 0, 4, 8, 12)
        quarter_round(s, 1, 5, 9, 13)
        quarter_round(s, 2, 6, 10, 14)
        quarter_round(s, 3, 7, 11, 15)
        quarter_round(s, 0, 5, 10, 15)
        quarter_round(s, 1, 6, 11, 12)
        quarter_round(s, 2, 7, 8, 13)
        quarter_round(s, 3, 4, 9, 14)
    return struct.pack("<8I", *(s[0:4] + s[12:16]))


def xchacha20poly1305_encrypt(key, nonce24, plaintext, aad):
    subkey = hchacha20(key, nonce24[:16])
    return ChaCha20Poly1305(subkey).encrypt(b"\0\0\0\0" + nonce24[16:], plaintext, aad)


def header(ops, mem, salt, nonce):
    return MAGIC + struct.pack("<HHIQ", VERSION, KDF_ARGON2ID, ops, mem) + salt + nonce


def container_text(stamp, groups, profiles, fields):
    def records(rows):
        return "".join(RECORD + FIELD.join(str(x) for x in row) for row in rows)

    return (stamp + records(groups) + SECTION + str(len(profiles)) + records(profiles)
            + SECTION + str(len(fields)) + records(fields))


CASES = [
    {
        "name": "ascii",
        "comment": "ASCII password; its look-alike that opens a compatible file must not open this one",
        "password": "Secret2024!",
        "wrong_password": "Secret#####",
        "ops_limit": 1,
        "mem_limit": 8 * 1024,
        "salt": bytes(range(16)),
        "nonce": bytes(range(0x40, 0x58)),
        "text": container_text("14.12.2024 13:05:09",
                               [(1, 0, "All groups", ""), (2, 1, "Mail", "Login;Password")],
                               [(1, 2, "Bank", "note\r\nline two")],
                               [(1, 1, "Login", "anna"), (2, 1, "Password", "p@ss")]),
    },
    {
        "name": "cyrillic",
        "comment": "password and text beyond ASCII: Cyrillic, a check mark and a character outside the BMP",
        "password": "Пароль ✓ 𝄞",
        "wrong_password": "пароль ✓ 𝄞",
        "ops_limit": 2,
        "mem_limit": 64 * 1024,
        "salt": bytes.fromhex("f0e1d2c3b4a5968778695a4b3c2d1e0f"),
        "nonce": bytes.fromhex("0123456789abcdeffedcba98765432100011223344556677"),
        "text": container_text("01.02.2025 03:04:05",
                               [(1, 0, "Все группы", ""), (2, 1, "Почта 📧", "Логин;Пароль")],
                               [(1, 2, "Банк", "Заметка 𝄞"), (-2, 2, "Старый", "")],
                               [(1, 1, "Логин", "анна"), (0, 0, "", "")]),
    },
    {
        "name": "long_password",
        "comment": "a password of 64 characters: every byte of it counts",
        "password": "x" * 63 + "y",
        "wrong_password": "x" * 63 + "z",
        "ops_limit": 3,
        "mem_limit": 32 * 1024,
        "salt": bytes(16),
        "nonce": bytes([0xFF] * 24),
        "text": container_text("", [(1, 0, "Root", "")], [], []),
    },
]


def check_hchacha20():
    """The HChaCha20 test vector of the XChaCha20 Internet-Draft (section 2.2.1)."""
    subkey = hchacha20(bytes(range(32)), bytes.fromhex("000000090000004a0000000031415927"))
    assert subkey.hex() == "82413b4227b27bfed30e42508a877d73a0f9e4d58a74a853c12ec41326d3ecdc", subkey.hex()


def main():
    check_hchacha20()
    here = Path(__file__).resolve().parent
    manifest = {
        "format": "Kestrova strong container: 64-byte header (\"KESTROVA\", u16 version 1, u16 KDF 2 = Argon2id "
                  "v1.3, u32 ops limit, u64 memory limit in bytes, 16-byte salt, 24-byte nonce; little-endian), "
                  "then XChaCha20-Poly1305 (IETF) of the container text in UTF-16LE with the header as "
                  "associated data; key = Argon2id(password UTF-8, salt, ops, memory / 1024 KiB, 1 lane, 32 bytes)",
        "made_by": "make_vectors.py: argon2-cffi and python3-cryptography, HChaCha20 in Python",
        "cases": [],
    }
    for case in CASES:
        key = hash_secret_raw(case["password"].encode("utf-8"), case["salt"], time_cost=case["ops_limit"],
                              memory_cost=case["mem_limit"] // 1024, parallelism=1, hash_len=32, type=Type.ID,
                              version=19)
        head = header(case["ops_limit"], case["mem_limit"], case["salt"], case["nonce"])
        assert len(head) == HEADER_SIZE
        plaintext = case["text"].encode("utf-16-le", "surrogatepass")
        data = head + xchacha20poly1305_encrypt(key, case["nonce"], plaintext, head)
        file_name = case["name"] + ".kvf"
        (here / file_name).write_bytes(data)
        manifest["cases"].append({
            "name": case["name"],
            "comment": case["comment"],
            "password": case["password"],
            "password_utf8_hex": case["password"].encode("utf-8").hex(),
            "wrong_password": case["wrong_password"],
            "ops_limit": case["ops_limit"],
            "mem_limit": case["mem_limit"],
            "salt_hex": case["salt"].hex(),
            "nonce_hex": case["nonce"].hex(),
            "key_hex": key.hex(),
            "text": case["text"],
            "file": file_name,
            "file_size": len(data),
            "file_sha256": hashlib.sha256(data).hexdigest(),
        })
    (here / "manifest.json").write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
