// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeaderPanel.h"

#include "AppIcons.h"
#include "FlatButtons.h"
#include "Ui.h"
#include "core/texts/Lang.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

namespace {

// The back icon covers x 16 to 40, so the title starts 10 px after it; without the icon the title
// starts at 16, where the icon would have begun.
constexpr int TitleMarginWithIcon = 50;
constexpr int TitleMargin = 16;

constexpr int HeaderHeight = 56;
constexpr int DesignWidth = 784; // client width the positions below were laid out for
// Centres the 24 px controls in the header: 16 above, 24 and 16 below make its height of 56.
constexpr int ControlTop = 16;
constexpr int IconSize = 24;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 24;
constexpr int TitleHeight = 32;

QToolButton *MakeIcon(QWidget *parent, const char *name, TAppIcon picture, int x)
{
    auto *icon = new TIconButton(parent);
    icon->setObjectName(QLatin1StringView(name));
    icon->setIcon(AppIcon(picture));
    icon->setIconSize(QSize(IconSize, IconSize));
    icon->setCursor(Qt::PointingHandCursor);
    // The button beside it takes the keyboard; the icon is for the mouse.
    icon->setFocusPolicy(Qt::NoFocus);
    icon->setGeometry(x, ControlTop, IconSize, IconSize);
    return icon;
}

QPushButton *MakeButton(QWidget *parent, const char *name, int x, bool maroon)
{
    TLinkButton::TLook look;
    look.Colour = maroon ? QColor(0x80, 0x00, 0x00) : QColor(0x20, 0x20, 0x20);
    look.DisabledColour = QColor(0xA0, 0xA0, 0xA0);
    // Moves the text 2 px in from the button's edge, so a button at x 45 starts its caption at 47.
    look.Padding = 2;
    look.UnderlineOnFocus = true;
    auto *button = new TLinkButton(look, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setCursor(Qt::PointingHandCursor);
    // The width stays the same whatever the caption's length: the first button spans 45 to 145 and
    // leaves 5 px before the next icon at 150. A wider button would need the positions in the
    // constructor moved.
    button->setGeometry(x, ControlTop, ButtonWidth, ButtonHeight);
    return button;
}

} // namespace

THeaderPanel::THeaderPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HeaderPanel"));
    setFixedHeight(HeaderHeight);
    SetBackground(this, QColor(0xEE, 0xEE, 0xEE));

    // Positions are absolute, with no layout behind them. The last pair, Image26 and
    // AboutMainButton, is placed again by resizeEvent. The buttons have no text until SetLang is
    // called.
    Image23 = MakeIcon(this, "Image23", TAppIcon::Accounts, 16);
    AccListMainButton = MakeButton(this, "AccListMainButton", 45, true);
    Image24 = MakeIcon(this, "Image24", TAppIcon::AccountNew, 150);
    NewAccMainButton = MakeButton(this, "NewAccMainButton", 179, true);
    Image25 = MakeIcon(this, "Image25", TAppIcon::Options, 284);
    SettingMainButton = MakeButton(this, "SettingMainButton", 314, true);
    Image26 = MakeIcon(this, "Image26", TAppIcon::About, 642);
    AboutMainButton = MakeButton(this, "AboutMainButton", 671, false);
    // Starts at the width the positions were made for, where the shift in resizeEvent is 0.
    resize(DesignWidth, HeaderHeight);
}

void THeaderPanel::SetLang(const QString &lang)
{
    // One row ties a button, its icon and their caption together, so text and tooltip cannot drift
    // apart; a new tab needs its row here to get any words.
    const struct
    {
        QPushButton *Button;
        QToolButton *Icon;
        Cap Text;
    } tabs[] = {{AccListMainButton, Image23, Cap::AccountsTab},
                {NewAccMainButton, Image24, Cap::NewAccountTab},
                {SettingMainButton, Image25, Cap::OptionsTab},
                {AboutMainButton, Image26, Cap::AboutTab}};
    for (const auto &tab : tabs) {
        tab.Button->setText(getCap(lang, tab.Text));
        // The button beside the icon does the same and says it: a screen
        // reader meets the command once, as the button.
        tab.Icon->setToolTip(getCap(lang, tab.Text));
        tab.Icon->setAccessibleName(QString());
    }
}

void THeaderPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Anchored to the right edge: keep the distance they have at design width.
    const int shift = width() - DesignWidth;
    // At width 884 the shift is 100: the icon goes to 742 and the button to 771, ending 13 px
    // before the edge as it does at 784. A narrower panel gives a negative shift, and below 556
    // the icon slides over SettingMainButton. The numbers 642 and 671 repeat those of the
    // constructor and must change with them.
    Image26->move(642 + shift, ControlTop);
    AboutMainButton->move(671 + shift, ControlTop);
}

TTitleBar::TTitleBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    setFixedHeight(TitleHeight);
    SetBackground(this, QColor(0x00, 0x72, 0xBC));

    TitlePanel = new QLabel(this);
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    TitlePanel->setFont(ArialFont(13, true));
    TitlePanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A title holding markup characters, such as a name with angle brackets, is shown as written
    // instead of being read as rich text.
    TitlePanel->setTextFormat(Qt::PlainText);
    SetTextColour(TitlePanel, Qt::white);
    TitlePanel->setContentsMargins(16, 0, 0, 0);

    TitleImage = new TIconButton(this);
    TitleImage->setObjectName(QStringLiteral("TitleImage"));
    TitleImage->setIcon(AppIcon(TAppIcon::Back));
    TitleImage->setIconSize(QSize(IconSize, IconSize));
    // 4 px above and below the 24 px icon fill the bar's height of 32.
    TitleImage->setGeometry(16, 4, IconSize, IconSize);
    TitleImage->setCursor(Qt::PointingHandCursor);
    TitleImage->setFocusPolicy(Qt::NoFocus);
    // The label fills the whole bar, so the icon must lie above it to be seen and to get the
    // clicks.
    TitleImage->raise();
}

void TTitleBar::SetLang(const QString &lang)
{
    SetHint(TitleImage, getMenu(lang, 8));
}

void TTitleBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the label, so it has to follow the bar's size by hand.
    TitlePanel->setGeometry(0, 0, width(), height());
}

// Text, icon and margin change in one call, which keeps the title from running under a visible
// icon or leaving a gap for a hidden one. The margin set in the constructor holds only until the
// first call.
void TTitleBar::SetTitle(const QString &str, TBackIcon icon)
{
    const bool shown = icon == TBackIcon::Shown;
    TitlePanel->setText(str);
    TitleImage->setVisible(shown);
    TitlePanel->setContentsMargins(shown ? TitleMarginWithIcon : TitleMargin, 0, 0, 0);
}
