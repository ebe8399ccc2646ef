// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "storage/ContainerFile.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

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
        Close();
        platform = TScriptedPlatform();
    }
    m_started = true;
    WriteConfig(config);
    form = std::make_unique<TMainForm>(platform, ConfigPath());
    // New files get the cheapest key derivation; only its cost differs.
    form->State().NewFileKdf = MinKdfParams;
    return *form;
}

TMainForm &TWindowFixture::StartShown(const QString &config)
{
    Start(config);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("window not exposed");
    // Once painted, the window builds the pages it left for later.
    if (!QTest::qWaitFor([this] { return form->findChild<QWidget *>(QStringLiteral("System")) != nullptr; }))
        qWarning("pages not built after the first paint");
    return *form;
}

TMainForm &TWindowFixture::StartActive(const QString &config)
{
    Start(config);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("window not active");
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
    TAppState &state = form->State();
    state.Cont = cont;
    state.CurrentFile = VaultPath();
    state.CurrentPassword = TSecret(VaultPassword);
    state.CurrentFormat = TFileFormat::Strong(MinKdfParams);
    form->CreateGroupTree();
    form->EnableMenu();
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
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
