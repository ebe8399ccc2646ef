// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QByteArray;
class QJsonDocument;

// Text for standard output, UTF-8, CR LF turned into LF.
void PrintOut(const QString &text);
// Bytes on standard output as they are.
void PrintBytes(const QByteArray &bytes);
// One line on standard error, UTF-8; line breaks inside the text become blanks.
void PrintErrorLine(const QString &text);
// A JSON document on standard output, UTF-8, indented, ending in a line break.
void PrintJson(const QJsonDocument &document);
// Writes anything still buffered for standard output; false when it failed.
bool FlushOut();

// A name or value made safe for one field of a text line: a backslash becomes
// "\\", a tab "\t", a line feed "\n", a carriage return "\r", and any other
// control character (C0, DEL, C1, the line and paragraph separators and the
// bidirectional controls) "\u" with four hex digits. So a tab in a name cannot
// split a line, and nothing raw reaches the terminal.
QString EscapeText(const QString &text);
// The same, appended to out.
void AppendEscaped(QString &out, QStringView text);
