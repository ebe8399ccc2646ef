// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The desktop clipboard. Under Wayland through the command-line tools
// wl-copy and wl-paste, which take the value on their standard input, never
// in their arguments. Under X11 kestrova-cli owns the clipboard itself, so it
// can offer the value as text and mark it as a password for clipboard
// managers (the target x-kde-passwordManagerHint holding "secret"), as the
// window does.
struct TClipboardTool
{
    bool OwnX11 = false;     // the X11 clipboard served by kestrova-cli; no tools then
    QList<QByteArray> Copy;  // reads the value from standard input
    QList<QByteArray> Paste; // prints the clipboard's text
    QList<QByteArray> Clear; // empties the clipboard (given empty input)
};

// wl-copy when WAYLAND_DISPLAY is set and wl-copy and wl-paste are on the
// PATH, else the X11 clipboard when DISPLAY is set, else none.
std::optional<TClipboardTool> FindClipboardTool();

// Runs argv (looked up on the PATH) with input on its standard input and its
// error output discarded; its standard output is collected into output when
// given, else discarded. Returns the exit status, or -1 when it could not run.
int RunTool(const QList<QByteArray> &argv, const QByteArray &input, QByteArray *output = nullptr);

// Puts value on the clipboard and leaves a detached keeper behind that takes
// it off after seconds if it is still there; someone else's copy stays. The
// keeper is kestrova-cli started anew (ClipboardKeeperArgument), so it holds
// nothing of this process: under X11 only the value, which it serves; under
// Wayland, where wl-copy serves it, only a keyed hash of it, to compare with
// what wl-paste gives at the end. Returns false when the copy failed.
bool CopyForAWhile(const TClipboardTool &tool, const QByteArray &value, int seconds);

// The first argument that starts kestrova-cli as the keeper of CopyForAWhile:
// the mode and the seconds follow, what it keeps comes on standard input, and
// it answers on standard output once the clipboard is in its care. Not a
// command of the user.
inline constexpr char ClipboardKeeperArgument[] = "--clipboard-keeper";

// The keeper's run, with the arguments after ClipboardKeeperArgument.
// Returns the exit status.
int RunClipboardKeeper(int argc, char **argv);
