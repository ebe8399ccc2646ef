// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

class QLabel;

// Page About: product name, version, the program's picture and the licence.
class TAboutPage : public TPage
{
    Q_OBJECT

public:
    explicit TAboutPage(QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    QLabel *ProductLabel;
    QLabel *VersionLabel;
    QLabel *AboutImage;
    QLabel *LicenceLabel;
};

// The version the About page shows after the word of caption 52.
inline constexpr const char *ProgramVersion = "1.0";
