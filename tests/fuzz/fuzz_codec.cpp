// SPDX-License-Identifier: GPL-3.0-or-later
// The container text codec: any text either is refused with an error or reads
// as a container that is written and read back unchanged.

#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TCont cont;
    try {
        StringToCont(Fuzz::Utf16Of(data, size), cont);
    } catch (const TKestrovaError &) {
        return 0;
    }
    Fuzz::CheckTextRoundTrip(cont);
    return 0;
}
