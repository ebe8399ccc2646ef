// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "core/vaultfile/ContainerFile.h"
#include "gui/pages/editor/EditPage.h"
#include "gui/pages/groups/AddPage.h"
#include "gui/pages/list/ListPage.h"
#include "gui/pages/open/OpenFilePage.h"
#include "support/ContainerFiles.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

// Runs the main window on files in a temporary folder and drives it through object names. Start()
// writes the config, makes the window on the scripted platform and listens for its first paint;
// StartShown() and StartActive() build on it and then construct the pages, so that Find() reaches
// controls on pages not used yet. Press() and TypeInto() act for the user, and Activate() adds the
// wait for a key derivation. The helpers that look into the window dereference form, so they need
// a Start() before them and no Close() since.
TWindowFixture::~TWindowFixture() = default;

void TWindowFixture::WriteConfig(const QString &text) const
{
    if (!text.isEmpty())
        WriteBytes(ConfigPath(), text.toUtf8());
}

QString TWindowFixture::ReadConfig() const
{
    return QString::fromUtf8(ReadBytes(ConfigPath()));
}

TMainForm &TWindowFixture::Start(const QString &config)
{
    if (m_started) {
        // The old window closes before the platform is replaced, so what it asks while closing
        // still meets the old script. Replies for the new window must be queued after this call,
        // or they are wiped here.
        Close();
        platform = TScriptedPlatform();
    }
    m_started = true;
    WriteConfig(config);
    form = std::make_unique<TMainForm>(platform, ConfigPath());
    *m_painted = false;
    // The lambda holds its own share of the flag: m_painted is declared after form and so
    // destroyed before it, and a late signal still finds a live bool.
    QObject::connect(form.get(), &TMainForm::painted, [painted = m_painted] { *painted = true; });
    // New files get the cheapest key derivation; only its cost differs.
    form->Session().SetNewFileKdf(MinKdfParams);
    return *form;
}

TMainForm &TWindowFixture::StartShown(const QString &config)
{
    Start(config);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("window not exposed");
    WaitForPaintAndBuild();
    return *form;
}

void TWindowFixture::WaitForPaintAndBuild() const
{
    if (!QTest::qWaitFor([this] { return *m_painted; }))
        qWarning("window not painted");
    form->BuildAllPages();
}

TMainForm &TWindowFixture::StartActive(const QString &config)
{
    Start(config);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("window not active");
    WaitForPaintAndBuild();
    return *form;
}

void TWindowFixture::Close()
{
    if (form)
        form->close();
    form.reset();
}

void TWindowFixture::LoadCont(const TCont &cont)
{
    // The same path, password and format as in WriteVault(), so ReadVault() can open what the
    // window saves.
    form->Session().Open(cont, VaultPath(), TSecret(VaultPassword), TFileFormat::Strong(MinKdfParams));
}

TCont TWindowFixture::WriteVault(const TCont &cont) const
{
    TCont written = cont;
    SaveFile(written, TSecret(VaultPassword), VaultPath(), VaultStamp, TFileFormat::Strong(MinKdfParams));
    return written;
}

TCont TWindowFixture::ReadVault() const
{
    TCont cont;
    if (!LoadFile(cont, TSecret(VaultPassword), VaultPath()))
        qWarning("the container file does not open");
    return cont;
}

TListPage *TWindowFixture::ListPage() const
{
    return form->Page<TListPage>(TMainForm::ListPage);
}

TAddPage *TWindowFixture::AddPage() const
{
    return form->Page<TAddPage>(TMainForm::AddPage);
}

TEditPage *TWindowFixture::EditPage() const
{
    return form->Page<TEditPage>(TMainForm::EditPage);
}

TOpenFilePage *TWindowFixture::OpenFilePage() const
{
    return form->Page<TOpenFilePage>(TMainForm::OpenFilePage);
}

QString TWindowFixture::Title() const
{
    return Find<QLabel>(QStringLiteral("TitlePanel"))->text();
}

bool TWindowFixture::BackIconShown() const
{
    return !Find<QToolButton>(QStringLiteral("TitleImage"))->isHidden();
}

int TWindowFixture::TitleMargin() const
{
    return Find<QLabel>(QStringLiteral("TitlePanel"))->contentsMargins().left();
}

QString TWindowFixture::Page() const
{
    return Find<QStackedWidget>(QStringLiteral("Main"))->currentWidget()->objectName();
}

int TWindowFixture::SettingPage() const
{
    return Find<QStackedWidget>(QStringLiteral("Setting"))->currentIndex();
}

void TWindowFixture::Activate(const QString &name)
{
    Press(name);
    WaitForKey();
}

void TWindowFixture::WaitForKey() const
{
    // qWaitFor() keeps the event loop running, so results queued to this thread still arrive; it
    // returns at once when nothing is busy.
    if (!QTest::qWaitFor([this] { return !form->Session().KeyWorker().IsBusy(); }, 30000))
        qWarning("a key derivation did not end");
}

void TWindowFixture::Press(const QString &name)
{
    // Actions are looked up first: a name shared by an action and a widget triggers the action.
    if (auto *item = Find<QAction>(name)) {
        QVERIFY2(item->isVisible() && item->isEnabled(), qPrintable(name));
        item->trigger();
        return;
    }
    auto *widget = Find<QWidget>(name);
    QVERIFY2(widget, qPrintable(name));
    QVERIFY2(widget->isVisible() && widget->isEnabled(), qPrintable(name));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void TWindowFixture::TypeInto(const QString &name, const QString &text)
{
    QLineEdit *edit = Find<QLineEdit>(name);
    QVERIFY2(edit && edit->isVisible(), qPrintable(name));
    TypeText(edit, text);
}

void TypeText(QWidget *widget, const QString &text)
{
    // One key a character: a surrogate pair is one key.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In a text of "a", one surrogate pair and "b" (size 4), i visits 0, 1 and 3. A high
        // surrogate at the very end goes out alone.
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, units);
        i += units - 1;
        // A line edit inserts the event's text, so the key code need not match the letter.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &release);
    }
}
