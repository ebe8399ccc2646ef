// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"

#include "core/texts/Lang.h"

#include <QFileInfo>
#include <QUrl>

#include <chrono>

// Gives TPlatform its default language and clock, and filters what may be opened in the browser.
// Both URL functions answer a refusal with an empty QUrl, which the caller must test before
// opening.
QString TPlatform::SystemLanguage() const
{
    return ::SystemLanguage();
}

int64_t TPlatform::MonotonicMs() const
{
    using namespace std::chrono;
    // The clock's starting point is arbitrary, so only differences between two readings mean
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QUrl HelpPageUrl(const QString &file)
{
    const QFileInfo info(file);
    // A relative path would be resolved against the current directory, so it is refused even when
    // such a file exists.
    if (file.isEmpty() || info.isRelative() || !info.isFile())
        return QUrl();
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

QUrl AddressToOpen(const QString &url)
{
    if (!IsWebAddress(url))
        return QUrl();
    QUrl address(url, QUrl::TolerantMode);
    // A null user info drops name and password together: user:pw@host goes out as host.
    address.setUserInfo(QString());
    return address;
}

QString ProgramTitle()
{
    return QStringLiteral("Kestrova Password Manager");  // untranslated: the program's name, the caption of its boxes in both languages
}
