#pragma once

#include "PasswordInput.h"
#include "model/Records.h"
#include "storage/ContainerFile.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;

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

// What every command is given: the interface language of its texts and the
// parsed command line of this run (its options; the runner has already
// checked them and the number of arguments).
struct TCliContext
{
    QString Lang;
    const QCommandLineParser &Options;
};

// One command of kestrova-cli, with a command line of its own: the runner
// builds one parser per command from Arguments() and AddOptions(), so
// "kestrova-cli help CMD" and "kestrova-cli CMD --help" show exactly what the
// command takes.
class TCliCommand
{
public:
    virtual ~TCliCommand() = default;

    virtual QString Name() const = 0;
    // Placeholders of the arguments, in order, as the usage text shows them.
    // A placeholder in brackets ("[CAPTION]") may be left out; optional ones
    // come last.
    virtual QStringList Arguments() const = 0;
    // What the command does, in lang; the first line is the summary of the
    // command list.
    virtual QString Description(const QString &lang) const = 0;
    // The options of this command besides --help.
    virtual void AddOptions(QCommandLineParser &parser, const QString &lang) const;
    // Returns the exit status; errors are thrown as TKestrovaError (status 1)
    // or TCliFailure.
    virtual int Execute(const TCliContext &context, const QStringList &args) const = 0;
};

// Reads fileName, asks for its password and loads it into cont. Throws
// TKestrovaError for a file that cannot be read or is no container, and
// TCliFailure for an empty or a wrong password. The password read and the
// file's format are handed back through password and format when given.
void OpenContainer(const TCliContext &context, const QString &fileName, TCont &cont, TSecret *password = nullptr,
                   TFileFormat *format = nullptr);

// Asks for a new password twice. Throws TCliFailure when both answers are
// empty or they differ.
TSecret AskNewPassword(const TCliContext &context, int firstCaption, int secondCaption);

// The current local time in the form of a container's stamp.
QString CurrentStamp();

// A container opened to be changed and saved again. Every writing command
// goes through it: the file is read and its password asked when it is made,
// and Save writes the container back with the same safe save the window uses,
// in the file's own format.
class TCliVault
{
public:
    TCliVault(const TCliContext &context, QString fileName);
    TCliVault(const TCliVault &) = delete;
    TCliVault &operator=(const TCliVault &) = delete;

    TCont &Cont() { return m_cont; }
    const QString &FileName() const { return m_fileName; }
    const TFileFormat &Format() const { return m_format; }
    // The format of the saves that follow; a file is converted only on request.
    void SetFormat(const TFileFormat &format) { m_format = format; }

    // Writes the container to its file under the password it was opened with.
    void Save();
    // Writes the container to its file under a new password.
    void Save(const TSecret &newPassword);

private:
    QString m_fileName;
    TCont m_cont;
    TSecret m_password;
    TFileFormat m_format;
};

// Text for standard output, UTF-8, CR LF turned into LF.
void PrintOut(const QString &text);
// One line on standard error, UTF-8; line breaks inside the text become blanks.
void PrintErrorLine(const QString &text);
// Writes anything still buffered for standard output; false when it failed.
bool FlushOut();
