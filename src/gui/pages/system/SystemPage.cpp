// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemPage.h"

#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "core/transfer/ExportFile.h"
#include "core/transfer/ExportText.h"
#include "gui/kit/Ui.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <utility>

TSystemPage::TSystemPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("System"));

    Panel24 = new QWidget(this);
    Panel24->setObjectName(QStringLiteral("Panel24"));
    Panel24->setFixedHeight(41);
    SetBackground(Panel24, QColor(0xF4, 0xF4, 0xF4));

    SpeedButton16 = new QPushButton(Panel24);
    SpeedButton16->setObjectName(QStringLiteral("SpeedButton16"));
    SpeedButton16->setFixedSize(130, 30);
    SpeedButton16->setCursor(Qt::PointingHandCursor);
    auto *bar = new QHBoxLayout(Panel24);
    // The margins and the button fill the panel's fixed height exactly: 5 + 30 + 6 = 41. Changing
    // one of these numbers means changing another.
    bar->setContentsMargins(16, 5, 16, 6);
    bar->addWidget(SpeedButton16);
    bar->addStretch(1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the text width the same for short and long exports, so
    // lines do not wrap anew when it would appear.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont =
        NamedFont({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")}, 15);
    // Where none of the named faces is installed, any fixed-pitch face.
    memoFont.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(memoFont);
    QPalette palette = Memo1->palette();
    // Black whatever text colour the desktop's palette brings.
    palette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel24);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: #D8D8D8;"));
    column->addWidget(line);
    column->addWidget(Memo1, 1);

    m_context.On(this, SpeedButton16, &QPushButton::clicked, [this] { SpeedButton16Click(); });
    // The export of a container that is gone is not kept.
    connect(&m_context.Session, &TSession::replaced, this, [this] { SetExportText(QString()); });
}

// setPlainText also resets the undo history, so an export replaced by an empty text cannot be
// brought back with Undo.
void TSystemPage::SetExportText(const QString &text)
{
    Memo1->setPlainText(text);
}

QString TSystemPage::ExportText() const
{
    // The raw text: toPlainText() would turn no-break spaces into plain ones.
    QString text = Memo1->document()->toRawText();
    // The raw text separates paragraphs with U+2029, not with a line feed: two lines "a" and "b"
    // arrive as "a", U+2029, "b" and leave as "a\nb".
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// An export already in Memo1 is not rebuilt: its group and account captions stay in the language
// it was made in.
void TSystemPage::SetLang(const QString &lang)
{
    SpeedButton16->setText(getCap(lang, Cap::SaveAsText));
    Memo1->setAccessibleName(getCap(lang, Cap::ExportTitle));
}

bool TSystemPage::ShowExport()
{
    const QString &lang = m_context.Lang;
    // The export shows every password as it is: only when the user says so.
    // On a refusal the page keeps no export and the window stays where it is.
    if (m_context.Platform.Question(getText(lang, TText::ExportShowAsk)) != TPlatform::TAnswer::Yes) {
        // Drops the text of an earlier export as well, which would otherwise stay in Memo1 after
        // the refusal.
        SetExportText(QString());
        return false;
    }
    // A snapshot of the container as it is in memory now; a later change to an entry does not
    // alter the text by itself. It is filled in before ShowPage, so the page appears with its text
    // ready.
    SetExportText(ExportContText(m_context.Session.Cont(), getCap(lang, Cap::Group), getCap(lang, Cap::Account)));
    m_context.Host.SetTitle(getCap(lang, Cap::ExportTitle), TBackIcon::Hidden);
    m_context.Host.ShowPage(this);
    return true;
}

// Asks a question of its own, apart from the one in ShowExport, because here the passwords go into
// a file. SaveExportFile does not ask, so a direct call to it goes straight to the file dialog.
void TSystemPage::SpeedButton16Click()
{
    if (m_context.Platform.Question(getMsg(m_context.Lang, Msg::ExportToText)) != TPlatform::TAnswer::Yes)
        return;
    SaveExportFile();
}

void TSystemPage::SaveExportFile()
{
    const QString fileName = m_context.Platform.GetSaveFileName(getText(m_context.Lang, TText::ExportTextFilter),
                                                                QStringLiteral("Passwords.txt"), QStringLiteral("txt"));
    // An empty name means no file was chosen, and nothing is written.
    if (fileName.isEmpty())
        return;
    // The text is read from Memo1 only now, after the dialog, and not made again from the
    // container, so the file gets the user's edits.
    WriteExportFile(fileName, ExportText());
}
