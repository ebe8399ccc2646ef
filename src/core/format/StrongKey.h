// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/format/StrongFormat.h"
#include "core/base/Secret.h"

#include <array>
#include <cstdint>

// A strong file's key as Argon2id derived it, with what it was derived from:
// a copy of the password, and the salt and the cost of the file's header. A
// file saved again under the same password and cost keeps its salt and key
// and draws a new nonce only (XChaCha20's random 192-bit nonces do not
// repeat), so a session pays one derivation; a file read with the same salt
// and cost needs none. Move-only; the key and the password sit in locked
// memory and are wiped when it goes.
class TStrongKey
{
public:
    TStrongKey() = default;
    // Argon2id over password with the salt and the cost of header
    // (DeriveStrongKey, which says what it throws).
    static TStrongKey Derive(const TSecret &password, const TStrongHeader &header);
    // The same with a fresh random salt: for a new file or a new password.
    static TStrongKey DeriveNew(const TSecret &password, const TKdfParams &params);

    bool IsEmpty() const { return m_key.IsEmpty(); }
    // Whether it is password's key for a header with this salt and cost.
    bool Opens(const TSecret &password, const TStrongHeader &header) const;
    // Whether it is password's key at this cost, whatever the salt.
    bool Fits(const TSecret &password, const TKdfParams &params) const;
    // A header for a new write under this key: its salt and cost, the key
    // slot area of the file it came from, a fresh random nonce.
    TStrongHeader NewHeader() const;
    // The key slot area of the file last read or written under this key: it
    // is written back while the salt stays, and a new salt drops it (an entry
    // made for the old key could not open the new one).
    const QByteArray &KeySlots() const { return m_keySlots; }
    void SetKeySlots(const QByteArray &area) { m_keySlots = area; }
    const TLockedBytes &Key() const { return m_key; }
    const std::array<uint8_t, 16> &Salt() const { return m_salt; }
    // The cost it was derived at.
    const TKdfParams &Params() const { return m_params; }
    // A second copy, on purpose.
    TStrongKey Clone() const;
    // Wipes it: empty afterwards.
    void Clear() { *this = TStrongKey(); }

private:
    TSecret m_password;
    TKdfParams m_params;
    std::array<uint8_t, 16> m_salt{};
    QByteArray m_keySlots;
    TLockedBytes m_key;
};
