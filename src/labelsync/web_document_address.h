#pragma once

#include <QString>

/// The address of a web document on the web-document server: the server's address followed by the document's id.
/// Empty when there is no server, or when the id would lead anywhere but that server (another host, port, scheme or
/// a user name), since the id comes from another device.
QString webDocumentAddress(const QString& server, const QString& fileId);
