#include "frame/sub_page.h"

KVelkaSubPages::KVelkaSubPages(QObject* parent)
    : QObject(parent)
{
}

QList<QPointer<KVelkaSubPage>> KVelkaSubPages::subPageList(int order) const
{
    if (order == TabOrder && m_tabOrder)
        return m_tabOrder();
    QList<QPointer<KVelkaSubPage>> live;
    live.reserve(m_subPages.size());
    for (const auto& subPage : m_subPages)
        if (subPage)
            live.append(subPage);
    return live;
}

int KVelkaSubPages::count() const
{
    return int(std::count_if(m_subPages.cbegin(), m_subPages.cend(), [](const auto& subPage) { return subPage; }));
}

bool KVelkaSubPages::contains(const KVelkaSubPage* subPage) const
{
    // The set answers most questions at once; an address it holds may since belong to a new sub-page, which only the
    // guarded list tells apart.
    return subPage && m_members.contains(subPage)
           && std::any_of(m_subPages.cbegin(), m_subPages.cend(),
                          [subPage](const auto& held) { return held == subPage; });
}

KVelkaSubPage* KVelkaSubPages::currentSubPage() const
{
    return m_current;
}

void KVelkaSubPages::add(KVelkaSubPage* subPage)
{
    if (!subPage || contains(subPage))
        return;
    m_members.insert(subPage);
    m_subPages.append(subPage);
    emit subPageAdded(subPage);
}

void KVelkaSubPages::remove(KVelkaSubPage* subPage)
{
    if (!contains(subPage))
        return;
    m_members.remove(subPage);
    m_subPages.removeAll(subPage);
    if (m_current == subPage)
        m_current = nullptr;
    emit subPageRemoved(subPage);
}

void KVelkaSubPages::setCurrent(KVelkaSubPage* subPage)
{
    m_current = subPage;
}

void KVelkaSubPages::announceActivated(KVelkaSubPage* subPage)
{
    emit subPageActivated(subPage);
}

void KVelkaSubPages::setTabOrder(std::function<QList<QPointer<KVelkaSubPage>>()> order)
{
    m_tabOrder = std::move(order);
}
