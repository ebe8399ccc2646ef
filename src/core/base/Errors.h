// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/texts/OwnTexts.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// An error of a file or a conversion, with a text for the user: the platform's
// message, the path or the offending piece. The window's general error handler
// shows Text(lang) in the error box, and the command-line companion prints it.
class TKestrovaError : public std::runtime_error
{
public:
    // A text that is already worded: the system's own message, or one of our
    // texts already put into the user's language. Never a literal of the code:
    // a text of our own goes through the id forms below.
    explicit TKestrovaError(const QString &text);
    // An error worded by one of our own texts (OwnTexts), its %1, %2 ... filled
    // from args in order.
    TKestrovaError(TText id, const QStringList &args = {});
    // The same, with the error that caused it as one more argument after args,
    // worded in the same language as this one.
    TKestrovaError(TText id, const QStringList &args, const TKestrovaError &cause);

    // The text in English.
    const QString &Text() const noexcept { return m_text; }
    // The text in lang: one of our own texts in that language, any other text
    // as it was given.
    QString Text(const QString &lang) const;

private:
    QString m_text;
    std::optional<TText> m_id;
    QStringList m_args;
    std::shared_ptr<const TKestrovaError> m_cause;
};

// text with each %1 to %9 replaced by the matching element of args, in one
// pass: a "%2" inside an argument stays as it is. A number without an argument
// stays too.
QString FillArgs(const QString &text, const QStringList &args);

// The text the user is shown for an error that ended a command: a
// TKestrovaError in lang, any other exception by its what(), and a short
// notice in lang for an error that carries no text. The window's error box,
// main()'s last resort and kestrova-cli all word errors through it.
QString ErrorText(std::exception_ptr error, const QString &lang);
