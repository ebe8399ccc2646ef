// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/services/Page.h"

#include <QStackedWidget>

#include <functional>
#include <vector>

// The page control Main: one page shown at a time, no tabs. Each page is
// registered at its index with a factory and built the first time something
// asks for it (Page<T>); until then an empty placeholder holds its place.
// Nothing else builds a page, and building a page behind the one shown
// leaves the shown one as it is.
class TPageStack : public QStackedWidget
{
    Q_OBJECT

public:
    using TFactory = std::function<TPage *()>;

    explicit TPageStack(QWidget *parent = nullptr);

    // Registers the page of index; indices are registered in order from 0.
    void Register(int index, TFactory factory);

    // The page of index, built now if it was not built before; null when the
    // page of index is no T (a wrong pair is a null, never a wrong type).
    template <class T> T *Page(int index) { return dynamic_cast<T *>(Build(index)); }
    // The page of index when it has been built and is a T; null otherwise
    // (and not built).
    template <class T> T *Built(int index) const { return dynamic_cast<T *>(m_pages.at(size_t(index)).Page); }
    // Every page built so far, in the order of their indices.
    QList<TPage *> BuiltPages() const;

    // Builds the page of index and shows it.
    void Show(int index);
    // Builds every page not built yet.
    void BuildAll();

signals:
    // The page of index has just been built and put in its place.
    void built(int index, TPage *page);

private:
    TPage *Build(int index);

    struct TSlot
    {
        TFactory Factory;
        TPage *Page = nullptr;
    };
    std::vector<TSlot> m_pages;
};
