// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrongKey.h"

#include <sodium.h>

#include <cstring>

// Binds a derived Argon2id key to the password, cost and salt it came from, so a session can reuse
// it. Derive fills all of these together; Opens and Fits then compare against them, and NewHeader
// builds the header of the next write from them.
TStrongKey TStrongKey::Derive(const TSecret &password, const TStrongHeader &header)
{
    TStrongKey key;
    key.m_key = DeriveStrongKey(password, header);
    key.m_password = password.Clone();
    key.m_params = header.Params;
    key.m_salt = header.Salt;
    key.m_keySlots = header.KeySlots;
    return key;
}

TStrongKey TStrongKey::DeriveNew(const TSecret &password, const TKdfParams &params)
{
    return Derive(password, NewStrongHeader(params));
}

bool TStrongKey::Opens(const TSecret &password, const TStrongHeader &header) const
{
    return Fits(password, header.Params) && sodium_memcmp(m_salt.data(), header.Salt.data(), m_salt.size()) == 0;
}

bool TStrongKey::Fits(const TSecret &password, const TKdfParams &params) const
{
    return !IsEmpty() && m_params == params && m_password == password;
}

TStrongHeader TStrongKey::NewHeader() const
{
    TStrongHeader header = NewStrongHeader(m_params);
    // The key only matches its old salt, so the fresh one is replaced; the nonce stays new.
    header.Salt = m_salt;
    header.KeySlots = m_keySlots;
    return header;
}

TStrongKey TStrongKey::Clone() const
{
    TStrongKey copy;
    copy.m_password = m_password.Clone();
    copy.m_params = m_params;
    copy.m_salt = m_salt;
    copy.m_keySlots = m_keySlots;
    // The bytes are copied by hand, and an empty key stays empty.
    copy.m_key = TLockedBytes(m_key.Size());
    if (!m_key.IsEmpty())
        std::memcpy(copy.m_key.Data(), m_key.Data(), m_key.Size());
    return copy;
}
