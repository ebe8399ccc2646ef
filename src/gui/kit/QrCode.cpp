// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrCode.h"

#include <qrencode.h>
#include <sodium.h>

#include <cstring>

namespace {

QRecLevel LibraryLevel(TQrLevel level)
{
    switch (level) {
    case TQrLevel::L:
        return QR_ECLEVEL_L;
    case TQrLevel::M:
        break;
    case TQrLevel::Q:
        return QR_ECLEVEL_Q;
    case TQrLevel::H:
        return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

// Only the lowest bit of each of the library's bytes says dark or light; the
// others tell what the module is part of.
bool Encode(const QByteArray &text, TQrLevel level, TQrCode &code)
{
    QRcode *made = QRcode_encodeString8bit(text.constData(), 0, LibraryLevel(level));
    if (!made)
        return false;
    const auto size = static_cast<std::size_t>(made->width) * static_cast<std::size_t>(made->width);
    code.Version = made->version;
    code.Level = level;
    code.Width = made->width;
    code.Modules = TLockedBytes(size);
    for (std::size_t i = 0; i < size; ++i)
        code.Modules.Data()[i] = made->data[i] & 1;
    sodium_memzero(made->data, size);
    QRcode_free(made);
    return true;
}

} // namespace

TQrCode MakeQrCode(const QByteArray &text)
{
    TQrCode code;
    // The library reads a C string: a NUL inside would cut the text short.
    if (text.isEmpty() || text.contains('\0'))
        return code;
    if (!Encode(text, TQrLevel::M, code))
        Encode(text, TQrLevel::L, code);
    return code;
}

QImage QrImage(const TQrCode &code, int scale)
{
    if (code.IsEmpty() || scale < 1)
        return {};
    const int side = (code.Width + 2 * QrQuietZone) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code.Width; ++y) {
        for (int x = 0; x < code.Width; ++x) {
            if (!code.Dark(x, y))
                continue;
            for (int py = 0; py < scale; ++py) {
                uchar *line = image.scanLine((y + QrQuietZone) * scale + py);
                std::memset(line + (x + QrQuietZone) * scale, 0, static_cast<std::size_t>(scale));
            }
        }
    }
    return image;
}
