// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QIcon>

#include <functional>

class QPainter;

// The pictures of the clickable icons on the list, group and editor pages. They
// are drawn, not loaded, on a 16 x 16 grid and scale to any size: one set of
// shapes and colours (person for a profile, folder for a group, blue arrows,
// green badge to add, red badge to delete, blue for saving), so the pages read
// alike at a glance.
enum class TToolIcon {
    NewAccount,
    EditAccount,
    DeleteAccount,
    AddGroup,
    EditGroup,
    DeleteGroup,
    MoveUp,
    MoveDown,
    SaveAccount,
    AddRow,
    SaveTemplate,
    GeneratePassword,
    DeleteRow,
    RowMenu,
};

QIcon ToolIcon(TToolIcon kind);

// An icon that draw paints on a grid x grid square (antialiased), drawn afresh
// for every size asked; greyed when disabled.
QIcon DrawnIcon(std::function<void(QPainter &)> draw, qreal grid);

// A clickable picture: the icon fills the whole control, with no frame. A
// click never gives it the keyboard focus, so clicking it leaves the focus
// where it was (the editor relies on that); SetTabReachable lets Tab reach it,
// and then Space clicks it. Screen readers see a push button named by its
// hint (set with SetHint: tooltip and accessible name).
class TToolImage : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TToolImage(const QIcon &icon, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // Tab stops on the picture (a click still leaves the focus where it was).
    void SetTabReachable();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A TToolImage of size x size pixels at (x, y) in parent, named name, with a
// hand cursor.
TToolImage *NewToolImage(QWidget *parent, const char *name, TToolIcon kind, int x, int y, int size = 16);
