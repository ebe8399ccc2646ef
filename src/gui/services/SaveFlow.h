// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct TPageContext;

// The save of the open container from the window, and what happens when
// another program changed or removed its file on disk meanwhile: the user is
// asked whether to merge the two (a strong file), write over it, read it again
// or leave both as they are.

// When a save happens: while the user works, or as the window closes.
enum class TSaveMoment { Working, Closing };
// The user's answer to a change of the open file on disk.
enum class TDiskAnswer { Merge, Write, Reload, Cancel };

// SavePassFile: the open container written to its file (TSession::Save)
// under the wait cursor. A file another program changed or removed on disk is
// asked about first (AskAboutDiskChange). True when the file holds the
// container afterwards, or there is none to save, or the window closes
// leaving the other program's file as it is; false when the user cancelled,
// or reloaded the file while working.
bool SavePassFile(const TPageContext &context, TSaveMoment moment = TSaveMoment::Working);
// Write when the file on disk is as it was read or written here, else the
// user's answer to the question about the change.
TDiskAnswer AskAboutDiskChange(const TPageContext &context);
// Reads the file again with the password of the open container; a file this
// password no longer opens is reported, and the container stays.
void ReloadFromDisk(const TPageContext &context);
// Merges what the file on disk holds into the open container (a strong file
// only) and tells the user what came of it. False when the password no
// longer opens the file (reported): then the container stays as it was.
bool MergeFromDisk(const TPageContext &context);
