// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether a field holds a secret that is shown as dots until the user asks to
// see it: a field whose caption gives it the role Password or Otp
// (FieldRoleOf), or whose value is a one-time password's address (its key is
// a secret too, malformed or not).
bool IsSecretField(const QString &caption, const QString &value);
