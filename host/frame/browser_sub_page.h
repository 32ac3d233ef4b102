#pragma once

#include "frame/sub_page.h"

#include <QUrl>

/// A browser tab: a web page from outside the suite, in a web view without the bridge to the suite. It holds no
/// document, so work areas keep no record of it.
class KVelkaBrowserSubPage : public KVelkaSubPage
{
    Q_OBJECT
public:
    KVelkaBrowserSubPage(KVelkaPage* page, const QUrl& url);

    QUrl url() const { return m_url; }
    /// Only pages of the web open in a browser tab.
    static bool isBrowsable(const QUrl& url);

protected:
    QWidget* createWidget() override;

private:
    QUrl m_url;
};
