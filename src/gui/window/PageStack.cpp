// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageStack.h"

TPageStack::TPageStack(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("Main"));
}

void TPageStack::Register(int index, TFactory factory)
{
    Q_ASSERT(index == int(m_pages.size()));
    m_pages.push_back(TSlot{std::move(factory), nullptr});
    addWidget(new QWidget);
}

QList<TPage *> TPageStack::BuiltPages() const
{
    QList<TPage *> pages;
    for (const TSlot &slot : m_pages) {
        if (slot.Page)
            pages.append(slot.Page);
    }
    return pages;
}

TPage *TPageStack::Build(int index)
{
    TSlot &slot = m_pages.at(size_t(index));
    if (slot.Page)
        return slot.Page;
    TPage *page = slot.Factory();
    slot.Page = page;
    // The page takes the place of its placeholder. A page put behind the
    // shown one stays hidden, and the shown one is neither changed nor
    // painted again.
    QWidget *placeholder = widget(index);
    const bool current = currentIndex() == index;
    insertWidget(index, page);
    if (current)
        setCurrentIndex(index);
    removeWidget(placeholder);
    delete placeholder;
    emit built(index, page);
    return page;
}

void TPageStack::Show(int index)
{
    setCurrentIndex(indexOf(Build(index)));
}

void TPageStack::BuildAll()
{
    for (int index = 0; index < int(m_pages.size()); ++index)
        Build(index);
}
