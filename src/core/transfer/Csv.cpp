// SPDX-License-Identifier: GPL-3.0-or-later
#include "Csv.h"

namespace {

// Reads CSV text into records and writes a list of fields as one record. ReadCsv drops a leading
// byte-order mark, has the separator counted on the first line, then goes through the text once,
// either inside or outside a quoted field. The count flips its quoted state at every quote, so a
// doubled quote flips twice and changes nothing, and a line break inside quotes does not end the
// first line. CsvRecord joins by commas whatever separator was read.
QChar DetectSeparator(const QString &text)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    qsizetype tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    // A tie goes to the comma first, then to the semicolon: one comma and one semicolon give a
    // comma, two semicolons and two tabs a semicolon.
    if (semicolons > commas && semicolons >= tabs)
        return u';';
    if (tabs > commas && tabs > semicolons)
        return u'\t';
    return u',';
}

} // namespace

QList<QStringList> ReadCsv(const QString &input)
{
    QStringView text(input);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    const QChar separator = DetectSeparator(text.toString());

    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool fieldSeen = false; // the record has begun
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            // Makes a line holding only "" a record of one empty field, while an empty line gives
            // none.
            fieldSeen = true;
        } else if (c == separator) {
            record << field;
            field.clear();
            fieldSeen = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            if (fieldSeen || !field.isEmpty() || !record.isEmpty()) {
                record << field;
                records << record;
            }
            record.clear();
            field.clear();
            fieldSeen = false;
        } else {
            field += c;
            fieldSeen = true;
        }
    }
    // The last record may lack a line break; a quote still open here keeps the text gathered so
    // far.
    if (fieldSeen || !field.isEmpty() || !record.isEmpty()) {
        record << field;
        records << record;
    }
    return records;
}

QString CsvRecord(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &field : fields) {
        // Semicolons and tabs are quoted too, since DetectSeparator counts them outside quotes and
        // could otherwise choose them over the comma.
        const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
                           field.contains(u'\r') || field.contains(u';') || field.contains(u'\t') ||
                           (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
        if (quote) {
            QString doubled = field;
            doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            out << u'"' + doubled + u'"';
        } else {
            out << field;
        }
    }
    return out.join(u',') + QStringLiteral("\r\n");
}
