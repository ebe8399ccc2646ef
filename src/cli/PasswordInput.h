// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/Secret.h"

#include <QString>

// Reads passwords one line each from a file descriptor: standard input, a
// password file or a descriptor the caller opened. From a terminal the prompt
// goes to standard error (unless quiet), echo is off while the line is typed
// and the terminal's previous state comes back afterwards (also when an
// interrupt ends the program). Otherwise one line is read without a prompt.
// Only the line end ("\n" or "\r\n") is removed; at the end of the input the
// password is empty. Nothing beyond the line is consumed, so what follows
// stays for the next password or for the command (a note on standard input).
class TPasswordReader
{
public:
    // readErrorText opens the message of a read error, before the system's reason.
    TPasswordReader(int fd, bool quiet, QString readErrorText);
    // Throws TKestrovaError when the descriptor cannot be read.
    TSecret Read(const QString &prompt) const;
    int Fd() const { return m_fd; }

private:
    int m_fd;
    bool m_quiet;
    QString m_readErrorText;
};

// Everything left on fd, as UTF-8. Throws TKestrovaError with the system's
// reason when it cannot be read.
QString ReadRest(int fd);
