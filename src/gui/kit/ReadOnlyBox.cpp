// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadOnlyBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPalette>

namespace {

// What a screen reader is told of a TReadOnlyBox: a text field that is read
// only, with its text and its selection.
class TReadOnlyBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // The role stays that of a text field, so the box is announced as one; state() is what says it
    // takes no typing.
    explicit TReadOnlyBoxAccessible(QLineEdit *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // The content goes out as the value; the name, description and other kinds come from the
        // widget as usual.
        return t == QAccessible::Value ? Box()->text() : QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast moves the pointer to the text interface part of this object. With two base
        // classes, a bare this turned into void* would point at the wrong one.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // A line edit has at most one selection, so only index 0 can have offsets; otherwise both are
    // 0. The end is exclusive: three characters selected from position 2 give 2 and 5.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Box()->hasSelectedText()) {
            *startOffset = Box()->selectionStart();
            *endOffset = Box()->selectionEnd();
        }
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    // With a single selection to hold, adding one replaces the one there is.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit wants a start and a length, not an end: offsets 2 and 5 become start 2, length
        // 3.
        if (selectionIndex == 0)
            Box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return Box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Box()->text().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    QLineEdit *Box() const { return static_cast<QLineEdit *>(widget()); }
};

// Qt asks with the class name from the object's meta-object, so the literal must follow if the
// class is renamed. The name check is also what makes the cast valid. Returning null lets Qt go on
// to other factories and to the base class names.
QAccessibleInterface *ReadOnlyBoxAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("TReadOnlyBox") && object && object->isWidgetType())
        return new TReadOnlyBoxAccessible(static_cast<QLineEdit *>(object));
    return nullptr;
}

} // namespace

TReadOnlyBox::TReadOnlyBox(QWidget *parent) : QLineEdit(parent)
{
    // The local static runs the lambda once, when the first box is built; later boxes find the
    // factory installed.
    static const bool told = [] {
        QAccessible::installFactory(ReadOnlyBoxAccessible);
        return true;
    }();
    Q_UNUSED(told);
    setReadOnly(true);
    QPalette p = palette();
    // Base is the role a line edit fills its field with; the other colours of the palette stay as
    // they were.
    p.setColor(QPalette::Base, ReadOnlyGrey);
    setPalette(p);
}
