// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>

// Qt's own texts in the interface language: the standard buttons of the
// message boxes (Yes, No, OK, Cancel) and the whole file dialog. Qt's Russian
// translation from the system (qtbase_ru.qm in Qt's translations folder) is
// installed in the application while the language is Russian and removed for
// English.
class TQtTranslation
{
public:
    TQtTranslation() = default;
    ~TQtTranslation();
    TQtTranslation(const TQtTranslation &) = delete;
    TQtTranslation &operator=(const TQtTranslation &) = delete;

    // Follows lang ("ru" or "en"). False, with a warning, when Russian is asked
    // for and the translation cannot be loaded: Qt's texts then stay English.
    bool SetLang(const QString &lang);

private:
    void Remove();

    QTranslator m_translator;
    bool m_installed = false;
};
