#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

/// Answers the requests of a custom scheme for the pages of the web views that add it. GUI thread.
class KxWebViewSchemeHandler : public QObject
{
public:
    using QObject::QObject;

    /// The content of `url` and its MIME type; false when there is none.
    virtual bool resolve(const QUrl& url, QByteArray& mimeType, QByteArray& content) = 0;
};

/// A custom scheme of a web view: its name ("velkaimg" for "velkaimg:/…" addresses) and its handler.
struct KxWebViewScheme
{
    QString name;
    KxWebViewSchemeHandler* handler = nullptr;
};
