// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The copies of a vault that sync tools leave beside it when two devices
// changed it at once:
// - Syncthing: NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.kvf
// - Nextcloud: NAME (conflicted copy YYYY-MM-DD HHMMSS).kvf
// - Dropbox:   NAME (WHO's conflicted copy YYYY-MM-DD).kvf, with more words
//   or a number in the brackets at times
// where NAME.kvf is the vault's own file name. Case counts, as it does for
// the file names themselves.

// Whether fileName (a bare file name) is one of those copies of the vault
// file vaultFileName (a bare file name too). The vault's name is matched as
// it stands: no character of it is read as a pattern.
bool IsConflictCopyName(const QString &vaultFileName, const QString &fileName);

// The conflict copies of the vault at vaultPath that stand beside it: regular
// files of its folder only, in the order of their names, as absolute paths.
// A folder that cannot be read gives none.
QStringList FindConflictCopies(const QString &vaultPath);
