#!/usr/bin/python3
"""Known-answer vectors of the strong container format, made without libsodium.

Argon2id comes from argon2-cffi (Debian python3-argon2), with one lane for
version 1 and the case's lanes for version 2; XChaCha20-Poly1305 is built from
HChaCha20, written out below in plain Python, and the IETF ChaCha20-Poly1305
of python3-cryptography, which lacks the X variant; version 2's payload is
packed with python3-zstandard and its blocks are encoded below from
docs/format.md. Nothing here shares code with the program, so a fault in how
the program calls libsodium, libargon2 or zstd, or lays out a block, shows up
as a mismatch.

Run once by hand from this folder; it rewrites manifest.json and the .kvf
files. The build never runs it.
"""

import hashlib
import json
import struct
from pathlib import Path

import zstandard
from argon2.low_level import Type, hash_secret_raw
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305

MAGIC = b"KESTROVA"
VERSION = 1
VERSION_2 = 2
KDF_ARGON2ID = 2
HEADER_SIZE = 64
HEADER_V2_FIXED = 88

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


# Version 2: the header, the key slot area, and the packed payload of blocks.

BLOCK_TEXT, BLOCK_GROUPS, BLOCK_PROFILES, BLOCK_FIELDS = 1, 2, 3, 4
BLOCK_BIN, BLOCK_TOMBSTONES, BLOCK_REVISION, BLOCK_DEVICES = 5, 6, 7, 8


def header_v2(ops, mem, lanes, salt, nonce, vault_uuid, key_slots):
    return (MAGIC + struct.pack("<HHIQI", VERSION_2, KDF_ARGON2ID, ops, mem, lanes) + salt + nonce + vault_uuid
            + struct.pack("<I", len(key_slots)) + key_slots)


def key_slot(kind, flags, data):
    return struct.pack("<HHI", kind, flags, len(data)) + data


def u8(v):
    return struct.pack("<B", v)


def u32(v):
    return struct.pack("<I", v)


def u64(v):
    return struct.pack("<Q", v)


def string(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return u32(len(data) // 2) + data


def stamp(st):
    return u64(st[0]) + u64(st[1])


def record(r):
    return bytes.fromhex(r["uuid"]) + stamp(r["created"]) + stamp(r["modified"])


def fields(items):
    return u32(len(items)) + b"".join(string(f["caption"]) + string(f["text"]) + stamp(f["modified"]) for f in items)


def history(versions):
    out = u32(len(versions))
    for v in versions:
        out += (stamp(v["modified"]) + bytes.fromhex(v["group"]) + u8(1 if v["conflict"] else 0)
                + string(v["caption"]) + string(v["note"]) + fields(v["fields"]))
    return out


def block(kind, data, flags=0):
    return struct.pack("<HHI", kind, flags, len(data)) + data


def payload_blocks(text, meta):
    out = block(BLOCK_TEXT, text.encode("utf-16-le", "surrogatepass"))
    if meta.get("groups"):
        out += block(BLOCK_GROUPS, u32(len(meta["groups"])) + b"".join(record(g) for g in meta["groups"]))
    if meta.get("profiles"):
        out += block(BLOCK_PROFILES, u32(len(meta["profiles"]))
                     + b"".join(record(p) + history(p["history"]) for p in meta["profiles"]))
    if meta.get("fields"):
        out += block(BLOCK_FIELDS, u32(len(meta["fields"])) + b"".join(stamp(f) for f in meta["fields"]))
    if meta.get("bin"):
        out += block(BLOCK_BIN, u32(len(meta["bin"])) + b"".join(
            record(b) + stamp(b["deleted"]) + bytes.fromhex(b["group"]) + string(b["caption"]) + string(b["note"])
            + fields(b["fields"]) + history(b["history"]) for b in meta["bin"]))
    if meta.get("tombstones"):
        out += block(BLOCK_TOMBSTONES, u32(len(meta["tombstones"])) + b"".join(
            bytes.fromhex(t["uuid"]) + u8(t["kind"]) + stamp(t["deleted"]) for t in meta["tombstones"]))
    if meta.get("revision"):
        rev = meta["revision"]
        out += block(BLOCK_REVISION, bytes.fromhex(rev["id"]) + u32(len(rev["parents"]))
                     + b"".join(bytes.fromhex(p) for p in rev["parents"]))
    if meta.get("devices"):
        out += block(BLOCK_DEVICES, u32(len(meta["devices"])) + b"".join(
            u64(d["id"]) + stamp(d["last_saved"]) + string(d["name"]) for d in meta["devices"]))
    for unknown in meta.get("unknown", []):
        out += block(unknown["type"], bytes.fromhex(unknown["data_hex"]), unknown["flags"])
    return out


def packed(blocks):
    frame = zstandard.ZstdCompressor(level=3, write_content_size=True).compress(blocks)
    return u64(len(blocks)) + frame


def hlc(millis, counter, device):
    """A stamp: 48-bit wall milliseconds and a 16-bit counter, then the device id."""
    return [(millis << 16) | counter, device]


DEVICE_A = 0x1122334455667788
DEVICE_B = 0xF0E1D2C3B4A59687
T0 = 1767225600000  # 2026-01-01 00:00:00 UTC

META_FULL = {
    "vault_uuid": "8c6f1f0e2b7a4d1c9e3f5a6b7c8d9e0f",
    "groups": [
        {"uuid": "0a000000000040008000000000000001", "created": hlc(T0, 0, DEVICE_A),
         "modified": hlc(T0, 1, DEVICE_A)},
        {"uuid": "0a000000000040008000000000000002", "created": hlc(T0 + 5, 0, DEVICE_A),
         "modified": hlc(T0 + 9000, 3, DEVICE_B)},
    ],
    "profiles": [
        {"uuid": "0b000000000040008000000000000001", "created": hlc(T0 + 10, 0, DEVICE_A),
         "modified": hlc(T0 + 20000, 2, DEVICE_B),
         "history": [
             {"modified": hlc(T0 + 10, 0, DEVICE_A), "group": "0a000000000040008000000000000002",
              "conflict": False, "caption": "Банк", "note": "старая заметка",
              "fields": [{"caption": "Логин", "text": "анна", "modified": hlc(T0 + 10, 0, DEVICE_A)},
                         {"caption": "Пароль", "text": "старый 𝄞", "modified": hlc(T0 + 10, 1, DEVICE_A)}]},
             {"modified": hlc(T0 + 15000, 0, DEVICE_A), "group": "0a000000000040008000000000000002",
              "conflict": True, "caption": "Bank (A)", "note": "", "fields": []},
         ]},
        {"uuid": "0b000000000040008000000000000002", "created": hlc(T0 + 30, 0, DEVICE_B),
         "modified": hlc(T0 + 30, 0, DEVICE_B), "history": []},
    ],
    "fields": [hlc(T0 + 20000, 0, DEVICE_B), hlc(T0 + 20000, 1, DEVICE_B), hlc(T0 + 30, 0, DEVICE_B),
               [0, 0]],
    "bin": [
        {"uuid": "0b000000000040008000000000000003", "created": hlc(T0 + 40, 0, DEVICE_A),
         "modified": hlc(T0 + 50, 0, DEVICE_A), "deleted": hlc(T0 + 60000, 0, DEVICE_A),
         "group": "0a000000000040008000000000000002", "caption": "Почта", "note": "a\r\nb",
         "fields": [{"caption": "Password", "text": "p@ss", "modified": hlc(T0 + 50, 0, DEVICE_A)}],
         "history": [{"modified": hlc(T0 + 40, 0, DEVICE_A), "group": "00000000000000000000000000000000",
                      "conflict": False, "caption": "Mail", "note": "", "fields": []}]},
    ],
    "tombstones": [
        {"uuid": "0a000000000040008000000000000009", "kind": 1, "deleted": hlc(T0 + 70000, 0, DEVICE_B)},
        {"uuid": "0b000000000040008000000000000009", "kind": 2, "deleted": hlc(T0 + 70000, 1, DEVICE_B)},
    ],
    "revision": {"id": "0c000000000040008000000000000003",
                 "parents": ["0c000000000040008000000000000001", "0c000000000040008000000000000002"]},
    "devices": [
        {"id": DEVICE_A, "last_saved": hlc(T0 + 60000, 0, DEVICE_A), "name": "ноутбук"},
        {"id": DEVICE_B, "last_saved": hlc(T0 + 70000, 1, DEVICE_B), "name": "desktop"},
    ],
    # Blocks of a newer program: kept and written back, in their order.
    "unknown": [
        {"type": 16, "flags": 0, "data_hex": ""},
        {"type": 0x4242, "flags": 0x0002, "data_hex": "00ff00ff7f"},
    ],
}

CASES_V2 = [
    {
        "name": "v2_meta",
        "comment": "four lanes, every kind of metadata, an unknown key slot entry and unknown payload blocks",
        "password": "Пароль ✓ 𝄞",
        "wrong_password": "пароль ✓ 𝄞",
        "ops_limit": 2,
        "mem_limit": 64 * 1024,
        "lanes": 4,
        "salt": bytes.fromhex("00112233445566778899aabbccddeeff"),
        "nonce": bytes.fromhex("a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7"),
        "key_slots": key_slot(0x7F01, 0, bytes.fromhex("deadbeef")),
        "text": container_text("01.01.2026 00:00:00",
                               [(1, 0, "Все группы", ""), (2, 1, "Почта 📧", "Логин;Пароль")],
                               [(1, 2, "Банк", "Заметка 𝄞"), (2, 1, "Ещё", "")],
                               [(1, 1, "Логин", "анна"), (2, 1, "Пароль", "новый"), (3, 2, "PIN", "1234"),
                                (0, 0, "", "")]),
        "meta": META_FULL,
    },
    {
        "name": "v2_plain",
        "comment": "one lane, no metadata and no key slots: the text block alone",
        "password": "Secret2024!",
        "wrong_password": "Secret#####",
        "ops_limit": 1,
        "mem_limit": 8 * 1024,
        "lanes": 1,
        "salt": bytes(range(16)),
        "nonce": bytes(range(0x40, 0x58)),
        "key_slots": b"",
        "text": container_text("14.12.2024 13:05:09", [(1, 0, "All groups", "")], [], []),
        "meta": {"vault_uuid": "ffffffffffff4fffbfffffffffffffff"},
    },
    {
        "name": "v2_lanes8",
        "comment": "eight lanes over the least memory they may share",
        "password": "x" * 63 + "y",
        "wrong_password": "x" * 63 + "z",
        "ops_limit": 3,
        "mem_limit": 64 * 1024,
        "lanes": 8,
        "salt": bytes([0xA5] * 16),
        "nonce": bytes(24),
        "key_slots": b"",
        "text": container_text("", [(1, 0, "Root", "")], [], []),
        "meta": {"vault_uuid": "01234567890a4bcd8ef0123456789abc",
                 "groups": [{"uuid": "0a000000000040008000000000000001", "created": hlc(T0, 0, 7),
                             "modified": hlc(T0, 0, 7)}],
                 "revision": {"id": "0c000000000040008000000000000001", "parents": []}},
    },
]


def json_stamps(value):
    """The meta as the manifest gives it: stamps and device ids as decimal
    strings, since JSON numbers lose precision beyond 2^53."""
    if isinstance(value, list) and len(value) == 2 and all(isinstance(x, int) for x in value):
        return "%d:%d" % (value[0], value[1])
    if isinstance(value, list):
        return [json_stamps(x) for x in value]
    if isinstance(value, dict):
        return {k: (str(v) if k == "id" and isinstance(v, int) else json_stamps(v)) for k, v in value.items()}
    return value


def make_v2(here, case):
    key = hash_secret_raw(case["password"].encode("utf-8"), case["salt"], time_cost=case["ops_limit"],
                          memory_cost=case["mem_limit"] // 1024, parallelism=case["lanes"], hash_len=32,
                          type=Type.ID, version=19)
    head = header_v2(case["ops_limit"], case["mem_limit"], case["lanes"], case["salt"], case["nonce"],
                     bytes.fromhex(case["meta"]["vault_uuid"]), case["key_slots"])
    assert len(head) == HEADER_V2_FIXED + len(case["key_slots"])
    blocks = payload_blocks(case["text"], case["meta"])
    sealed = packed(blocks)
    data = head + xchacha20poly1305_encrypt(key, case["nonce"], sealed, head)
    file_name = case["name"] + ".kvf"
    (here / file_name).write_bytes(data)
    return {
        "name": case["name"],
        "comment": case["comment"],
        "password": case["password"],
        "wrong_password": case["wrong_password"],
        "ops_limit": case["ops_limit"],
        "mem_limit": case["mem_limit"],
        "lanes": case["lanes"],
        "salt_hex": case["salt"].hex(),
        "nonce_hex": case["nonce"].hex(),
        "key_slots_hex": case["key_slots"].hex(),
        "key_hex": key.hex(),
        "header_size": len(head),
        "blocks_size": len(blocks),
        "blocks_sha256": hashlib.sha256(blocks).hexdigest(),
        "packed_size": len(sealed),
        "text": case["text"],
        "meta": json_stamps(case["meta"]),
        "file": file_name,
        "file_size": len(data),
        "file_sha256": hashlib.sha256(data).hexdigest(),
    }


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
        "format_v2": "version 2: 88-byte fixed header (\"KESTROVA\", u16 version 2, u16 KDF 2, u32 ops limit, "
                     "u64 memory limit, u32 lanes, 16-byte salt, 24-byte nonce, 16-byte vault UUID, u32 key slot "
                     "area length K), K bytes of key slot entries, then XChaCha20-Poly1305 of u64 D + a zstd frame "
                     "of D bytes of blocks, header as associated data; key = Argon2id with the header's lanes",
        "made_by": "make_vectors.py: argon2-cffi, python3-cryptography and python3-zstandard, HChaCha20 in Python",
        "cases": [],
        "cases_v2": [],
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
    for case in CASES_V2:
        manifest["cases_v2"].append(make_v2(here, case))
    (here / "manifest.json").write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
