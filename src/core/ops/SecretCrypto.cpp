// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ops/SecretCrypto.h"

#include <gmp.h>
#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/hkdf.h>
#include <nettle/hmac.h>
#include <sodium.h>

#include <cstring>

namespace {
// The prime of the 1024-bit MODP group (RFC 2409, section 6.2).
const char *const ModpPrime = "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD1"
                              "29024E088A67CC74020BBEA63B139B22514A08798E3404DD"
                              "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245"
                              "E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
                              "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381"
                              "FFFFFFFFFFFFFFFF";

// An mpz_t that is cleared (its limbs zeroed first) when it goes.
class TBig
{
public:
    TBig() { mpz_init(m_value); }
    ~TBig()
    {
        const std::size_t limbs = mpz_size(m_value);
        if (limbs > 0)
            sodium_memzero(mpz_limbs_modify(m_value, static_cast<mp_size_t>(limbs)), limbs * sizeof(mp_limb_t));
        mpz_clear(m_value);
    }
    // A copied mpz_t would share its limbs with the original, and both destructors would free
    // them.
    TBig(const TBig &) = delete;
    TBig &operator=(const TBig &) = delete;
    mpz_ptr Get() { return m_value; }

private:
    mpz_t m_value;
};

void SetPrime(TBig &p)
{
    mpz_set_str(p.Get(), ModpPrime, 16);
}

// value as exactly DhKeyBytes big-endian bytes into out.
void Export(TBig &value, unsigned char *out)
{
    // The value is right-aligned and the bytes before it stay zero: a value of 1016 bits takes 127
    // bytes and starts at out + 1. It must fit in DhKeyBytes, or the offset would wrap; both
    // callers pass a residue modulo the prime.
    std::memset(out, 0, DhKeyBytes);
    const std::size_t size = (mpz_sizeinbase(value.Get(), 2) + 7) / 8;
    std::size_t written = 0;
    // For zero, mpz_sizeinbase still reports one digit while mpz_export writes nothing, so the
    // cleared buffer is already the result.
    if (mpz_sgn(value.Get()) != 0)
        mpz_export(out + (DhKeyBytes - size), &written, 1, 1, 1, 0, value.Get());
}

void Import(TBig &value, const unsigned char *data, std::size_t size)
{
    mpz_import(value.Get(), size, 1, 1, 1, 0, data);
}
} // namespace

QByteArray DhPublicOf(const TLockedBytes &privateExponent)
{
    TBig p, x, y, g;
    SetPrime(p);
    mpz_set_ui(g.Get(), 2);
    Import(x, privateExponent.Data(), privateExponent.Size());
    // mpz_powm_sec is GMP's variant hardened against timing and cache leaks, meant for secret
    // exponents. It needs an odd modulus and an exponent above zero.
    mpz_powm_sec(y.Get(), g.Get(), x.Get(), p.Get());
    QByteArray out(DhKeyBytes, '\0');
    Export(y, reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

std::optional<TLockedBytes> DhSharedValue(const TLockedBytes &privateExponent, const QByteArray &peerPublic)
{
    // Leading zeros do not count towards the length: 130 bytes that begin with two zeros pass. An
    // empty value and one made only of zeros both end with start at the size and are refused.
    qsizetype start = 0;
    while (start < peerPublic.size() && peerPublic[start] == '\0')
        ++start;
    if (peerPublic.size() - start > DhKeyBytes || start == peerPublic.size())
        return std::nullopt;
    TBig p, y, x, s, top;
    SetPrime(p);
    Import(y, reinterpret_cast<const unsigned char *>(peerPublic.constData()) + start,
           static_cast<std::size_t>(peerPublic.size() - start));
    // top is p-1, so the values that pass run from 2 to p-2.
    mpz_sub_ui(top.Get(), p.Get(), 1);
    // 1 and p-1 give a shared value anyone knows; above is outside the group.
    if (mpz_cmp_ui(y.Get(), 1) <= 0 || mpz_cmp(y.Get(), top.Get()) >= 0)
        return std::nullopt;
    Import(x, privateExponent.Data(), privateExponent.Size());
    mpz_powm_sec(s.Get(), y.Get(), x.Get(), p.Get());
    // The full width matters: the key derivation hashes all 128 bytes, so dropping a leading zero
    // would give a different key from the peer's.
    TLockedBytes shared(DhKeyBytes);
    Export(s, shared.Data());
    return shared;
}

TLockedBytes SessionKeyOfShared(const TLockedBytes &shared)
{
    hmac_sha256_ctx ctx;
    // An empty salt: HMAC pads a key to its block with zeros, so this is
    // the hash-length zero salt of RFC 5869 as well.
    hmac_sha256_set_key(&ctx, 0, nullptr);
    // HKDF runs in two steps: extract condenses the shared value into prk, then expand derives the
    // key from it.
    unsigned char prk[SHA256_DIGEST_SIZE];
    hkdf_extract(&ctx, reinterpret_cast<nettle_hash_update_func *>(hmac_sha256_update),
                 reinterpret_cast<nettle_hash_digest_func *>(hmac_sha256_digest), SHA256_DIGEST_SIZE, shared.Size(),
                 shared.Data(), prk);
    // The same context is keyed again, now with prk, because expand computes its HMACs under that
    // key.
    hmac_sha256_set_key(&ctx, sizeof prk, prk);
    TLockedBytes key(SessionKeyBytes);
    // The 16 bytes asked for are less than one SHA-256 output of 32, so the key is the first half
    // of a single HMAC block.
    hkdf_expand(&ctx, reinterpret_cast<nettle_hash_update_func *>(hmac_sha256_update),
                reinterpret_cast<nettle_hash_digest_func *>(hmac_sha256_digest), SHA256_DIGEST_SIZE, 0, nullptr,
                key.Size(), key.Data());
    // Both prk and the keyed context would be enough to derive the session key again, so neither
    // is left on the stack.
    sodium_memzero(prk, sizeof prk);
    sodium_memzero(&ctx, sizeof ctx);
    return key;
}

TDhKeyPair::TDhKeyPair() : m_private(DhKeyBytes)
{
    // The exponent has to be filled in before the public value is computed from it.
    randombytes_buf(m_private.Data(), m_private.Size());
    m_public = DhPublicOf(m_private);
}

std::optional<TLockedBytes> TDhKeyPair::SessionKey(const QByteArray &peerPublic) const
{
    std::optional<TLockedBytes> shared = DhSharedValue(m_private, peerPublic);
    if (!shared)
        return std::nullopt;
    return SessionKeyOfShared(*shared);
}

QByteArray NewSessionIv()
{
    QByteArray iv(SessionIvBytes, '\0');
    randombytes_buf(iv.data(), static_cast<std::size_t>(iv.size()));
    return iv;
}

QByteArray EncryptSessionSecret(const TLockedBytes &key, const QByteArray &iv, const unsigned char *plain,
                                std::size_t size)
{
    // There is at least one byte of padding: 5 bytes become 16 with eleven bytes of value 11, and
    // 16 bytes become 32 with a whole block of padding.
    const std::size_t padded = (size / AES_BLOCK_SIZE + 1) * AES_BLOCK_SIZE;
    TLockedBytes buffer(padded);
    // An empty secret may come with a null pointer, which memcpy must not be given.
    if (size > 0)
        std::memcpy(buffer.Data(), plain, size);
    std::memset(buffer.Data() + size, static_cast<int>(padded - size), padded - size);
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, key.Data());
    // cbc_encrypt overwrites its chaining block as it goes, so it works on a copy and the caller's
    // IV stays as it was. The copy reads AES_BLOCK_SIZE bytes, which iv must hold.
    unsigned char chain[AES_BLOCK_SIZE];
    std::memcpy(chain, iv.constData(), AES_BLOCK_SIZE);
    QByteArray out(static_cast<qsizetype>(padded), '\0');
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func *>(aes128_encrypt), AES_BLOCK_SIZE, chain, padded,
                reinterpret_cast<unsigned char *>(out.data()), buffer.Data());
    sodium_memzero(&ctx, sizeof ctx);
    return out;
}

std::optional<TLockedBytes> DecryptSessionSecret(const TLockedBytes &key, const QByteArray &iv,
                                                 const QByteArray &cipher)
{
    // These checks come before any access: the copy of the IV, the key setup and the read of the
    // last byte below rely on them.
    if (iv.size() != SessionIvBytes || cipher.isEmpty() || cipher.size() % AES_BLOCK_SIZE != 0 ||
        key.Size() != SessionKeyBytes)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(cipher.size());
    TLockedBytes plain(size);
    aes128_ctx ctx;
    aes128_set_decrypt_key(&ctx, key.Data());
    unsigned char chain[AES_BLOCK_SIZE];
    std::memcpy(chain, iv.constData(), AES_BLOCK_SIZE);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func *>(aes128_decrypt), AES_BLOCK_SIZE, chain, size, plain.Data(),
                reinterpret_cast<const unsigned char *>(cipher.constData()));
    sodium_memzero(&ctx, sizeof ctx);
    // The last byte tells the length of the padding, and each padding byte must repeat it: after a
    // 3, the last three bytes must all be 3. Values of 0 and 17 are refused.
    const unsigned pad = plain.Data()[size - 1];
    if (pad == 0 || pad > AES_BLOCK_SIZE)
        return std::nullopt;
    for (std::size_t i = size - pad; i < size; ++i)
        if (plain.Data()[i] != pad)
            return std::nullopt;
    // A text that is one whole block of padding gives an empty secret, not std::nullopt.
    plain.Truncate(size - pad);
    return plain;
}
