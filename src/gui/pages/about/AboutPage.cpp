// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutPage.h"

#include "gui/kit/AppIcons.h"

#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/Ui.h"
#include "gui/services/Platform.h"

#include <QIcon>
#include <QLabel>

namespace {
constexpr int PictureSize = 146;
constexpr int LicenceTop = 106 + PictureSize + 20;
constexpr int LicenceWidth = 640;
} // namespace

TAboutPage::TAboutPage(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("About"));

    ProductLabel = new QLabel(ProgramTitle(), this);
    ProductLabel->setObjectName(QStringLiteral("ProductLabel"));
    QFont productFont = NamedFont({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")}, 29);
    productFont.setStyleStrategy(QFont::PreferAntialias);
    ProductLabel->setFont(productFont);
    ProductLabel->move(34, 26);
    ProductLabel->adjustSize();

    // Before the language is known the label reads as at design.
    VersionLabel = new QLabel(QStringLiteral("Версия 1.0"), this);  // untranslated: the design-time text, until the language is set
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setGeometry(34, 72, 400, 18);

    AboutImage = new QLabel(this);
    AboutImage->setObjectName(QStringLiteral("AboutImage"));
    AboutImage->setGeometry(34, 106, PictureSize, PictureSize);
    AboutImage->setPixmap(AppIcon(TAppIcon::Program).pixmap(QSize(PictureSize, PictureSize)));
    AboutImage->setAccessibleName(ProgramTitle());

    LicenceLabel = new QLabel(this);
    LicenceLabel->setObjectName(QStringLiteral("LicenceLabel"));
    LicenceLabel->setWordWrap(true);
    LicenceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LicenceLabel->setGeometry(34, LicenceTop, LicenceWidth, 0);
}

void TAboutPage::SetLang(const QString &lang)
{
    VersionLabel->setText(getCap(lang, Cap::Version) + u' ' + QLatin1StringView(ProgramVersion));
    LicenceLabel->setText(getText(lang, TText::AboutLicence));
    LicenceLabel->resize(LicenceWidth, LicenceLabel->heightForWidth(LicenceWidth));
}
