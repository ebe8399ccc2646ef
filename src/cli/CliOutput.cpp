// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOutput.h"

#include "core/format/LegacyCipher.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

namespace {

// Writes the program's text to its two standard streams and escapes names for output made of
// lines. The print functions all end in one raw writer that reports no failure, so output lost on
// standard output shows only when FlushOut is asked. EscapeText and AppendEscaped print nothing: a
// caller passes a field through them and prints the result.
void WriteBytes(FILE *stream, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Characters that move the cursor or change how a terminal shows what
// follows: controls, the Unicode line breaks and the bidirectional controls.
bool NeedsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

} // namespace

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

void PrintBytes(const QByteArray &bytes)
{
    WriteBytes(stdout, bytes);
}

void PrintErrorLine(const QString &text)
{
    QString line = text;
    // The pair goes first: replaced singly, a CR LF would leave two blanks instead of one.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    WriteBytes(stderr, line.toUtf8() + '\n');
    std::fflush(stderr);
}

void PrintJson(const QJsonDocument &document)
{
    QByteArray bytes = document.toJson(QJsonDocument::Indented);
    WriteBytes(stdout, bytes);
    WipeBytes(bytes);
}

bool FlushOut()
{
    // ferror also reports an fwrite that failed earlier, which a last flush with nothing left to
    // write would not.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

void AppendEscaped(QString &out, QStringView text)
{
    // Most texts need nothing escaped: those are appended whole.
    const auto plain = std::find_if(text.cbegin(), text.cend(), [](QChar ch) {
        const char16_t c = ch.unicode();
        return c == u'\\' || NeedsEscape(c);
    });
    // For "a", tab, "b" the search stops at 1: "a" goes in whole, then the loop adds "\t" and "b".
    out += text.first(plain - text.cbegin());
    for (const QChar ch : text.sliced(plain - text.cbegin())) {
        const char16_t c = ch.unicode();
        switch (c) {
        // Doubled, so that a typed backslash followed by t cannot be taken for an escaped tab.
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            if (NeedsEscape(c))
                out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
}
