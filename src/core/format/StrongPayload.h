// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"
#include "core/model/Records.h"
#include "core/model/VaultMeta.h"

#include <QStringView>

#include <cstdint>

// What a strong file of version 2 seals: the packed payload. An 8-byte
// declared size D (u64), then one zstd frame (RFC 8878) that unpacks to
// exactly D bytes of blocks, each a u16 type, a u16 flags, a u32 length and
// that many bytes. The first block is the container text in UTF-16LE, as
// version 1 holds it; the vault's metadata follows in blocks of its own.
// docs/format.md has every byte of it.

enum class TPayloadBlock : uint16_t {
    Text = 1,
    Groups = 2,     // TVaultMeta::Groups
    Profiles = 3,   // TVaultMeta::Profiles, with their history
    Fields = 4,     // TVaultMeta::Fields
    Bin = 5,        // TVaultMeta::Bin
    Tombstones = 6, // TVaultMeta::Tombstones
    Revision = 7,   // TVaultMeta::Revision
    Devices = 8,    // TVaultMeta::Devices
    Parts = 9,      // TRecordMeta::Parts of the groups, the profiles and the bin
    // Reserved for attachments; nothing writes it yet, and a reader of this
    // version keeps it as an unknown block.
    Attachments = 16,
};

// The packed payload for the container text and meta, in locked memory. A
// list of Groups, Profiles or Fields that is empty is not written (the vault
// makes its identities up afresh, as for a version 1 file); one that is not
// empty must be as long as its array of cont, whose text is text. The vault
// UUID goes into the header, not here; meta.Unknown is written back after the
// known blocks. Throws TKestrovaError when a list does not match its array or
// the whole is longer than MaxStrongPayloadSize.
TLockedBytes PackStrongPayload(QStringView text, const TCont &cont, const TVaultMeta &meta);

// A payload unpacked: the blocks in locked memory, the container text a view
// into them, and the metadata read from them (its VaultUuid null: that is
// the header's).
struct TUnpackedPayload
{
    TLockedBytes Blocks;
    qsizetype TextOffset = 0; // in bytes, into Blocks
    qsizetype TextUnits = 0;
    TVaultMeta Meta;

    QStringView Text() const;
};

// Unpacks what a version 2 file sealed. Throws TKestrovaError (damaged, or
// written by a newer program for a critical block it does not know) for a
// declared size beyond MaxStrongPayloadSize (before anything is unpacked),
// a frame that does not unpack to exactly the declared size or is followed
// by more bytes, and blocks that run past their end, are shorter or longer
// than what they hold, name counts the bytes left cannot hold, repeat a known
// type, or do not start with the text.
TUnpackedPayload UnpackStrongPayload(const TLockedBytes &packed);

// Throws TKestrovaError (damaged) when a list of meta that is not empty is
// not as long as its array of cont.
void CheckMetaFitsCont(const TVaultMeta &meta, const TCont &cont);
