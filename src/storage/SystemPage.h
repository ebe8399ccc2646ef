#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// Page System: the text export of the container and the button that saves it.
class TSystemPage : public QWidget
{
    Q_OBJECT

public:
    explicit TSystemPage(QWidget *parent = nullptr);

    void SetLang(const QString &lang);

    QWidget *Panel24;
    QPushButton *SpeedButton16;
    QPlainTextEdit *Memo1;
};
