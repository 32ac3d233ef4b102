#pragma once

#include "manager/frame_run.h"

#include "uikit/js_core.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

/// The running frame with the integrated panel switched on and closed documents kept; calls reach the panel's
/// script object through the script core, the way its page's calls do.
class IntegratedPanel : public StartedFrame
{
protected:
    static constexpr KJSContext kPage{7, 0};

    void SetUp() override;
    /// Quits the frame and starts it again on the same home.
    void restart();

    /// Calls a method of the script object with one object of named values, or with none.
    qint32 call(const char* method, const QVariantMap& arguments = {});
    qint32 callWithoutArguments(const char* method);
    /// The "result" text of the last answer, read as JSON.
    QJsonObject answer() const;
    /// What "getCurrentTabList" answers now.
    QJsonObject tabList();
    /// The values of `key` of the tags in `list`.
    static QStringList values(const QJsonArray& list, const char* key);

    /// Closes the tab of the document and waits until it has gone.
    void closeTab(KVelkaSubPage* subPage);
    /// The residual id of the one closed window listed.
    QString closedWindowId();

    KJSVariant result;
    KJSVariant error;
};
