// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Owns the CLIPBOARD selection of the X display in DISPLAY and serves value
// (UTF-8) to whoever asks: as text (UTF8_STRING, text/plain;charset=utf-8,
// TEXT, and STRING for plain ASCII) and with the target
// x-kde-passwordManagerHint holding "secret", so that clipboard managers
// leave it out of their history. Calls inCare once the selection is owned.
// Ends when another client takes the selection (its copy stays), or after
// seconds, when the selection is given up if it is still ours, which leaves
// the clipboard empty. Returns 0, or 1 when the display cannot be reached or
// the selection cannot be taken.
int ServeX11Clipboard(const unsigned char *value, std::size_t size, int seconds, bool (*inCare)());
