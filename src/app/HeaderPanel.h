// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

// The header bar: four flat buttons, each with the icon to its left that does
// the same. The last pair keeps its distance from the right edge.
class THeaderPanel : public QWidget
{
    Q_OBJECT

public:
    explicit THeaderPanel(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    QToolButton *Image23;
    QPushButton *AccListMainButton;
    QToolButton *Image24;
    QPushButton *NewAccMainButton;
    QToolButton *Image25;
    QPushButton *SettingMainButton;
    QToolButton *Image26;
    QPushButton *AboutMainButton;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// The title bar: the back icon and the title of the screen.
class TTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit TTitleBar(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    QToolButton *TitleImage;
    QLabel *TitlePanel;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
