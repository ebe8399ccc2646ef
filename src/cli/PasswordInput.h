#pragma once

#include <QString>

#include <utility>

// A password held for one command. The text is overwritten with zeros when the
// holder goes away; it is never copied out except by const reference.
class TSecret
{
public:
    TSecret() = default;
    explicit TSecret(QString text) : m_text(std::move(text)) {}
    TSecret(TSecret &&other) noexcept : m_text(std::move(other.m_text)) {}
    TSecret &operator=(TSecret &&other) noexcept;
    TSecret(const TSecret &) = delete;
    TSecret &operator=(const TSecret &) = delete;
    ~TSecret();

    const QString &Text() const { return m_text; }
    bool IsEmpty() const { return m_text.isEmpty(); }

private:
    QString m_text;
};

// Reads one password. From a terminal on standard input: the prompt goes to
// standard error, echo is off while the line is typed and the terminal's
// previous state comes back afterwards (also when an interrupt ends the
// program). Otherwise: one line of standard input without a prompt. Only the
// line end ("\n" or "\r\n") is removed; at the end of the input the password
// is empty. Throws TKestrovaError when standard input cannot be read.
TSecret ReadPassword(const QString &prompt);
