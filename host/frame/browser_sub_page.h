#pragma once

#include "frame/sub_page.h"

#include <QMap>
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

signals:
    /// The page shows a web document of the suite: its "fileId", "fileName" and one-letter "fileType". The pages
    /// of the open web that this frame shows never are one.
    void webFileReady(const QMap<QString, QString>& info);

protected:
    QWidget* createWidget() override;

private:
    QUrl m_url;
};
