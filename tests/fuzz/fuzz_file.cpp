// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-file reader under a fixed password: any bytes either fail to load
// and leave the caller's container untouched, or load as a container that is
// written and read back unchanged in the same format.

#include "FuzzCommon.h"

#include "core/format/StrongFormat.h"

namespace {

// The password of the samples in the seed corpus (tests/vectors).
const TSecret &Password()
{
    static const TSecret password(QStringLiteral("Secret2024!"));
    return password;
}

// A strong header may ask Argon2id for up to 4 GiB: the bounds of the format
// are tested elsewhere, here they would only make every run slow.
bool CheapToDerive(const QByteArray &bytes)
{
    if (!IsStrongFile(bytes))
        return true;
    try {
        const TKdfParams params = ReadStrongHeader(bytes).Params;
        return params.OpsLimit <= 2 && params.MemLimit <= 256 * KiB;
    } catch (const TKestrovaError &) {
        return true; // refused before any derivation
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!CheapToDerive(bytes))
        return 0;
    TCont cont;
    TFileFormat format;
    if (Fuzz::Load(bytes, Password(), cont, format))
        Fuzz::CheckFileRoundTrip(cont, Password(), format);
    return 0;
}
