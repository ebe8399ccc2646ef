// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

// Puts Qt's Russian texts into the running application and takes them out again, through one
// translator object. SetLang and Remove share m_installed, so repeated calls change nothing. The
// destructor calls Remove so that the application does not keep a pointer to a destroyed
// translator.
TQtTranslation::~TQtTranslation()
{
    Remove();
}

bool TQtTranslation::SetLang(const QString &lang)
{
    if (lang != u"ru") {
        Remove();
        return true;
    }
    if (m_installed)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!m_translator.load(QStringLiteral("qtbase_ru"), folder)) {
        qWarning("Qt's Russian texts (qtbase_ru.qm) are not in %s; its buttons and dialogs stay English.",
                 qPrintable(folder));
        return false;
    }
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}

void TQtTranslation::Remove()
{
    if (!m_installed)
        return;
    QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
}
