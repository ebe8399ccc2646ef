// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Copies of a file kept before a save replaces it. One copy is the file
// NAME.bak beside it; more are kept in the folder NAME.backups beside it, each
// named after the file with the moment of the copy (UTC) before its suffix,
// "Passwords.2026-01-15T08-30-00.123Z.kvf", so they sort by age and still
// show in a file dialog that lists the file's own type. A backup opens as the
// file itself does.

// Copies target, the file fileName names with links followed, as copies says
// (1: target.bak, more: the folder target.backups, where the oldest copies
// beyond that number are removed). The copy is written to a temporary file,
// synced and renamed into place, readable by its owner only. Throws
// TKestrovaError naming the copy and the system's reason.
void KeepBackup(const QString &fileName, const QString &target, int copies);

// The copies of fileName in its backup folder, oldest first, as full paths.
QStringList BackupCopiesOf(const QString &fileName);
// Every backup of fileName that stands: NAME.bak (when it is a regular file),
// then the copies in its backup folder, oldest first.
QStringList BackupsOf(const QString &fileName);
