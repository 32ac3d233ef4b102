#include "integrated_panel.h"

#include "input_focus.h"
#include "page_object.h"
#include "runtime/dirs.h"
#include "uikit/lite_style.h"
#include "uikit/web_view_container.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr auto kPage = "kintegratedpanel/index.html";
constexpr auto kObjectName = "kintegratedpanel";
constexpr int kGap = 4;

QRect buttonRect(const QVariantMap& params)
{
    double scale = params.value("scale", 1.0).toDouble();
    if (scale <= 0.0)
        scale = 1.0;
    const auto at = [&](const char* key) { return qRound(params.value(key).toDouble() * scale); };
    return {at("btnX"), at("btnY"), at("btnWidth"), at("btnHeight")};
}

} // namespace

KIntegratedPanel::KIntegratedPanel(QWidget* window)
    : QWidget(window, Qt::Tool | Qt::FramelessWindowHint)
    , m_container(new KxWebViewContainer(this, QString::fromLatin1(kObjectName)))
{
    setObjectName(kObjectName);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(KLiteStyle::dpiScaledSize(kSize));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pageObject = new KIntegratedPanelPageObject(m_container, this);
    m_container->setJavaScriptObject(QString::fromLatin1(kObjectName), m_pageObject);
    connect(m_container, &KxWebViewContainer::browserCreated, this, [this] {
        if (QWidget* view = m_container->getWebView())
            this->layout()->addWidget(view);
    });
    m_container->createBrowser(plx::dirs::resources(QString::fromLatin1(kPage)));
}

KIntegratedPanel::~KIntegratedPanel() = default;

QRect KIntegratedPanel::placement(const QRect& button, const QSize& size, const QRect& screen)
{
    // Below the button, its right edge under the button's, unless the screen ends first.
    QRect place(QPoint(button.right() + 1 - size.width(), button.bottom() + 1 + kGap), size);
    if (!screen.isValid())
        return place;
    if (place.bottom() > screen.bottom())
        place.moveBottom(button.top() - kGap);
    place.moveLeft(qBound(screen.left(), place.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    place.moveTop(qBound(screen.top(), place.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return place;
}

void KIntegratedPanel::popup(const QVariantMap& runningParams)
{
    const QRect button = buttonRect(runningParams);
    const QScreen* screen = QGuiApplication::screenAt(button.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setGeometry(placement(button, size(), screen ? screen->availableGeometry() : QRect()));
    show();
    raise();
    activateWindow();
    if (QWidget* view = m_container->getWebView())
        view->setFocus(Qt::PopupFocusReason);
}

bool KIntegratedPanel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_inactiveWithFocus = false;
        break;
    case QEvent::WindowDeactivate:
        // A click anywhere else, the button included, takes the focus away: the panel goes. The toolkit can also
        // call the panel inactive while the window system has kept the focus on it: when its event loop was busy
        // as the focus arrived (the page starting, right after the shell has), or when it takes a window that
        // asked for the focus as active before the window system has moved it. Only a focus that the window
        // system has really moved elsewhere counts; until then the panel waits for its own focus-out.
        hideUnlessFocused();
        m_inactiveWithFocus = isVisible();
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
            hide();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool KIntegratedPanel::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    if (m_inactiveWithFocus && isWindowSystemFocusOut(eventType, message))
        hideUnlessFocused();
    return QWidget::nativeEvent(eventType, message, result);
}

void KIntegratedPanel::hideUnlessFocused()
{
    if (!windowSystemFocusIsIn(windowHandle()))
        hide();
}

void KIntegratedPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_pageObject)
        m_pageObject->notifyVisibility(true);
}

void KIntegratedPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_inactiveWithFocus = false;
    if (m_pageObject)
        m_pageObject->notifyVisibility(false);
}
