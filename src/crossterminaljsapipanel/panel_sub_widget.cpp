#include "crossterminaljsapipanel/panel_sub_widget.h"

#include "crossterminaljsapipanel/skin_scheme.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "uikit/lite_style.h"
#include "uikit/shadow_border.h"
#include "uikit/web_view_scheme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace {

constexpr auto kPagePath = "/mui/default/html/crossterminal/childContainer.html";
constexpr auto kErrorPagePath = "/mui/zh_CN/res/web/error-link/index.html";
constexpr auto kObjectName = "crossterminalpanelsubwidget";
constexpr auto kContainerName = "kvelka_crossterminalpanel_subwidget";
constexpr int kWidth = 320;
constexpr int kShadowWidth = 10;
constexpr int kRadius = 4;

using KVelkaWorkAreaHelper::scaled;

/// What the view shows until its page is ready: the outline of a list of tabs.
class KSubWidgetSkeleton : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), palette().window());
        QColor shape = palette().text().color();
        shape.setAlphaF(0.08);
        QPainterPath outline;
        const qreal radius = KLiteStyle::dpiScaled(6.0);
        outline.addRoundedRect(QRectF(scaled(16), scaled(16), scaled(120), scaled(20)), radius, radius);
        for (int row = 0; row < 5; ++row) {
            const int top = scaled(56 + row * 44);
            outline.addRoundedRect(QRectF(scaled(16), top, scaled(24), scaled(24)), radius, radius);
            outline.addRoundedRect(QRectF(scaled(52), top + scaled(4), width() - scaled(68), scaled(16)), radius,
                                   radius);
        }
        painter.fillPath(outline, shape);
    }
};

} // namespace

KVelkaCrossTerminalPanelSubWidget::KVelkaCrossTerminalPanelSubWidget(QWidget* opener)
    : QWidget(opener)
    , m_opener(opener)
{
    auto* shadow = new KLiteShadowBorder(this, this, false, kShadowWidth);
    shadow->setRadius(scaled(kRadius));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedWidth(scaled(kWidth));

    m_layout = new QStackedLayout(this);
    m_skeleton = new KSubWidgetSkeleton(this);
    m_layout->addWidget(m_skeleton);
    m_layout->setCurrentWidget(m_skeleton);

    m_waitReadyTimer.setSingleShot(true);
    m_waitReadyTimer.setInterval(kWaitReadyMSec);
    connect(&m_waitReadyTimer, &QTimer::timeout, this, &KVelkaCrossTerminalPanelSubWidget::onWaitReadyTimeout);

    createWebView();
    // The browser engine shuts down when the application quits; its views must be gone by then.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { delete m_container; });
    logInfo("%1", Q_FUNC_INFO);
}

KVelkaCrossTerminalPanelSubWidget::~KVelkaCrossTerminalPanelSubWidget() = default;

bool KVelkaCrossTerminalPanelSubWidget::hasContainer(const char* caller) const
{
    if (m_container)
        return true;
    logError("%1: failed! container is nullptr", QString::fromLatin1(caller));
    return false;
}

void KVelkaCrossTerminalPanelSubWidget::createWebView()
{
    m_container = new KxWebViewContainer(this, QString::fromLatin1(kContainerName));
    connect(m_container, &KxWebViewContainer::browserCreated, this,
            &KVelkaCrossTerminalPanelSubWidget::onBrowserCreated);
    connect(m_container, &KxWebViewContainer::loadFinished, this, &KVelkaCrossTerminalPanelSubWidget::onLoadFinished);
    connect(m_container, &KxWebViewContainer::renderProcAbnormalTerminate, this,
            &KVelkaCrossTerminalPanelSubWidget::onRenderProcAbnormalTerminate);
    m_jsApi = new KVelkaCrossTerminalPanelSubJsApi(m_container);
    m_jsApi->setWebView(this);
    m_container->setJavaScriptObject(QString::fromLatin1(kObjectName), m_jsApi);
    initSchemeHandler();
    loadWebView();
}

void KVelkaCrossTerminalPanelSubWidget::initSchemeHandler()
{
    if (!hasContainer(Q_FUNC_INFO))
        return;
    m_container->addCustomScheme(skinImageScheme());
    logError("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubWidget::loadWebView()
{
    if (!hasContainer(Q_FUNC_INFO))
        return;
    m_settled = false;
    m_showingErrorPage = false;
    m_container->createBrowser(
        KVelkaWorkAreaHelper::normalizeStartupUrl(KVelkaWorkAreaHelper::getResourcesDir() + QLatin1String(kPagePath)),
        KxWebViewLinkPolicy::Ignore);
    logInfo("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubWidget::reloadUrl()
{
    if (!hasContainer(Q_FUNC_INFO))
        return;
    m_settled = false;
    m_showingErrorPage = false;
    m_layout->setCurrentWidget(m_skeleton);
    m_container->loadURL(KVelkaWorkAreaHelper::getResourcesDir() + QLatin1String(kPagePath));
    logError("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubWidget::loadErrorPage()
{
    if (!hasContainer(Q_FUNC_INFO))
        return;
    m_showingErrorPage = true;
    m_container->loadURL(getErrorPageUrl());
}

void KVelkaCrossTerminalPanelSubWidget::onBrowserCreated()
{
    if (!hasContainer(Q_FUNC_INFO))
        return;
    m_layout->addWidget(m_container->getWebView());
    m_layout->setCurrentWidget(m_skeleton);
    logError("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubWidget::onLoadFinished(bool ok)
{
    logError("%1", Q_FUNC_INFO);
    if (!hasContainer(Q_FUNC_INFO))
        return;
    // The error page stands in once per load: when it fails too, there is nothing better to load.
    if (!ok && !m_showingErrorPage)
        loadErrorPage();
    m_waitReadyTimer.start();
}

void KVelkaCrossTerminalPanelSubWidget::onWaitReadyTimeout()
{
    logError("%1", Q_FUNC_INFO);
    if (m_settled)
        return;
    m_settled = true;
    if (!hasContainer(Q_FUNC_INFO))
        return;
    if (!m_showingErrorPage)
        loadErrorPage();
    // The skeleton would otherwise stay for good: the user sees why nothing came, and can try again.
    m_layout->setCurrentWidget(m_container->getWebView());
}

void KVelkaCrossTerminalPanelSubWidget::onRenderProcAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination)
{
    if (m_reloadCount < kMaxReloads) {
        ++m_reloadCount;
        reloadUrl();
        return;
    }
    m_reloadCount = 0;
    closeSubWidget();
}

void KVelkaCrossTerminalPanelSubWidget::setPageReady()
{
    logError("%1", Q_FUNC_INFO);
    if (m_settled)
        return;
    m_settled = true;
    m_reloadCount = 0;
    m_waitReadyTimer.stop();
    if (hasContainer(Q_FUNC_INFO))
        m_layout->setCurrentWidget(m_container->getWebView());
}

bool KVelkaCrossTerminalPanelSubWidget::isPageShown() const
{
    return m_container && m_container->getWebView() && m_layout->currentWidget() == m_container->getWebView();
}

void KVelkaCrossTerminalPanelSubWidget::showSubWidget(const QVariantMap& data, int height)
{
    m_data = data;
    setFixedHeight(scaled(height));
    show();
}

void KVelkaCrossTerminalPanelSubWidget::closeSubWidget()
{
    m_waitReadyTimer.stop();
    close();
    logInfo("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubWidget::executeJavaScript(const QString& script)
{
    if (!hasContainer(Q_FUNC_INFO))
        return;
    m_container->executeJavaScript(script);
    logInfo("%1", Q_FUNC_INFO);
}

QVariantMap KVelkaCrossTerminalPanelSubWidget::getData() const
{
    return m_data;
}

QWidget* KVelkaCrossTerminalPanelSubWidget::getParentWidget() const
{
    return m_opener;
}

QString KVelkaCrossTerminalPanelSubWidget::getErrorPageUrl()
{
    return QFileInfo(KVelkaWorkAreaHelper::getResourcesDir() + QLatin1String(kErrorPagePath)).absoluteFilePath();
}

void KVelkaCrossTerminalPanelSubWidget::onSkinChange()
{
    QPalette colours = palette();
    const bool dark = colours.color(QPalette::Window).lightness() < 128;
    colours.setColor(QPalette::Window, QColor(dark ? QStringLiteral("#212121") : QStringLiteral("#FFFFFF")));
    setPalette(colours);
}

void KVelkaCrossTerminalPanelSubWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_jsApi)
        m_jsApi->notifyJsShowEvent();
}
