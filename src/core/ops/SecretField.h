// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether a field holds a secret that is shown as dots until the user asks to
// see it: a field whose caption is one of the captions a password goes by
// (in either language, blanks around it and case aside), or a one-time
// password field (its key is a secret too, malformed or not).
bool IsSecretField(const QString &caption, const QString &value);
