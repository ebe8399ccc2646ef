// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

#include <QColor>
#include <QPushButton>

// A panel used as a large button: a flat grey field with a centred caption
// that darkens while the pointer moves over it.
class TPanelButton : public QPushButton
{
    Q_OBJECT

public:
    static inline const QColor NormalColour{0xDE, 0xDE, 0xDE};
    static inline const QColor HoverColour{0xCD, 0xCD, 0xCD};

    explicit TPanelButton(QWidget *parent = nullptr);

    // The colour the panel shows now (also its palette's Button colour).
    QColor Colour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetColour(const QColor &colour);
};

// Page Select: the two choices of the start screen. The window leads them to
// the open and the new-file pages.
class TSelectPage : public TPage
{
    Q_OBJECT

public:
    explicit TSelectPage(QWidget *parent = nullptr);

    void SetLang(const QString &lang) override;

    TPanelButton *OpenFileButton;   // the open page
    TPanelButton *CreateFileButton; // a new container

signals:
    // OpenFileButtonClick: the open page, the focus in the password.
    void openFileRequested();
    // CreateFileButtonClick: a new container, after the question.
    void createFileRequested();
};
