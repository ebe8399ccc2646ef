// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpPages.h"

#include <QDir>
#include <QFileInfo>

// Lists the folders that may hold help pages and looks a language's page up in them. HelpPageFile
// stops at the first match, so the order built here decides which copy is opened.
QStringList HelpFolders(const QString &appDir)
{
    QStringList folders{QDir::cleanPath(QDir(appDir).filePath(QStringLiteral(KESTROVA_HELP_RELDIR)))};
#ifdef KESTROVA_HELP_SOURCE_DIR
    folders.append(QStringLiteral(KESTROVA_HELP_SOURCE_DIR));
#endif
    return folders;
}

QString HelpPageFile(const QString &lang, const QStringList &folders)
{
    const QString name = QStringLiteral("help_%1.html").arg(lang == u"ru" ? u"ru" : u"en");
    for (const QString &folder : folders) {
        // QDir takes an empty path as the current directory, which would let a page be found
        // wherever the program was started.
        if (folder.isEmpty())
            continue;
        const QFileInfo page(QDir(folder), name);
        if (page.isFile())
            return page.absoluteFilePath();
    }
    return QString();
}
