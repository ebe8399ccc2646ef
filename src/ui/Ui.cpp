// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmapCache>
#include <QStringList>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// The installed families of the list, in its order; the whole list when none
// is installed, for fontconfig to substitute. Asking for a family that is not
// installed makes Qt look for its substitutes again for every font.
QStringList InstalledFamilies(const QStringList &families)
{
    static const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            found.append(family);
    }
    return found.isEmpty() ? families : found;
}

} // namespace

QFont NamedFont(const QStringList &families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(InstalledFamilies(families));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont DefaultFont()
{
    return NamedFont({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11);
}

QFont ArialFont(int pixelSize, bool bold)
{
    return NamedFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                     pixelSize, bold);
}

void DrawWithoutPixmapCache()
{
    QPixmapCache::setCacheLimit(0);
}

void UseLightPalette()
{
    const QPalette light = QApplication::style()->standardPalette();
    QApplication::setPalette(light);
    QToolTip::setPalette(light);
}

void SetBackground(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void SetupPasswordEdit(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
}

namespace {
// The input limit of a box, kept beside the box's current maximum length.
constexpr char InputLimitProperty[] = "kestrovaInputLimit";
} // namespace

void SetInputLimit(QLineEdit *box, int limit)
{
    box->setMaxLength(limit);
    box->setProperty(InputLimitProperty, limit);
}

int InputLimit(const QLineEdit *box)
{
    return box->property(InputLimitProperty).toInt();
}

void SetBoxText(QLineEdit *box, const QString &text)
{
    // QLineEdit cuts a text longer than its maximum length.
    const int limit = InputLimit(box);
    if (limit > 0)
        box->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    box->setText(text);
}

void SetLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    if (QWidget *buddy = label->buddy())
        buddy->setAccessibleName(text);
}

void SetHint(QWidget *w, const QString &hint)
{
    w->setToolTip(hint);
    w->setAccessibleName(hint);
}

TBusyCursor::TBusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

QString FileNameOnly(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

QString ContainerFilter()
{
    return QStringLiteral("Kestrova Password Manager (*.kvf)");
}
