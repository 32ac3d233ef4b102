#pragma once

#include "uikit/web_view_scheme.h"

/// Lets pages show the images of the application's resources (`QResource`), such as a plug-in's registered icons:
/// "velkaimg:/icons/close.svg" is the resource ":/icons/close.svg". Nothing but images is served.
class KSkinImageSchemeHandler : public KxWebViewSchemeHandler
{
    Q_OBJECT

public:
    using KxWebViewSchemeHandler::KxWebViewSchemeHandler;

    static QString schemeName();

    bool resolve(const QUrl& url, QByteArray& mimeType, QByteArray& content) override;
};
