// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The folders that may hold the help pages, in the order they are tried: the
// installed folder, found from the program's own folder appDir (so a package
// installed under any prefix finds its pages), then, in a build that allows
// it, the pages of the source tree the program was built from.
QStringList HelpFolders(const QString &appDir);

// The help page of lang ("ru" or "en"; any other language reads English) in
// the first folder that holds it as a regular file, or the empty text when
// none does.
QString HelpPageFile(const QString &lang, const QStringList &folders);
