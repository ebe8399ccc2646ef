// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"
#include "core/vaultfile/ContainerFile.h"
#include "gui/services/Page.h"

#include <functional>

// The window's side of CheckNewPassword for a new master password typed
// twice: messages 26 and 27 and the notice of a password too long (each
// empties the fields with clearFields), and question 28 for a short one,
// whose No keeps both fields as typed. True when the password may be set for
// a file of format kind.
bool AcceptNewPassword(const TPageContext &context, const TSecret &password, const TSecret &confirmation,
                       TFormatKind kind, const std::function<void()> &clearFields);
