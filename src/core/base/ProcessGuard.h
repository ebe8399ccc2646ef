// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps what this process holds (the master password, the decrypted vault)
// out of core dumps and away from other programs of the same user: the core
// file size limit goes to 0 (soft and hard, so no child can raise it again)
// and the process is marked not dumpable (PR_SET_DUMPABLE 0), which also
// holds where the system hands cores to a program that ignores the limit, and
// keeps debuggers and /proc/PID/mem of other programs of the user away. Run
// first thing in main() of both programs, before anything is read. Returns
// false when either call failed; the program goes on either way.
bool GuardProcessSecrets();
