#pragma once

#include "frame/page.h"

#include <QPointer>
#include <QVariantMap>

class KVelkaLabelRelay;

/// The page of a document tab. While it takes a document over from another device it holds no sub-page yet: it
/// shows how the hand-over goes, and the document once it has arrived.
class KVelkaQorPage : public KVelkaPage
{
    Q_OBJECT

public:
    using KVelkaPage::KVelkaPage;
    ~KVelkaQorPage() override;

    /// A hand-over to this page is under way.
    bool isLabelRelaying() const;
    /// Takes over the document that `request` names (the keys of `KVelkaCloudFilesMgr::downloadAndOpen`). False
    /// when this page holds a document or a hand-over already.
    bool startLabelRelay(const QVariantMap& request);
    /// The running or last hand-over; null when none ran.
    KVelkaLabelRelay* labelRelay() const;

signals:
    /// The hand-over ended: the document is open here, or `message` says why not.
    void labelRelayFinished(bool ok, const QString& message);

private:
    bool staysWhileEmpty() const override;
    void onRelayFinished(bool ok, const QString& message);

    QPointer<KVelkaLabelRelay> m_relay;
};
