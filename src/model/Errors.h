#pragma once

#include <QString>

#include <stdexcept>

// An error of a file or a conversion, with a text for the user: the platform's
// message, the path or the offending piece. The window's general error handler
// shows Text() in the error box; the command-line companion prints it.
class TKestrovaError : public std::runtime_error
{
public:
    explicit TKestrovaError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &Text() const noexcept { return m_text; }

private:
    QString m_text;
};
