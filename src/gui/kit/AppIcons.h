// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The pictures of the header bar, the title bar and the program. They are
// drawn, not loaded, so the window needs no image plugin to show them; the
// program picture is the one installed for the desktop as kestrova.svg.
enum class TAppIcon {
    Accounts,   // the profile list
    AccountNew, // a new profile
    Options,
    About,
    Back,    // white, on the blue title bar
    Program, // the program: a shield with a keyhole on blue
};

QIcon AppIcon(TAppIcon kind);
