// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommonPage.h"

#include "core/model/TextHelpers.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/Ui.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QValidator>
#include <QToolButton>

#include <algorithm>

namespace {

// The texts of StaticText1 to StaticText10, in that order.
constexpr Cap OptionTexts[] = {Cap::OpenAtStart,   Cap::StayOnTop,    Cap::UseDefaultCaptions, Cap::CloseAfter,
                               Cap::IdleMinutes,   Cap::TreeExpanded, Cap::ShowNotes,          Cap::PasswordOf,
                               Cap::PasswordChars, Cap::SpecialChars};

constexpr int PageWidth = 604;
constexpr int PageHeight = 407;
constexpr int MaxCaptionsText = 2048;
// Three digits hold numbers up to 999; a range with a larger maximum needs a larger limit here, or
// its upper numbers could not be typed.
constexpr int MaxNumberDigits = 3;

// A small filled triangle pointing up or down, drawn rather than loaded so the
// page needs no resources.
QIcon SpinnerIcon(bool up)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x55, 0x55, 0x55));
    // y grows downwards, so the triangle pointing up has its base at 11 and its tip at 5, and the
    // other one the reverse.
    const QPolygonF triangle =
        up ? QPolygonF({{3.0, 11.0}, {13.0, 11.0}, {8.0, 5.0}}) : QPolygonF({{3.0, 5.0}, {13.0, 5.0}, {8.0, 11.0}});
    painter.drawPolygon(triangle);
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(pixmap);
}

QString IncreaseText(const QString &lang)
{
    return getText(lang, TText::SpinIncrease);
}

QString DecreaseText(const QString &lang)
{
    return getText(lang, TText::SpinDecrease);
}

// Digits only; a whole number within min to max is acceptable, any other
// number (and an empty box) is on its way.
class TRangeValidator : public QValidator
{
public:
    TRangeValidator(int min, int max, QObject *parent) : QValidator(parent), m_min(min), m_max(max) {}

    // Invalid makes the box refuse the key, while Intermediate lets the text stand without
    // accepting it. With a range of 4 to 20, "7" is acceptable, "2", "99" and "07" are
    // intermediate, and "7a" is invalid.
    State validate(QString &input, int &) const override
    {
        // An empty box has to be allowed, or the last digit could not be deleted to type another
        // number.
        if (input.isEmpty())
            return Intermediate;
        for (const QChar c : input) {
            if (c < u'0' || c > u'9')
                return Invalid;
        }
        bool ok = false;
        const int value = input.toInt(&ok);
        // Only digits are left at this point, so a failure means that the number does not fit an
        // int.
        if (!ok)
            return Invalid;
        // A leading zero may stay while typing, but since it is not acceptable, SettleNumber later
        // rewrites "07" as "7".
        if (input.size() > 1 && input[0] == u'0')
            return Intermediate;
        return value >= m_min && value <= m_max ? Acceptable : Intermediate;
    }

private:
    int m_min;
    int m_max;
};

// The hint is the same on all icons that point the same way, so the description names the number
// that this one changes.
void SetHint(QWidget *widget, const QString &hint, const QString &description)
{
    widget->setToolTip(hint);
    widget->setAccessibleName(hint);
    widget->setAccessibleDescription(description);
}

} // namespace

// The order here matters. The controls get their starting values first, then the number boxes
// their ranges, and only then are the signals connected, so none of the setup reaches
// optionsChanged. The calls at the end bring the texts and the enabled states in line with those
// values.
TCommonPage::TCommonPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Common"));
    setMinimumSize(PageWidth, PageHeight);
    resize(PageWidth, PageHeight);

    // Created from top to bottom, which is also the order of the Tab key.
    Set1 = AddCheck("Set1", 24, 24, false);
    StaticText[0] = AddLabel("StaticText1", 47, 26);
    Set2 = AddCheck("Set2", 24, 55, false);
    StaticText[1] = AddLabel("StaticText2", 48, 57);
    Set3 = AddCheck("Set3", 24, 86, true);
    StaticText[2] = AddLabel("StaticText3", 48, 88);
    Set3Edit1 = AddEdit("Set3Edit1", 48, 111, 400, getText(QStringLiteral("ru"), TText::DefaultCaptions));
    SetInputLimit(Set3Edit1, MaxCaptionsText);

    Set4 = AddCheck("Set4", 24, 152, true);
    StaticText[3] = AddLabel("StaticText4", 47, 154);
    Set4Edit1 = AddEdit("Set4Edit1", 48, 177, 52, QStringLiteral("5"));
    Image11 = AddSpinner("Image11", 106, 181, true);
    Image31 = AddSpinner("Image31", 128, 181, false);
    StaticText[4] = AddLabel("StaticText5", 160, 184);
    // On the right of the minutes; the box follows its label (SetLang).
    StaticText13 = AddLabel("StaticText13", 316, 184);
    Set4Action = new QComboBox(this);
    Set4Action->setObjectName(QStringLiteral("Set4Action"));
    Set4Action->setGeometry(420, 179, 170, 24);
    // Two empty items make the indexes 0 and 1 exist; SetLang fills in their texts. Index 1 means
    // locking in LoadFrom and Current, so the order must not change.
    Set4Action->addItems({QString(), QString()});

    Set5 = AddCheck("Set5", 24, 219, true);
    StaticText[5] = AddLabel("StaticText6", 47, 221);
    Set6 = AddCheck("Set6", 24, 251, true);
    StaticText[6] = AddLabel("StaticText7", 47, 252);

    StaticText[7] = AddLabel("StaticText8", 48, 283);
    Set7Edit1 = AddEdit("Set7Edit1", 48, 306, 52, QStringLiteral("8"));
    Image37 = AddSpinner("Image37", 106, 310, true);
    Image38 = AddSpinner("Image38", 128, 310, false);
    StaticText[8] = AddLabel("StaticText9", 160, 309);
    Set7Check1 = AddCheck("Set7Check1", 216, 309, false);
    StaticText[9] = AddLabel("StaticText10", 239, 310);

    // On the right, beside the rows of the tree and the note.
    StaticText11 = AddLabel("StaticText11", 340, 221);
    Set8Edit1 = AddEdit("Set8Edit1", 364, 244, 52, QString::number(DefaultBackupCopies));
    Set8Up = AddSpinner("Set8Up", 422, 249, true);
    Set8Down = AddSpinner("Set8Down", 444, 249, false);
    StaticText12 = AddLabel("StaticText12", 476, 252);

    // Beside Apply, the last rows of the page.
    SetSecret = AddCheck("SetSecret", 136, 344, false);
    SecretText = AddLabel("SecretText", 159, 346);
    SetSecretAsk = AddCheck("SetSecretAsk", 136, 370, true);
    SecretAskText = AddLabel("SecretAskText", 159, 372);
    SecretState = AddLabel("SecretState", 340, 283);
    SecretState->setWordWrap(true);
    // The width left from x = 340 with a margin of 8: 604 - 340 - 8 = 256. Being fixed, it makes a
    // long text wrap and grow downwards.
    SecretState->setFixedWidth(PageWidth - 340 - 8);
    SecretText->setBuddy(SetSecret);
    SecretAskText->setBuddy(SetSecretAsk);

    SpeedButton9 = new QPushButton(this);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setGeometry(24, 352, 89, 30);
    SpeedButton9->setCursor(Qt::PointingHandCursor);
    // A click leaves the focus where it is; the keyboard still reaches the button.
    SpeedButton9->setFocusPolicy(Qt::TabFocus);

    // Ties each box to its range and to Value, the last text that counted. Value is what Current
    // reports while the box holds something half typed. The boxes have to exist by now, as their
    // pointers and texts are copied.
    m_minutes = {Set4Edit1, MinIdleMinutes, MaxIdleMinutes, Set4Edit1->text()};
    m_length = {Set7Edit1, MinPasswordLength, MaxPasswordLength, Set7Edit1->text()};
    m_copies = {Set8Edit1, MinBackupCopies, MaxBackupCopies, Set8Edit1->text()};
    for (TNumberBox *number : {&m_minutes, &m_length, &m_copies}) {
        SetInputLimit(number->Box, MaxNumberDigits);
        number->Box->setValidator(new TRangeValidator(number->Min, number->Max, number->Box));
    }

    StaticText[0]->setBuddy(Set1);
    StaticText[1]->setBuddy(Set2);
    StaticText[2]->setBuddy(Set3);
    StaticText[3]->setBuddy(Set4);
    StaticText[4]->setBuddy(Set4Edit1);
    StaticText[5]->setBuddy(Set5);
    StaticText[6]->setBuddy(Set6);
    StaticText[7]->setBuddy(Set7Edit1);
    StaticText[8]->setBuddy(Set7Edit1);
    StaticText[9]->setBuddy(Set7Check1);
    StaticText11->setBuddy(Set8Edit1);
    StaticText13->setBuddy(Set4Action);

    // Slots run in the order they were connected, so these two set the enabled states before
    // EmitOptions tells others of the change.
    connect(Set3, &QCheckBox::toggled, this, &TCommonPage::Set3Click);
    connect(Set4, &QCheckBox::toggled, this, &TCommonPage::Set4Click);
    for (QCheckBox *check : {Set1, Set2, Set3, Set4, Set5, Set6, Set7Check1, SetSecret, SetSecretAsk})
        connect(check, &QCheckBox::toggled, this, &TCommonPage::EmitOptions);
    connect(Set3Edit1, &QLineEdit::textChanged, this, &TCommonPage::EmitOptions);
    // number is a pointer to a member of the page and is captured by value, so it stays good after
    // the loop, for as long as the page lives.
    for (TNumberBox *number : {&m_minutes, &m_length, &m_copies})
        connect(number->Box, &QLineEdit::textChanged, this, [this, number] { NumberChanged(*number); });
    connect(Set4Action, &QComboBox::currentIndexChanged, this, &TCommonPage::EmitOptions);
    connect(Image11, &QToolButton::clicked, this, &TCommonPage::Image11Click);
    connect(Image31, &QToolButton::clicked, this, &TCommonPage::Image31Click);
    connect(Image37, &QToolButton::clicked, this, &TCommonPage::Image37Click);
    connect(Image38, &QToolButton::clicked, this, &TCommonPage::Image38Click);
    connect(Set8Up, &QToolButton::clicked, this, &TCommonPage::Set8UpClick);
    connect(Set8Down, &QToolButton::clicked, this, &TCommonPage::Set8DownClick);
    connect(SpeedButton9, &QPushButton::clicked, this, &TCommonPage::SpeedButton9Click);
    // Needed for eventFilter to see these edits lose the focus and, for the number boxes, to see
    // their keys.
    for (QLineEdit *edit : {Set3Edit1, Set4Edit1, Set7Edit1, Set8Edit1})
        edit->installEventFilter(this);

    SetLang(m_lang);
    Set3Click();
    Set4Click();
}

QCheckBox *TCommonPage::AddCheck(const char *name, int x, int y, bool checked)
{
    auto *check = new QCheckBox(this);
    check->setObjectName(QLatin1StringView(name));
    check->setGeometry(x, y, 17, 17);
    check->setCursor(Qt::PointingHandCursor);
    check->setChecked(checked);
    return check;
}

QLabel *TCommonPage::AddLabel(const char *name, int x, int y)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1StringView(name));
    label->move(x, y);
    return label;
}

QLineEdit *TCommonPage::AddEdit(const char *name, int x, int y, int width, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(QLatin1StringView(name));
    edit->setGeometry(x, y, width, 26);
    return edit;
}

QToolButton *TCommonPage::AddSpinner(const char *name, int x, int y, bool up)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(x, y, 16, 16);
    button->setIcon(SpinnerIcon(up));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click on an icon leaves the focus in the edit, so no FocusOut settles the number first.
    // The click handlers therefore call SettleNumber themselves.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// No layout manages this page: a label keeps its old size until adjustSize is called, and a longer
// text would be cut off without it.
void TCommonPage::SetLang(const QString &lang)
{
    m_lang = lang;
    // A text added without a label, or a label without a text, stops the build here instead of
    // running past an array or leaving a label empty.
    static_assert(std::size(OptionTexts) == std::extent_v<decltype(StaticText)>);
    for (std::size_t i = 0; i < std::size(OptionTexts); ++i) {
        StaticText[i]->setText(getCap(lang, OptionTexts[i]));
        StaticText[i]->adjustSize();
    }
    SpeedButton9->setText(getCap(lang, Cap::Apply));

    // Every input carries the text of its label, for screen readers.
    Set1->setAccessibleName(getCap(lang, Cap::OpenAtStart));
    Set2->setAccessibleName(getCap(lang, Cap::StayOnTop));
    Set3->setAccessibleName(getCap(lang, Cap::UseDefaultCaptions));
    Set3Edit1->setAccessibleName(getCap(lang, Cap::UseDefaultCaptions));
    Set4->setAccessibleName(getCap(lang, Cap::CloseAfter));
    // The box stands between two labels, so its name for screen readers is put together from both;
    // the length and the copies are named the same way.
    const QString minutesName = getCap(lang, Cap::CloseAfter) + u' ' + getCap(lang, Cap::IdleMinutes);
    Set4Edit1->setAccessibleName(minutesName);
    Set5->setAccessibleName(getCap(lang, Cap::TreeExpanded));
    Set6->setAccessibleName(getCap(lang, Cap::ShowNotes));
    const QString lengthName = getCap(lang, Cap::PasswordOf) + u' ' + getCap(lang, Cap::PasswordChars);
    Set7Edit1->setAccessibleName(lengthName);
    Set7Check1->setAccessibleName(getCap(lang, Cap::SpecialChars));

    SetHint(Image11, IncreaseText(lang), minutesName);
    SetHint(Image31, DecreaseText(lang), minutesName);
    SetHint(Image37, IncreaseText(lang), lengthName);
    SetHint(Image38, DecreaseText(lang), lengthName);

    StaticText11->setText(getText(lang, TText::BackupCopies));
    StaticText11->adjustSize();
    StaticText12->setText(getText(lang, TText::BackupCopiesNote));
    StaticText12->adjustSize();
    const QString copiesName = getText(lang, TText::BackupCopies) + u' ' + getText(lang, TText::BackupCopiesNote);
    Set8Edit1->setAccessibleName(copiesName);
    SetHint(Set8Up, IncreaseText(lang), copiesName);
    SetHint(Set8Down, DecreaseText(lang), copiesName);

    StaticText13->setText(getText(lang, TText::IdleAction));
    StaticText13->adjustSize();
    // Changing the text of an item keeps the current index, so a new language does not report
    // changed options.
    Set4Action->setItemText(0, getText(lang, TText::IdleActionClose));
    Set4Action->setItemText(1, getText(lang, TText::IdleActionLock));
    Set4Action->setAccessibleName(getText(lang, TText::IdleAction));
    // Has to follow adjustSize, as it needs the new width. The box starts 8 pixels after the
    // label: a label at 316 that is 90 wide puts it at 414.
    Set4Action->move(StaticText13->x() + StaticText13->width() + 8, Set4Action->y());

    SecretText->setText(getText(lang, TText::SecretServe));
    SecretText->adjustSize();
    SetSecret->setAccessibleName(getText(lang, TText::SecretServe));
    SecretAskText->setText(getText(lang, TText::SecretAsk));
    SecretAskText->adjustSize();
    SetSecretAsk->setAccessibleName(getText(lang, TText::SecretAsk));
}

void TCommonPage::SetSecretState(const QString &text)
{
    SecretState->setText(text);
    // The width is fixed in the constructor, so only the height follows the text.
    SecretState->adjustSize();
}

// Each control sends its own signal as it is set. m_loading holds EmitOptions back meanwhile, so
// nobody receives a mix of old and new settings; a single optionsChanged with the full set goes
// out at the end.
void TCommonPage::LoadFrom(const TSettings &settings)
{
    m_loading = true;
    Set1->setChecked(settings.Set1);
    Set2->setChecked(settings.Set2);
    Set3->setChecked(settings.Set3);
    SetBoxText(Set3Edit1, settings.Set3Edit1);
    Set4->setChecked(settings.Set4);
    // Set directly and not left to NumberChanged, since a box whose text stays the same sends no
    // textChanged. The same goes for the length and the copies.
    m_minutes.Value = settings.Set4Edit1;
    SetBoxText(Set4Edit1, settings.Set4Edit1);
    Set4Action->setCurrentIndex(settings.Set4Lock ? 1 : 0);
    Set5->setChecked(settings.Set5);
    Set6->setChecked(settings.Set6);
    m_length.Value = settings.Set7Edit1;
    SetBoxText(Set7Edit1, settings.Set7Edit1);
    Set7Check1->setChecked(settings.Set7Check1);
    m_copies.Value = settings.Set8Edit1;
    SetBoxText(Set8Edit1, settings.Set8Edit1);
    SetSecret->setChecked(settings.SecretServe);
    SetSecretAsk->setChecked(settings.SecretAsk);
    // A check box whose state did not change sends no signal; run both anyway.
    Set3Click();
    Set4Click();
    // Has to come before EmitOptions, which sends nothing while the flag is set.
    m_loading = false;
    EmitOptions();
}

void TCommonPage::EmitOptions()
{
    if (!m_loading)
        emit optionsChanged(Current());
}

// The three numbers come from Value and not from their boxes: with 8 in force and the box just
// emptied, 8 is still reported. The captions, on the other hand, are taken as typed, normalised or
// not.
TSettings TCommonPage::Current() const
{
    TSettings s;
    s.Set1 = Set1->isChecked();
    s.Set2 = Set2->isChecked();
    s.Set3 = Set3->isChecked();
    s.Set3Edit1 = Set3Edit1->text();
    s.Set4 = Set4->isChecked();
    s.Set4Edit1 = m_minutes.Value;
    s.Set4Lock = Set4Action->currentIndex() == 1;
    s.Set5 = Set5->isChecked();
    s.Set6 = Set6->isChecked();
    s.Set7Edit1 = m_length.Value;
    s.Set7Check1 = Set7Check1->isChecked();
    s.Set8Edit1 = m_copies.Value;
    s.SecretServe = SetSecret->isChecked();
    s.SecretAsk = SetSecretAsk->isChecked();
    return s;
}

// Also called directly by the constructor and LoadFrom, so it reads the check box instead of
// relying on an argument of the signal.
void TCommonPage::Set3Click()
{
    Set3Edit1->setEnabled(Set3->isChecked());
}

void TCommonPage::Set4Click()
{
    Set4Edit1->setEnabled(Set4->isChecked());
    Set4Action->setEnabled(Set4->isChecked());
}

// An empty box stays empty. Otherwise the text is written back only when normalising changed it,
// so leaving the box does not disturb a text already in order.
void TCommonPage::Set3Edit1Exit()
{
    const QString text = Set3Edit1->text();
    if (text.isEmpty())
        return;
    const QString normalised = PrepareGroupTemplate(text);
    if (normalised != text)
        SetBoxText(Set3Edit1, normalised);
}

// Null for anything that is not a number box, Set3Edit1 included; eventFilter uses this to tell
// the edits apart.
TCommonPage::TNumberBox *TCommonPage::NumberOf(const QObject *box)
{
    for (TNumberBox *number : {&m_minutes, &m_length, &m_copies}) {
        if (number->Box == box)
            return number;
    }
    return nullptr;
}

// With a range of 4 to 20 and 8 in force, clearing the box and typing 16 passes through an empty
// box and "1", which both keep 8, and ends at 16. The options go out at each step, even when Value
// has not moved.
void TCommonPage::NumberChanged(TNumberBox &number)
{
    // A text the program puts in (setText clears the modified mark) holds
    // as it is; a typed one only once it is a number within range.
    if (!number.Box->isModified() || number.Box->hasAcceptableInput())
        number.Value = number.Box->text();
    EmitOptions();
}

// Value goes first: setText sends textChanged before it returns, and the options go out from
// there. If the box already shows this text there is no signal at all, and Value would otherwise
// keep the old number.
void TCommonPage::SetNumber(TNumberBox &number, const QString &text)
{
    number.Value = text;
    number.Box->setText(text);
}

// Ends typing: afterwards the box and Value agree. Called when the focus leaves, on Enter, before
// a step of the icons and before applying.
void TCommonPage::SettleNumber(TNumberBox &number)
{
    const QString text = number.Box->text();
    // What the program put there stays as it is (a hand-edited file may
    // hold a number out of range), and so does a whole number in range.
    if (text == number.Value || number.Box->hasAcceptableInput())
        return;
    bool ok = false;
    const int typed = text.toInt(&ok);
    // With a range of 4 to 20, "99" becomes 20, "2" becomes 4 and "07" becomes 7. An empty box is
    // no number, so it gets the last Value back.
    SetNumber(number, ok ? QString::number(std::clamp(typed, number.Min, number.Max)) : number.Value);
}

// Settling comes first and the box is read after it, so the step starts from a finished number:
// with a maximum of 20, a typed "99" is 20 before SpinUp sees it. A number loaded from the
// settings is not settled, so SpinUp may be given one outside the range. The other five handlers
// work alike.
void TCommonPage::Image11Click()
{
    SettleNumber(m_minutes);
    SetNumber(m_minutes, SpinUp(Set4Edit1->text(), MinIdleMinutes, MaxIdleMinutes));
}

void TCommonPage::Image31Click()
{
    SettleNumber(m_minutes);
    SetNumber(m_minutes, SpinDown(Set4Edit1->text(), MinIdleMinutes, MaxIdleMinutes));
}

void TCommonPage::Image37Click()
{
    SettleNumber(m_length);
    SetNumber(m_length, SpinUp(Set7Edit1->text(), MinPasswordLength, MaxPasswordLength));
}

void TCommonPage::Image38Click()
{
    SettleNumber(m_length);
    SetNumber(m_length, SpinDown(Set7Edit1->text(), MinPasswordLength, MaxPasswordLength));
}

void TCommonPage::Set8UpClick()
{
    SettleNumber(m_copies);
    SetNumber(m_copies, SpinUp(Set8Edit1->text(), MinBackupCopies, MaxBackupCopies));
}

void TCommonPage::Set8DownClick()
{
    SettleNumber(m_copies);
    SetNumber(m_copies, SpinDown(Set8Edit1->text(), MinBackupCopies, MaxBackupCopies));
}

void TCommonPage::SpeedButton9Click()
{
    // The button leaves the focus in the edit, so its exit handler has not run
    // for text just typed; normalise here so that the stored copy is clean.
    Set3Edit1Exit();
    // All three are settled, whichever has the focus. The signal comes last and carries no values,
    // so a receiver that calls Current gets the settled numbers.
    for (TNumberBox *number : {&m_minutes, &m_length, &m_copies})
        SettleNumber(*number);
    emit applyRequested();
}

bool TCommonPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // The focus moving to another control, not a context menu opening or
        // another window taking over.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Runs whichever of the four edits lost the focus, as it works on Set3Edit1 and not on
            // watched.
            Set3Edit1Exit();
            if (TNumberBox *number = NumberOf(watched))
                SettleNumber(*number);
        }
    } else if (event->type() == QEvent::KeyPress && NumberOf(watched)) {
        // The number edits step with the arrow keys, as their icons do.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is not swallowed and goes on to the edit. QLineEdit sends returnPressed only for
        // acceptable input, so the number is settled before the edit sees the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            SettleNumber(*NumberOf(watched));
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // NumberOf has already ruled out other edits, so the last branch can only be
            // Set8Edit1. A fourth number box would need a branch of its own here, or its arrows
            // would step the copies.
            if (watched == Set4Edit1)
                key == Qt::Key_Up ? Image11Click() : Image31Click();
            else if (watched == Set7Edit1)
                key == Qt::Key_Up ? Image37Click() : Image38Click();
            else
                key == Qt::Key_Up ? Set8UpClick() : Set8DownClick();
            // Swallows the arrow key, so that the edit does not handle it too. Everything else
            // falls through to the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
