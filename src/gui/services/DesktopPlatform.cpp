// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPlatform.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

// The message tables break lines with LF followed by CR; the box wants LF alone.
QString DisplayText(QString text)
{
    text.remove(u'\r');
    return text;
}

// Room for a title bar's icon and its buttons (minimise, maximise, close).
constexpr int TitleBarButtonsWidth = 160;

// A box is as wide as its text, and a short text would leave no room for the
// title, which the window manager then cuts to "Kestro… nager". The box is
// made wide enough for the title in a bold face and the title bar's buttons.
void KeepTitleWhole(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) * 5 / 4 + TitleBarButtonsWidth;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void ShowOk(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), DisplayText(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    KeepTitleWhole(box);
    box.exec();
}

} // namespace

void TDesktopPlatform::SetOwner(QWidget *window)
{
    m_owner = window;
}

TPlatform::TAnswer TDesktopPlatform::Question(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), DisplayText(text), QMessageBox::Yes | QMessageBox::No,
                    m_owner);
    box.setTextFormat(Qt::PlainText);
    KeepTitleWhole(box);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // A box that the quitting event loop closed has no clicked button.
    return box.clickedButton() == box.button(QMessageBox::Yes) ? TAnswer::Yes : TAnswer::No;
}

bool TDesktopPlatform::RunDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

TPlatform::TSaveAnswer TDesktopPlatform::SaveQuestion(const QString &text, const TSaveButtons &buttons)
{
    QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), DisplayText(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_owner);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(buttons.Save);
    box.button(QMessageBox::Discard)->setText(buttons.Discard);
    box.button(QMessageBox::Cancel)->setText(buttons.Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    KeepTitleWhole(box);
    box.exec();
    // A box that the quitting event loop closed has no clicked button.
    const QAbstractButton *clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Save))
        return TSaveAnswer::Save;
    if (clicked == box.button(QMessageBox::Discard))
        return TSaveAnswer::Discard;
    return TSaveAnswer::Cancel;
}

int TDesktopPlatform::Choose(const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), DisplayText(text), QMessageBox::NoButton, m_owner);
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton *> pushed;
    for (const QString &caption : buttons)
        pushed << box.addButton(caption, QMessageBox::ActionRole);
    // Escape and Enter both take the button that changes nothing.
    if (!pushed.isEmpty()) {
        box.setEscapeButton(pushed.last());
        box.setDefaultButton(pushed.last());
    }
    KeepTitleWhole(box);
    box.exec();
    return int(pushed.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}

void TDesktopPlatform::Notice(const QString &text)
{
    ShowOk(m_owner, text);
}

void TDesktopPlatform::ErrorBox(const QString &text)
{
    ShowOk(m_owner, text);
}

QString TDesktopPlatform::GetOpenFileName(const QString &filter)
{
    // Qt's own dialog is a proper child of the window, also while the window
    // stays on top of the others.
    return QFileDialog::getOpenFileName(m_owner, ProgramTitle(), QDir::homePath(), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString TDesktopPlatform::GetSaveFileName(const QString &filter, const QString &initialName,
                                          const QString &defaultSuffix)
{
    QFileDialog dialog(m_owner, ProgramTitle(), QDir::homePath(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TDesktopPlatform::SetClipboardSecret(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TDesktopPlatform::ReleaseClipboard()
{
    // Qt offers what this process still owns to a clipboard manager
    // (SAVE_TARGETS) as it ends; a clipboard given up before is not offered.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard())
        clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection() && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}

QString TDesktopPlatform::ClipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void TDesktopPlatform::ClearClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text(QClipboard::Clipboard);
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection() && clipboard->ownsSelection() &&
        clipboard->text(QClipboard::Selection) == text)
        clipboard->clear(QClipboard::Selection);
}

bool TDesktopPlatform::OpenUrl(const QString &url)
{
    const QUrl address = AddressToOpen(url);
    return !address.isEmpty() && QDesktopServices::openUrl(address);
}

bool TDesktopPlatform::OpenHelpPage(const QString &file)
{
    const QUrl url = HelpPageUrl(file);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

QPoint TDesktopPlatform::PointerPos() const
{
    return QCursor::pos();
}

TPointerSense *TDesktopPlatform::PointerSense()
{
    if (!m_senseLooked) {
        m_senseLooked = true;
        m_sense = TX11PointerSense::Create();
    }
    return m_sense.get();
}

TScreenLockSense *TDesktopPlatform::ScreenLockSense()
{
    if (!m_screenLockLooked) {
        m_screenLockLooked = true;
        m_screenLock = TDBusScreenLock::Create();
    }
    return m_screenLock.get();
}

QDateTime TDesktopPlatform::Now() const
{
    return QDateTime::currentDateTime();
}

void TDesktopPlatform::Quit()
{
    // exit() leaves every running event loop, a message box's included, without
    // closing the windows: the program ends without its closing save.
    QCoreApplication::exit(0);
}
