#include "ContainerFile.h"

#include "ContCodec.h"
#include "LegacyCipher.h"
#include "model/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace {

[[noreturn]] void FailWrite(const QString &fileName, const QString &reason)
{
    throw TKestrovaError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, reason));
}

} // namespace

QByteArray ReadWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TKestrovaError(QStringLiteral("Cannot open the file %1: %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TKestrovaError(QStringLiteral("Cannot read the file %1: %2").arg(fileName, file.errorString()));
    return bytes;
}

void WriteFileSafely(const QString &fileName, const QByteArray &bytes)
{
    const bool existed = QFileInfo::exists(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        FailWrite(fileName, file.errorString());
    if (!existed && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        FailWrite(fileName, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        FailWrite(fileName, reason);
    }
    if (!file.commit())
        FailWrite(fileName, file.errorString());
}

void SaveFile(TCont &cont, const QString &password, const QString &fileName, const QString &curDateTime)
{
    // The stamp is part of the text, so it is set before the text is built; a
    // refused save keeps it, as a later save would set the same value anyway.
    if (cont.DateTime.isEmpty())
        cont.DateTime = curDateTime;
    QString text = ContToString(cont);
    QByteArray bytes;
    try {
        bytes = EncryptContainerText(text, password);
    } catch (...) {
        WipeString(text);
        throw;
    }
    WipeString(text);
    WriteFileSafely(fileName, bytes);
}

bool LoadFile(TCont &cont, const QString &password, const QString &fileName)
{
    const QByteArray bytes = ReadWholeFile(fileName);
    std::optional<QString> text;
    try {
        text = DecryptContainerText(bytes, password);
    } catch (const TKestrovaError &e) {
        throw TKestrovaError(QStringLiteral("Cannot read the file %1: %2").arg(fileName, e.Text()));
    }
    if (!text)
        return false;
    TCont fresh;
    try {
        StringToCont(*text, fresh);
    } catch (const TKestrovaError &e) {
        WipeString(*text);
        throw TKestrovaError(QStringLiteral("The file %1 is damaged. %2").arg(fileName, e.Text()));
    }
    WipeString(*text);
    cont = std::move(fresh);
    return true;
}
