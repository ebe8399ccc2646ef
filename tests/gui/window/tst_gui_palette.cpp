// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every page stays readable under a dark desktop palette: each
// one is drawn and its pixels compared with the colour behind them.
#include "core/model/Records.h"
#include "gui/kit/Ui.h"
#include "gui/window/MainForm.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A palette as a dark desktop theme hands it to Qt.
QPalette DarkDesktopPalette()
{
    QPalette dark;
    const QColor window(49, 54, 59), base(35, 38, 41), text(239, 240, 241);
    // A call to setColor with a group changes that group alone, so each role is set three times.
    // Disabled and inactive widgets then start from the same dark colours as active ones.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(189, 195, 199));
    }
    return dark;
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The channels are made
// linear before they are weighted, and the weights add up to 1.
double Luminance(QRgb rgb)
{
    const auto channel = [](int c) {
        const double v = c / 255.0;
        // Channel values up to 10 take the straight part of the sRGB curve, the rest the power.
        // For example, 49 gives v = 0.192 and a result of about 0.031.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The WCAG contrast ratio: 1 for equal colours, 1.05 / 0.05 = 21 for black on white. The order of
// the arguments does not matter, and the added 0.05 keeps the divisor above zero.
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast between the colour most of the area has (the background) and
// the pixel that differs from it most (the core of the glyphs).
double TextContrast(const QImage &area)
{
    // Pixels are counted by colour with alpha forced to opaque, so two that differ only in alpha
    // count as one.
    std::map<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            ++counts[area.pixel(x, y) | 0xff000000u];
    }
    // A null image has no pixels. The 0 returned is below any real ratio, so the caller's check
    // fails.
    if (counts.empty())
        return 0;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
    // An area of one flat colour keeps this 1, so text drawn in its own background colour fails
    // too.
    double best = 1;
    for (const auto &[rgb, n] : counts)
        best = std::max(best, Contrast(rgb, background));
    return best;
}

// A text a user reads: the widget shows it and is not covered.
QString ShownText(QWidget *w)
{
    // A label with a pixmap shows the picture, not its text, and gives an empty string, which the
    // caller skips.
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    // A field that hides its input does not draw its text as it is, so it is left out.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    // This stands in for the menu titles: it only has to be non-empty, so that the bar is
    // measured, and to name the bar in a failure message.
    if (qobject_cast<QMenuBar *>(w))
        return QStringLiteral("menu bar");
    return QString();
}

// Profile 1 sits in group 2 and owns both fields; pagesReadable makes it the current one.
TCont PaletteCont()
{
    TCont cont;
    cont.Group = {{1, 0, QStringLiteral("All groups"), QString(), false},
                  {2, 1, QStringLiteral("Mail"), QStringLiteral("Login;Password"), false}};
    cont.Account = {{1, 2, QStringLiteral("Post office"), QStringLiteral("a note")}};
    cont.AccountData = {{1, 1, QStringLiteral("Login"), QStringLiteral("me@example.org")},
                        {2, 1, QStringLiteral("Password"), QStringLiteral("secret")}};
    return cont;
}

using TReply = TScriptedPlatform::TReply;

} // namespace

class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesReadable_data();
    void pagesReadable();
};

void TestPalette::initTestCase()
{
    // The desktop's dark palette first, then what the program does at start.
    QApplication::setPalette(DarkDesktopPalette());
    // This has to come after setPalette, or the dark palette would replace the light one and the
    // test would measure the wrong colours.
    UseLightPalette();
}

void TestPalette::pagesReadable_data()
{
    QTest::addColumn<QString>("control"); // what takes the user to the page
    QTest::addColumn<QString>("page");

    QTest::newRow("open") << "Item12" << "OpenFile";
    QTest::newRow("list") << "Item23" << "List";
    QTest::newRow("group page") << "Item21" << "Add";
    QTest::newRow("editor") << "Item22" << "Edit";
    QTest::newRow("options") << "Item31" << "Setting";
    QTest::newRow("change password") << "Item32" << "Setting";
    QTest::newRow("about") << "Item42" << "About";
    QTest::newRow("export") << "Item14" << "System";
    QTest::newRow("new file") << "Item11" << "NewFile";
}

void TestPalette::pagesReadable()
{
    QFETCH(QString, control);
    QFETCH(QString, page);

    TWindowFixture f;
    f.StartShown();
    f.LoadCont(PaletteCont());
    f.Session().SetCurAccountId(1);
    f.platform.Replies.enqueue(TReply::Yes); // the new-file question
    f.Activate(control);
    // Checked before measuring, or a control that led nowhere would have the previous page
    // measured in its place.
    QCOMPARE(f.Page(), page);

    // Widgets are cut out of one picture of the whole form, so each text is compared with what is
    // really behind it, its parents' background included.
    const QImage shot = f.form->grab().toImage();
    // For looking at the pages by eye: KESTROVA_SCREENSHOT_DIR=folder.
    if (const QString dir = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(dir + u'/' + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".png"));
    int checked = 0;
    for (QWidget *w : f.form->findChildren<QWidget *>()) {
        const QString text = ShownText(w);
        // isVisible is also false for a widget inside a hidden parent, which keeps out the pages
        // not on show.
        if (text.trimmed().isEmpty() || !w->isVisible() || w->width() < 4 || w->height() < 4)
            continue;
        const QRect area(w->mapTo(f.form.get(), QPoint(0, 0)), w->size());
        const double contrast = TextContrast(shot.copy(area));
        // The desktop's text colour left on a white page would give 1.05 / 0.92, about 1.14, and
        // fail here. The first such text ends the row.
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1 \"%2\": contrast %3")
                                                 .arg(w->objectName(), text.left(40))
                                                 .arg(contrast, 0, 'f', 2)));
        ++checked;
    }
    // Without this count a page on which the loop skipped every widget would pass.
    QVERIFY2(checked > 0, "no text found on the page");
}

QTEST_MAIN(TestPalette)
#include "tst_gui_palette.moc"
