#include "CliCommand.h"

#include "model/Errors.h"
#include "settings/Lang.h"
#include "settings/OwnTexts.h"
#include "storage/ContainerFile.h"
#include "storage/LegacyCipher.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QDateTime>

#include <cstdio>

namespace {

// The container's header and cipher block. The reader never checks the header
// (a file with a changed header still opens with its password), so it is only
// consulted once the password has failed, to tell a foreign file from a wrong
// password. A payload that is empty or not whole blocks opens with no password.
constexpr char16_t ContainerHeaderText[] = u"KVF01000";
constexpr qsizetype CipherBlockSize = 8;

bool HasContainerHeader(const QByteArray &bytes)
{
    if (bytes.size() < ContainerHeaderSize)
        return false;
    for (qsizetype i = 0; i < ContainerHeaderSize / 2; ++i) {
        const auto unit =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        if (unit != ContainerHeaderText[i])
            return false;
    }
    return true;
}

bool PayloadCanBeDecrypted(const QByteArray &bytes)
{
    const qsizetype payload = bytes.size() - ContainerHeaderSize;
    return payload > 0 && payload % CipherBlockSize == 0;
}

QString NotAContainerText(const QString &fileName)
{
    return QStringLiteral("The file %1 is not a Kestrova container.").arg(fileName);
}

void WriteBytes(FILE *stream, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

void TCliCommand::AddOptions(QCommandLineParser &, const QString &) const {}

void OpenContainer(const TCliContext &context, const QString &fileName, TCont &cont, TSecret *password,
                   TFileFormat *format)
{
    // The file is looked at before the password is asked, so a missing or
    // foreign file, or a strong header that cannot be read, is reported
    // without a useless prompt.
    const QByteArray bytes = ReadWholeFile(fileName);
    if (IsStrongFile(bytes)) {
        try {
            ReadStrongHeader(bytes);
        } catch (const TKestrovaError &e) {
            throw TKestrovaError(QStringLiteral("Cannot read the file %1: %2").arg(fileName, e.Text()));
        }
    } else if (!PayloadCanBeDecrypted(bytes)) {
        throw TKestrovaError(NotAContainerText(fileName));
    }

    TSecret given = ReadPassword(getCap(context.Lang, 48) + QStringLiteral(": "));
    if (given.IsEmpty())
        throw TCliFailure(ExitError, getMsg(context.Lang, 22));
    TFileFormat read;
    if (!LoadFile(cont, given, fileName, &read)) {
        // A strong file cannot tell a wrong password from a changed byte.
        if (read.IsStrong())
            throw TCliFailure(ExitWrongPassword, getText(context.Lang, TText::WrongPasswordOrDamaged));
        if (!HasContainerHeader(bytes))
            throw TKestrovaError(NotAContainerText(fileName));
        throw TCliFailure(ExitWrongPassword, getMsg(context.Lang, 25));
    }
    if (password)
        *password = std::move(given);
    if (format)
        *format = read;
}

TSecret AskNewPassword(const TCliContext &context, int firstCaption, int secondCaption)
{
    TSecret first = ReadPassword(getCap(context.Lang, firstCaption) + QStringLiteral(": "));
    const TSecret second = ReadPassword(getCap(context.Lang, secondCaption) + QStringLiteral(": "));
    if (first.IsEmpty() && second.IsEmpty())
        throw TCliFailure(ExitError, getMsg(context.Lang, 26));
    if (!(first == second))
        throw TCliFailure(ExitError, getMsg(context.Lang, 27));
    if (first.Length() > MaxMasterPasswordLength)
        throw TCliFailure(ExitError,
                          QStringLiteral("The password is longer than %1 characters.").arg(MaxMasterPasswordLength));
    return first;
}

QString CurrentStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

TCliVault::TCliVault(const TCliContext &context, QString fileName) : m_fileName(std::move(fileName))
{
    OpenContainer(context, m_fileName, m_cont, &m_password, &m_format);
}

void TCliVault::Save()
{
    SaveFile(m_cont, m_password, m_fileName, CurrentStamp(), m_format);
}

void TCliVault::Save(const TSecret &newPassword)
{
    SaveFile(m_cont, newPassword, m_fileName, CurrentStamp(), m_format);
}

void PrintOut(const QString &text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QByteArray bytes = normalised.toUtf8();
    WriteBytes(stdout, bytes);
    // What is printed may well be secrets.
    WipeString(normalised);
    WipeBytes(bytes);
}

void PrintErrorLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    WriteBytes(stderr, line.toUtf8() + '\n');
    std::fflush(stderr);
}

bool FlushOut()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
