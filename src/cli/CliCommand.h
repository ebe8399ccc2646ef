#pragma once

#include "PasswordInput.h"
#include "model/Records.h"
#include "storage/ContainerFile.h"

#include <QString>
#include <QStringList>

// Exit status of kestrova-cli.
enum TCliExit : int {
    ExitOk = 0,
    ExitError = 1,        // a file or data error, or a refused request
    ExitUsage = 2,        // wrong command line
    ExitWrongPassword = 3 // the password does not open the container
};

// Ends a command with an exit status and one line for the user.
class TCliFailure
{
public:
    TCliFailure(int code, QString text) : m_code(code), m_text(std::move(text)) {}
    int Code() const { return m_code; }
    const QString &Text() const { return m_text; }

private:
    int m_code;
    QString m_text;
};

// What every command is given: the interface language of its texts.
struct TCliContext
{
    QString Lang;
};

// One command of kestrova-cli. The runner checks the number of arguments
// against Arguments() before Execute is called.
class TCliCommand
{
public:
    virtual ~TCliCommand() = default;

    virtual QString Name() const = 0;
    // Placeholders of the arguments, in order, as the usage text shows them.
    virtual QStringList Arguments() const = 0;
    virtual QString Description() const = 0;
    // Returns the exit status; errors are thrown as TKestrovaError (status 1)
    // or TCliFailure.
    virtual int Execute(const TCliContext &context, const QStringList &args) const = 0;

protected:
    // Reads fileName, asks for its password and loads it into cont; returns the
    // file's format. Throws TKestrovaError for a file that cannot be read or is
    // no container, and TCliFailure for an empty or a wrong password.
    static TFileFormat OpenContainer(const TCliContext &context, const QString &fileName, TCont &cont);

    // Asks for a new password twice. Throws TCliFailure when both answers are
    // empty or they differ.
    static TSecret AskNewPassword(const TCliContext &context, int firstCaption, int secondCaption);

    // The current local time in the form of a container's stamp.
    static QString CurrentStamp();
};

// Text for standard output, UTF-8, CR LF turned into LF.
void PrintOut(const QString &text);
// One line on standard error, UTF-8; line breaks inside the text become blanks.
void PrintErrorLine(const QString &text);
// Writes anything still buffered for standard output; false when it failed.
bool FlushOut();
