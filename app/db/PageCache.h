#pragma once

#include <QHash>
#include <QList>
#include <utility>

// The pages read last, by page number, a few of them: when a new page comes and the cache is
// full, the page used longest ago goes.
template <typename Page> class PageCache {
public:
    explicit PageCache(int capacity) : m_capacity(capacity) {}

    // The page, counted as used now; nullptr when it is not held.
    const Page* find(int number)
    {
        const auto it = m_pages.constFind(number);
        if (it == m_pages.constEnd())
            return nullptr;
        m_order.removeOne(number);
        m_order.append(number);
        return &*it;
    }
    const Page& insert(int number, Page page)
    {
        m_order.removeOne(number);
        if (!m_pages.contains(number) && m_pages.size() >= m_capacity && !m_order.isEmpty())
            m_pages.remove(m_order.takeFirst());
        m_order.append(number);
        return *m_pages.insert(number, std::move(page));
    }
    void remove(int number)
    {
        m_pages.remove(number);
        m_order.removeOne(number);
    }
    void clear()
    {
        m_pages.clear();
        m_order.clear();
    }
    // Every page held, by number, in no particular order.
    const QHash<int, Page>& pages() const { return m_pages; }

private:
    int m_capacity;
    QHash<int, Page> m_pages;
    QList<int> m_order; // least recently used first
};
