#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class KVelkaBrowserCreator;
class KVelkaBrowserWidgetBase;
class KVelkaWorkAreaBrowserJsApi;
class KxWebViewContainer;

/// The web view's properties through which the popup and the page's script object share what the page needs.
namespace WorkAreaPageProperty {
/// The corner button's rectangle in global coordinates: the popup hangs below it.
inline constexpr char kAnchor[] = "anchor";
/// Whether the user changed something on the page during the current opening of the popup.
inline constexpr char kOperationDuring[] = "isOperationDuring";
} // namespace WorkAreaPageProperty

/// The child of the popup that holds the web view of the work-area page. The frame makes the web view from the
/// event loop; the page loads once both it exists and the popup has asked. It passes the page's wishes to close or
/// show up to the popup, and the corner button's rectangle, refreshes and the "user changed something" marker down
/// to the page (the rectangle and the marker through the web view's properties of `WorkAreaPageProperty`).
class KVelkaWorkAreaBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaBrowser(QWidget* parent);
    ~KVelkaWorkAreaBrowser() override;

    /// Loads the page as soon as the web view exists. Only the first call counts.
    void initBrowser();
    /// The page file in the add-on's resources with the language and the data-collection switch as its query;
    /// computed once per process.
    static QString getStartupUrl();
    void setAnchorRect(const QRect& anchor);
    bool isOperationDuring() const;
    void resetOperation();
    void refreshPage(const QString& workAreaId);
    void refreshDeviceTags(const QString& json);
    /// Null until the frame has made it.
    KVelkaBrowserWidgetBase* webView() const { return m_webView; }

signals:
    void queryClose();
    void querySetVisible(bool visible);

public slots:
    void onCreateSucceeded(KVelkaBrowserWidgetBase* webView);
    void onCreatingApi(KxWebViewContainer* container, QObject** api);

private:
    void loadPage();

    bool m_loadPending = false;
    bool m_started = false;
    bool m_anchorPending = false;
    QRect m_anchor;
    KVelkaBrowserWidgetBase* m_webView = nullptr;
    KVelkaBrowserCreator* m_creator;
    QPointer<KVelkaWorkAreaBrowserJsApi> m_pageApi;
};
