#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Page Password of the settings: a new master password, typed twice.
class TPasswordPage : public QWidget
{
    Q_OBJECT

public:
    explicit TPasswordPage(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    QLabel *Label9;
    QLineEdit *Password21;
    QLabel *Label10;
    QLineEdit *Password22;
    QPushButton *SpeedButton19;
};
