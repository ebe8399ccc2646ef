// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConflictCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The vault's name without its last suffix, and that suffix with its dot
// (empty when it has none).
void SplitName(const QString &fileName, QString &stem, QString &suffix)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0) {
        stem = fileName;
        suffix.clear();
        return;
    }
    stem = fileName.left(dot);
    suffix = fileName.mid(dot);
}

} // namespace

bool IsConflictCopyName(const QString &vaultFileName, const QString &fileName)
{
    if (vaultFileName.isEmpty() || fileName == vaultFileName)
        return false;
    QString stem;
    QString suffix;
    SplitName(vaultFileName, stem, suffix);
    const QString name = QRegularExpression::escape(stem);
    const QString ext = QRegularExpression::escape(suffix);
    // Syncthing: the device is the first seven characters of its id.
    const QRegularExpression syncConflict(
        QStringLiteral("^%1\\.sync-conflict-\\d{8}-\\d{6}-[A-Z0-9]{7}%2$").arg(name, ext));
    // Nextcloud and Dropbox: "conflicted copy" inside brackets after the name.
    const QRegularExpression bracketed(
        QStringLiteral(
            "^%1 \\([^()]*conflicted copy[^()]*(\\(\\d+\\))?\\)%2$") // untranslated: the sync tools' own words
            .arg(name, ext));
    return syncConflict.match(fileName).hasMatch() || bracketed.match(fileName).hasMatch();
}

QStringList FindConflictCopies(const QString &vaultPath)
{
    const QFileInfo vault(vaultPath);
    const QString vaultName = vault.fileName();
    QStringList copies;
    const QDir folder = vault.absoluteDir();
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        if (IsConflictCopyName(vaultName, entry.fileName()))
            copies.append(entry.absoluteFilePath());
    }
    return copies;
}
