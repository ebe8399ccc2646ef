// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/Settings.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Page 0 `Common` of the settings screen: the options, and on its right the
// number of backup copies a save keeps of the container file. The page shows
// the options and lets the user change them; it tells every change at once
// (optionsChanged), so the window keeps the options as a value and passes
// them on before Apply. Apply (SpeedButton9) emits applyRequested(), and the
// window stores the options, applies the window options and shows message 8.
// Nobody reads the options back from the controls.
class TCommonPage : public QWidget
{
    Q_OBJECT

public:
    explicit TCommonPage(QWidget *parent = nullptr);

    // Captions 34 to 43 on StaticText1 to StaticText10, caption 16 on
    // SpeedButton9, and the accessible names and hints that follow them.
    void SetLang(const QString &lang);

    // Puts the options into the controls (the language is not part of the
    // page) and brings the enabled states of Set3Edit1 and Set4Edit1 in line.
    void LoadFrom(const TSettings &settings);
    // The options as the controls hold them, as optionsChanged tells them;
    // Language is left at its default for the caller to fill.
    TSettings Current() const;

    // What became of the Secret Service option: empty while it is off, else
    // the state the window had from the bus (serving, another provider owns
    // the name, no bus).
    void SetSecretState(const QString &text);
    // Handlers of the page, public so that the window and tests reach them.
    void Set3Click();
    void Set4Click();
    void Set3Edit1Exit();
    void Image11Click();
    void Image31Click();
    void Image37Click();
    void Image38Click();
    void Set8UpClick();
    void Set8DownClick();
    void SpeedButton9Click();

signals:
    // Apply was pressed; Set3Edit1 has been normalised just before.
    void applyRequested();
    // An option changed on the page (not yet applied): the options as the
    // page holds them now. The window keeps them and passes them on, so a
    // change acts before Apply.
    void optionsChanged(const TSettings &options);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCheckBox *AddCheck(const char *name, int x, int y, bool checked);
    QLabel *AddLabel(const char *name, int x, int y);
    QLineEdit *AddEdit(const char *name, int x, int y, int width, const QString &text);
    QToolButton *AddSpinner(const char *name, int x, int y, bool up);

    void EmitOptions();

    // A number box of the page, typed into or stepped by its icons. Value is
    // what the options hold: the text the program put in last (loaded, set or
    // stepped), or the last typed text that is a whole number within Min to
    // Max. A text typed beyond the range is brought to the nearest bound when
    // the box is left or Return is pressed there; an emptied box gets Value
    // back.
    struct TNumberBox
    {
        QLineEdit *Box = nullptr;
        int Min = 0;
        int Max = 0;
        QString Value;
    };
    TNumberBox *NumberOf(const QObject *box);
    void NumberChanged(TNumberBox &number);
    void SetNumber(TNumberBox &number, const QString &text);
    void SettleNumber(TNumberBox &number);

    QString m_lang = QStringLiteral("en");
    bool m_loading = false; // LoadFrom fills the controls: one optionsChanged at the end

    QCheckBox *Set1 = nullptr;
    QCheckBox *Set2 = nullptr;
    QCheckBox *Set3 = nullptr;
    QLineEdit *Set3Edit1 = nullptr;
    QCheckBox *Set4 = nullptr;
    QLineEdit *Set4Edit1 = nullptr;
    QToolButton *Image11 = nullptr;
    QToolButton *Image31 = nullptr;
    // What the idle time does: close the program (0) or lock the container (1).
    QLabel *StaticText13 = nullptr;
    QComboBox *Set4Action = nullptr;
    QCheckBox *Set5 = nullptr;
    QCheckBox *Set6 = nullptr;
    QLineEdit *Set7Edit1 = nullptr;
    QToolButton *Image37 = nullptr;
    QToolButton *Image38 = nullptr;
    QCheckBox *Set7Check1 = nullptr;
    // The copies of the container file a save keeps: a label above, a note after.
    QLabel *StaticText11 = nullptr;
    QLineEdit *Set8Edit1 = nullptr;
    QToolButton *Set8Up = nullptr;
    QToolButton *Set8Down = nullptr;
    QLabel *StaticText12 = nullptr;
    QPushButton *SpeedButton9 = nullptr;
    QLabel *StaticText[10] = {};
    // The Secret Service: serve, ask before a read, and what the bus said.
    QCheckBox *SetSecret = nullptr;
    QLabel *SecretText = nullptr;
    QCheckBox *SetSecretAsk = nullptr;
    QLabel *SecretAskText = nullptr;
    QLabel *SecretState = nullptr;
    TNumberBox m_minutes;
    TNumberBox m_length;
    TNumberBox m_copies;
};
