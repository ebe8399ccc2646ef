// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ui.h"

#include "ToolIconWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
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

// Two chevrons, as on the button of a menu bar too narrow for its menus.
void DrawExtensionChevron(QPainter &p)
{
    QPen pen(QColor(64, 64, 64), 1.5);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({QPointF(4, 4), QPointF(8, 8), QPointF(4, 12)}));
    p.drawPolyline(QPolygonF({QPointF(8, 4), QPointF(12, 8), QPointF(8, 12)}));
}

class TWindowStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        // Every menu bar makes its extension button, with this icon, when
        // it is built.
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return DrawnIcon(DrawExtensionChevron, 16);
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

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

void UseWindowStyle()
{
    // Over the style Qt chose (the desktop's, or the one asked for with
    // -style or QT_STYLE_OVERRIDE). The proxy takes it over, so the
    // application does not delete it when the proxy replaces it.
    QApplication::setStyle(new TWindowStyle(QApplication::style()));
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

void UseWindowLook()
{
    QApplication::setFont(DefaultFont());
    UseWindowStyle();
    UseLightPalette();
    DrawWithoutPixmapCache();
}

void SetBackground(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void SetTextColour(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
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
    return QStringLiteral("Kestrova Password Manager (*.kvf)");  // untranslated: the program's name and its files' pattern
}
