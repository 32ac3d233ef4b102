/*
 * Runs at most one hand-over at a time for a page without a sub-page, and asks the central area to
 * drop the page if it is still empty when the hand-over ends.
 */
#include "frame/qor_page.h"

#include "frame/central_area.h"
#include "frame/label_relay.h"

KVelkaQorPage::~KVelkaQorPage() = default;

bool KVelkaQorPage::isLabelRelaying() const
{
    return m_relay && m_relay->isRunning();
}

bool KVelkaQorPage::startLabelRelay(const QVariantMap& request)
{
    if (subPage() || isLabelRelaying())
        return false;
    // A finished relay is kept for labelRelay() until the next one replaces it; deleting null does
    // nothing.
    delete m_relay;
    m_relay = new KVelkaLabelRelay(this, request);
    connect(m_relay, &KVelkaLabelRelay::finished, this, &KVelkaQorPage::onRelayFinished);
    m_relay->start();
    return true;
}

KVelkaLabelRelay* KVelkaQorPage::labelRelay() const
{
    return m_relay;
}

bool KVelkaQorPage::staysWhileEmpty() const
{
    return isLabelRelaying();
}

void KVelkaQorPage::onRelayFinished(bool ok, const QString& message)
{
    emit labelRelayFinished(ok, message);
    // A page that received nothing does not stay behind as a blank one.
    if (!subPage() && centralArea())
        centralArea()->dropEmptyPageSoon(this);
}
