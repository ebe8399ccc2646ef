// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessGuard.h"

#include <sys/prctl.h>
#include <sys/resource.h>

// Makes both calls before judging either, so a refused limit doesn't keep the second from being
// tried.
bool GuardProcessSecrets()
{
    const rlimit none = {0, 0};
    const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}
