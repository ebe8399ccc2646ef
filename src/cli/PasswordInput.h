#pragma once

#include "model/Secret.h"

#include <QString>

// Reads one password. From a terminal on standard input: the prompt goes to
// standard error, echo is off while the line is typed and the terminal's
// previous state comes back afterwards (also when an interrupt ends the
// program). Otherwise: one line of standard input without a prompt. Only the
// line end ("\n" or "\r\n") is removed; at the end of the input the password
// is empty. Throws TKestrovaError when standard input cannot be read.
TSecret ReadPassword(const QString &prompt);
