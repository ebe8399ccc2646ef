// SPDX-License-Identifier: GPL-3.0-or-later
#include "Errors.h"

#include <utility>

// Fixes an error's English wording when it is built, so what() and Text() carry it, and words it
// anew from the stored id, arguments and cause when a language is asked for. The id constructors
// delegate to the text constructor and then set m_id, whose absence marks a text that can't be
// translated. A cause is worded recursively and fills the placeholder after args.
TKestrovaError::TKestrovaError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

TKestrovaError::TKestrovaError(TText id, const QStringList &args)
    : TKestrovaError(FillArgs(getText(QStringLiteral("en"), id), args))
{
    m_id = id;
    m_args = args;
}

TKestrovaError::TKestrovaError(TText id, const QStringList &args, const TKestrovaError &cause)
    : TKestrovaError(FillArgs(getText(QStringLiteral("en"), id), QStringList(args) << cause.Text()))
{
    m_id = id;
    m_args = args;
    m_cause = std::make_shared<const TKestrovaError>(cause);
}

QString TKestrovaError::Text(const QString &lang) const
{
    if (!m_id)
        return m_text;
    if (!m_cause)
        return FillArgs(getText(lang, *m_id), m_args);
    return FillArgs(getText(lang, *m_id), QStringList(m_args) << m_cause->Text(lang));
}

QString FillArgs(const QString &text, const QStringList &args)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%' && i + 1 < text.size()) {
            const int n = text[i + 1].digitValue();
            // digitValue() is -1 for a non-digit, so "%x", "%0" and numbers beyond args are copied
            // unchanged. With one argument "a", "%1 %2" becomes "a %2".
            if (n >= 1 && n <= args.size()) {
                result += args[n - 1];
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString ErrorText(std::exception_ptr error, const QString &lang)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const TKestrovaError &e) {
        return e.Text(lang);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return getText(lang, TText::UnknownError);
    }
}
