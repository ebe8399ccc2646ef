// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"

#include <QByteArray>
#include <QImage>

// The error correction of a QR code: about 7, 15, 25 or 30 per cent of it
// may be lost.
enum class TQrLevel { L, M, Q, H };

// A QR code as libqrencode makes it. What it encodes may be a secret (a
// one-time password's URI), so the modules sit in locked memory.
struct TQrCode
{
    int Version = 0; // 1 to 40; 0 when the text fits no QR code
    TQrLevel Level = TQrLevel::M;
    int Width = 0;        // modules on a side: 17 + 4 * Version
    TLockedBytes Modules; // Width * Width, row by row, 1 for a dark module

    bool IsEmpty() const { return Version == 0; }
    bool Dark(int x, int y) const { return Modules.Data()[y * Width + x] != 0; }
};

// The modules of a quiet zone around the code on each side.
constexpr int QrQuietZone = 4;

// The QR code of text in 8-bit mode, the smallest version that holds it, with
// error correction M, or L when M fits no version.
TQrCode MakeQrCode(const QByteArray &text);

// The code drawn black on white, scale pixels a module, with the quiet zone
// around it; a null image for an empty code.
QImage QrImage(const TQrCode &code, int scale);
