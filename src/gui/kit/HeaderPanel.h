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

// Whether the title bar shows its back icon (only the editor's view and edit
// modes do).
enum class TBackIcon { Hidden, Shown };

// The title bar: the back icon and the title of the screen.
class TTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit TTitleBar(QWidget *parent = nullptr);

    void SetLang(const QString &lang);
    // The title, and the back icon shown (title 50 pixels from the left) or
    // hidden (16 pixels).
    void SetTitle(const QString &str, TBackIcon icon);

    QToolButton *TitleImage;
    QLabel *TitlePanel;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
