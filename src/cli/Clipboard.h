// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The desktop clipboard through its command-line tools: wl-copy and wl-paste
// under Wayland, xclip under X11. Values go to the tools on their standard
// input, never in their arguments.
struct TClipboardTool
{
    QList<QByteArray> Copy;  // reads the value from standard input
    QList<QByteArray> Paste; // prints the clipboard's text
    QList<QByteArray> Clear; // empties the clipboard (given empty input)
};

// wl-copy when WAYLAND_DISPLAY is set and wl-copy and wl-paste are on the
// PATH, else xclip when DISPLAY is set and xclip is on the PATH, else none.
std::optional<TClipboardTool> FindClipboardTool();

// Runs argv (looked up on the PATH) with input on its standard input and its
// error output discarded; its standard output is collected into output when
// given, else discarded. Returns the exit status, or -1 when it could not run.
// Uses only system calls, so a forked child can call it.
int RunTool(const QList<QByteArray> &argv, const QByteArray &input, QByteArray *output = nullptr);

// Puts value on the clipboard, then leaves a detached child process behind
// that waits seconds, reads the clipboard back and empties it if it still
// holds value. Returns false when the copy failed.
bool CopyForAWhile(const TClipboardTool &tool, const QByteArray &value, int seconds);
