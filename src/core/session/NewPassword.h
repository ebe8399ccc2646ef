// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"
#include "core/vaultfile/ContainerFile.h"

// The one rule for a new master password, typed twice, in the window (a new
// container, a changed password) and in kestrova-cli (new, passwd).
enum class TNewPasswordCheck {
    Ok,
    BothEmpty, // message 26
    Differ,    // message 27
    TooLong,   // longer than MaxMasterPasswordLength of the file's format
    Short,     // shorter than ShortPasswordLength: the window asks (message 28) before it goes on
};

// A master password shorter than this is taken only after a question.
inline constexpr qsizetype ShortPasswordLength = 6;

// The checks in their order: both empty, then different, then too long, then
// short. Ok for a password that may be set as it is for a file of format kind.
TNewPasswordCheck CheckNewPassword(const TSecret &password, const TSecret &confirmation, TFormatKind kind);
