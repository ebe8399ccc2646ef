// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinPage.h"

#include "core/model/Vault.h"
#include "core/ops/GroupLookup.h"
#include "core/session/Session.h"
#include "core/texts/Lang.h"
#include "core/texts/OwnTexts.h"
#include "gui/kit/PanelWidget.h"
#include "gui/kit/Ui.h"
#include "gui/services/Platform.h"
#include "gui/services/SaveFlow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum TBinColumn { NameColumn, GroupColumn, DeletedColumn, ColumnCount };

template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1StringView(name));
    return widget;
}

QLabel *NewLabel(QWidget *parent, const char *name)
{
    auto *label = Named(new QLabel(parent), name);
    label->setFont(DefaultFont());
    label->setWordWrap(true);
    SetTextColour(label, Qt::black);
    return label;
}

QPushButton *NewButton(QWidget *parent, const char *name)
{
    auto *button = Named(new QPushButton(parent), name);
    button->setFont(DefaultFont());
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(30);
    return button;
}

// The text of the group column.
QString GroupText(const QString &lang, const TBinRow &row)
{
    switch (row.Group) {
    case TBinGroup::None:
        return getCap(lang, Cap::AccountWithoutGroup);
    case TBinGroup::Live:
        return row.GroupName;
    case TBinGroup::Gone:
        break;
    }
    return row.GroupName.isEmpty() ? getText(lang, TText::BinGroupGoneUnnamed)
                                   : getText(lang, TText::BinGroupGone).arg(row.GroupName);
}

} // namespace

TBinPage::TBinPage(const TPageContext &context, QWidget *parent) : TPage(parent), m_context(context)
{
    BuildControls();
    ConnectHandlers();
    // Nothing of a container that went (replaced or locked away) stays in the list.
    connect(&m_context.Session, &TSession::replaced, this, [this] {
        m_rows.clear();
        BinGrid->clear();
        BinStatus->clear();
    });
}

void TBinPage::BuildControls()
{
    setObjectName(QStringLiteral("Bin"));
    SetBackground(this, Qt::white);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);

    BinNotice = NewLabel(this, "BinNotice");
    BinNotice->hide();
    column->addWidget(BinNotice);
    BinEmptyLabel = NewLabel(this, "BinEmptyLabel");
    column->addWidget(BinEmptyLabel);

    BinGrid = Named(new QTreeWidget(this), "BinGrid");
    BinGrid->setFont(DefaultFont());
    BinGrid->setColumnCount(ColumnCount);
    BinGrid->setRootIsDecorated(false);
    BinGrid->setItemsExpandable(false);
    BinGrid->setUniformRowHeights(true);
    BinGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    BinGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    BinGrid->header()->setStretchLastSection(false);
    BinGrid->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    BinGrid->header()->setSectionResizeMode(GroupColumn, QHeaderView::Stretch);
    BinGrid->header()->setSectionResizeMode(DeletedColumn, QHeaderView::ResizeToContents);
    BinGrid->installEventFilter(this);
    column->addWidget(BinGrid, 1);

    BinButtons = Named(new TFlatPanel(this, Qt::white), "BinButtons");
    auto *buttons = new QHBoxLayout(BinButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    RestoreBinButton = NewButton(BinButtons, "RestoreBinButton");
    PurgeBinButton = NewButton(BinButtons, "PurgeBinButton");
    EmptyBinButton = NewButton(BinButtons, "EmptyBinButton");
    buttons->addWidget(RestoreBinButton);
    buttons->addWidget(PurgeBinButton);
    buttons->addStretch(1);
    buttons->addWidget(EmptyBinButton);
    column->addWidget(BinButtons);

    BinStatus = NewLabel(this, "BinStatus");
    column->addWidget(BinStatus);
    column->addStretch(0);
}

void TBinPage::ConnectHandlers()
{
    const TPageContext &c = m_context;
    c.On(this, RestoreBinButton, &QPushButton::clicked, [this] { RestoreBinButtonClick(); });
    c.On(this, PurgeBinButton, &QPushButton::clicked, [this] { PurgeBinButtonClick(); });
    c.On(this, EmptyBinButton, &QPushButton::clicked, [this] { EmptyBinButtonClick(); });
}

void TBinPage::SetLang(const QString &lang)
{
    m_lang = lang;
    BinGrid->setHeaderLabels({getText(lang, TText::BinColumnName), getText(lang, TText::BinColumnGroup),
                              getText(lang, TText::BinColumnDeleted)});
    BinGrid->setAccessibleName(getText(lang, TText::BinAccess));
    BinEmptyLabel->setText(getText(lang, TText::BinIsEmpty));
    BinNotice->setText(getText(lang, TText::MemoryOnlyNotice));
    RestoreBinButton->setText(getText(lang, TText::BinRestore));
    PurgeBinButton->setText(getText(lang, TText::BinPurge));
    EmptyBinButton->setText(getText(lang, TText::BinEmpty));
    // The group texts and the times are the language's; the row picked
    // stays picked (its UUID copied: the fill replaces the rows).
    const TBinRow *row = PickedRow();
    FillGrid(row ? TUuid(row->Uuid) : TUuid());
    if (m_context.Host.IsShown(this))
        m_context.Host.SetTitleText(getText(lang, TText::BinEntry));
}

void TBinPage::ShowBin()
{
    const TSession &session = m_context.Session;
    BinStatus->clear();
    BinNotice->setVisible(session.HasFile() && !session.CurrentFormat().IsStrong());
    FillGrid();
    m_context.Host.SetTitle(getText(m_context.Lang, TText::BinEntry), TBackIcon::Shown);
    m_context.Host.ShowPage(this);
    if (BinGrid->isVisible())
        BinGrid->setFocus(Qt::OtherFocusReason);
}

void TBinPage::FillGrid(const TUuid &pick)
{
    const QString &lang = m_lang;
    const int before = std::max(BinGrid->currentIndex().row(), 0);
    m_rows = BinRows(m_context.Session.Vault());
    {
        const QSignalBlocker blocker(BinGrid);
        BinGrid->clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(m_rows.size());
        for (const TBinRow &row : std::as_const(m_rows)) {
            auto *item =
                new QTreeWidgetItem(QStringList{row.Caption, GroupText(lang, row), StampText(row.Deleted, lang)});
            items.append(item);
        }
        BinGrid->addTopLevelItems(items);
    }
    int current = std::min(before, int(m_rows.size()) - 1);
    if (!pick.IsNull()) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].Uuid == pick)
                current = i;
        }
    }
    if (current >= 0)
        BinGrid->setCurrentItem(BinGrid->topLevelItem(current));
    const bool any = !m_rows.isEmpty();
    BinGrid->setVisible(any);
    BinEmptyLabel->setVisible(!any);
    RestoreBinButton->setEnabled(any);
    PurgeBinButton->setEnabled(any);
    EmptyBinButton->setEnabled(any);
}

const TBinRow *TBinPage::PickedRow() const
{
    const int row = BinGrid->currentIndex().row();
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void TBinPage::ShowStatus(const QString &text)
{
    BinStatus->setText(text);
}

void TBinPage::RestoreBinButtonClick()
{
    const TBinRow *row = PickedRow();
    if (!row)
        return;
    TSession &session = m_context.Session;
    const QString &lang = m_context.Lang;
    const TBinRow picked = *row;
    const qsizetype index = session.Vault().Restore(picked.Uuid);
    if (index < 0) {
        m_context.Platform.Notice(getText(lang, TText::BinGone));
        FillGrid();
        return;
    }
    const TAccount &account = session.Cont().Account[index];
    // The list, when the user goes back to it, shows the profile in its group.
    session.SetCurAccountId(account.Id);
    session.SetCurGroupId(account.GroupId);
    const int32_t shownGroup = account.GroupId > 0 ? account.GroupId : RootGroupId;
    const QString groupName = GetGroupFullName(session.Cont(), shownGroup);
    const bool home = picked.Group != TBinGroup::Gone;
    ShowStatus(
        getText(lang, home ? TText::BinRestoredInto : TText::BinRestoredElsewhere).arg(account.Caption, groupName));
    FillGrid();
    SavePassFile(m_context);
}

void TBinPage::PurgeBinButtonClick()
{
    const TBinRow *row = PickedRow();
    if (!row)
        return;
    const QString &lang = m_context.Lang;
    const TBinRow picked = *row;
    if (m_context.Platform.Question(getText(lang, TText::BinPurgeAsk).arg(picked.Caption)) != TPlatform::TAnswer::Yes)
        return;
    // The idle time may have locked the container while the question waited.
    TSession &session = m_context.Session;
    if (!m_context.Host.IsShown(this) || !session.Vault().Purge(picked.Uuid)) {
        FillGrid();
        return;
    }
    ShowStatus(getText(lang, TText::BinPurged).arg(picked.Caption));
    FillGrid();
    SavePassFile(m_context);
}

void TBinPage::EmptyBinButtonClick()
{
    if (m_rows.isEmpty())
        return;
    const QString &lang = m_context.Lang;
    if (m_context.Platform.Question(getText(lang, TText::BinEmptyAsk).arg(m_rows.size())) != TPlatform::TAnswer::Yes)
        return;
    TSession &session = m_context.Session;
    if (!m_context.Host.IsShown(this) || session.Vault().Meta().Bin.isEmpty()) {
        FillGrid();
        return;
    }
    session.Vault().PurgeAll();
    ShowStatus(getText(lang, TText::BinEmptied));
    FillGrid();
    SavePassFile(m_context);
}

bool TBinPage::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in the list is the purge of the row picked, with its question.
    if (watched == BinGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        m_context.Guarded([this] { PurgeBinButtonClick(); });
        return true;
    }
    return TPage::eventFilter(watched, event);
}
