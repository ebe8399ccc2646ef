// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <utility>

// A page of the window that is built the first time anything reaches for it,
// so the start screen shows without the pages a session may never visit. It
// reads as a pointer to the page. create makes the page; setUp then completes
// it (place, texts, handlers) and may reach the page through this object, so
// every way to the page finds it ready.
template <class TPageType> class TLazyPage
{
public:
    void SetBuilder(std::function<TPageType *()> create, std::function<void()> setUp)
    {
        m_create = std::move(create);
        m_setUp = std::move(setUp);
    }

    TPageType *Get() const
    {
        if (!m_page) {
            m_page = m_create();
            m_setUp();
        }
        return m_page;
    }
    TPageType *operator->() const { return Get(); }
    operator TPageType *() const { return Get(); }

    // Whether the page exists; asking does not build it.
    bool Built() const { return m_page != nullptr; }

private:
    std::function<TPageType *()> m_create;
    std::function<void()> m_setUp;
    mutable TPageType *m_page = nullptr;
};
