/*
 * Builds the window from header, tab strip, central area and status line, and keeps its title and
 * status in step with the current document and work area. Opening goes through notifyOpenFiles(),
 * which reuses documents that are already open, adds pages for the rest and activates the last
 * one. The position is kept in one settings entry, written by saveWindowRect() and read by
 * restoreWindowRect(). Work-area and cross-device features are reached through proxies that may be
 * null, so each use checks them first.
 */
#include "frame/main_window.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/collect_info.h"
#include "frame/cross_terminal_panel_proxy.h"
#include "frame/header_bar.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/work_area_manager_proxy.h"
#include "runtime/settings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

constexpr auto kGeometryGroup = "frame";
constexpr auto kGeometryKey = "windowGeometry";
constexpr QSize kDefaultSize(1100, 750);
constexpr QSize kMinimumSize(480, 320);
constexpr QPoint kNewWindowOffset(32, 32);

QString productTitle()
{
    return QStringLiteral("Qor");
}

} // namespace

KVelkaMainWindow::KVelkaMainWindow(int headerBarMode)
    : m_headerBar(new KVelkaHeaderBar(headerBarMode, this))
    , m_tabBar(new KVelkaTabBar(this))
    , m_centralArea(new KVelkaCentralArea(this))
    , m_status(new QLabel(this))
{
    // Closing the window deletes it, so it must be created with new, and pointers kept elsewhere
    // must expect it to vanish.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerBar);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_centralArea, 1);
    setCentralWidget(body);
    // The opposite of the header bar's own rule, so one of the two strips shows: tabs in mode 0,
    // the header otherwise.
    m_tabBar->setVisible(headerBarMode == KVelkaHeaderBarBase::TabsMode);

    m_status->setObjectName("statusLine");
    m_status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_status, 1);

    buildMenus();
    connect(m_tabBar, &KVelkaTabBar::currentTabChanged, this, &KVelkaMainWindow::updateTitle);
    connect(m_tabBar, &KVelkaTabBar::tabMenuRequested, this,
            [this](KVelkaTab* tab, const QPoint& pos) { showTabMenu(tab, pos, QStringLiteral("tabBar")); });
    connect(m_tabBar, &KVelkaTabBar::crossTerminalPanelRequested, this, &KVelkaMainWindow::showWorkAreaPanel);
    resize(kDefaultSize);
    // No tab change has been signalled yet, so the first title is set by hand.
    updateTitle();
}

KVelkaMainWindow::~KVelkaMainWindow()
{
    // Told here, while this is still a main window: by `destroyed` only a QWidget would be left of it.
    if (auto* app = KVelkaApplication::instance())
        app->mainWindowClosed(this);
}

KVelkaCentralArea* KVelkaMainWindow::centralArea() const
{
    return m_centralArea;
}

KVelkaTabBar* KVelkaMainWindow::tabBar() const
{
    return m_tabBar;
}

KVelkaHeaderBarBase* KVelkaMainWindow::headerBar() const
{
    return m_headerBar;
}

bool KVelkaMainWindow::isMainWinClosing() const
{
    return m_mainWinClosing;
}

bool KVelkaMainWindow::isClosing() const
{
    return m_closing;
}

void KVelkaMainWindow::showToFront(bool activate, bool raise, bool center)
{
    if (center)
        if (QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    if (raise)
        this->raise();
    if (activate)
        activateWindow();
}

void KVelkaMainWindow::restoreWindowRect(bool maximize)
{
    plx::KBaseSettings settings;
    settings.beginGroup(kGeometryGroup);
    // Nothing stored yet, as on a first run, or data that cannot be read makes this return false,
    // and the default size is centred on the primary screen.
    if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) {
        resize(kDefaultSize);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // Added after the geometry is restored, because restoring sets the window state too. The
    // restored rectangle remains as the one to return to from maximized.
    if (maximize)
        setWindowState(windowState() | Qt::WindowMaximized);
}

QRect KVelkaMainWindow::getNewWindowGeometry(const QPoint& topLeft, const QSize& size, bool maximized)
{
    QScreen* screen = QGuiApplication::screenAt(topLeft);
    // The point may lie on no screen, for instance after a monitor was unplugged.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kDefaultSize);
    if (maximized)
        return available;
    // Shifts the new window so that it does not cover the old one exactly, then pulls it back into
    // the free area. With 1920 x 1040 at the origin, a 1100 x 750 window placed from (1000, 400)
    // starts at (1032, 432), reaches past the right and bottom edges and ends at (820, 290).
    QRect placed(topLeft + kNewWindowOffset, size.boundedTo(available.size()));
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    // The size was cut to the free area above, so correcting left and top last cannot push the far
    // edges out again.
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    return placed;
}

void KVelkaMainWindow::presetWindowEffects()
{
    setMinimumSize(kMinimumSize);
    setWindowIcon(QApplication::windowIcon());
}

void KVelkaMainWindow::setLockFocusInCurrentPage(bool lock)
{
    m_lockFocus = lock;
    // Tests the combined state, not `lock`: while m_closeLocks is above 0 the focus stays locked
    // even though the flag was cleared.
    if (!isLockFocusInCurrentPage())
        m_centralArea->ensureCurrentSoon();
}

bool KVelkaMainWindow::isLockFocusInCurrentPage() const
{
    return m_lockFocus || m_closeLocks > 0;
}

QList<QPointer<QObject>> KVelkaMainWindow::getCloseHandlerObjectList() const
{
    return {};
}

bool KVelkaMainWindow::notifyOpenFiles(const QStringList& files, KVelkaPage::ProxyStrategy strategy,
                                       KVelkaSubPage* reference, const QVariantMap& options, bool activate,
                                       int openMode)
{
    auto* app = KVelkaApplication::instance();
    if (strategy == KVelkaPage::ProxyNewWindow && app) {
        KVelkaMainWindow* window = app->createMainWindow();
        window->show();
        // The new window gets ProxyDefault, or it would open yet another window in turn. The
        // reference is dropped because its tab belongs to this window.
        return window->notifyOpenFiles(files, KVelkaPage::ProxyDefault, nullptr, options, activate, openMode);
    }
    // Paired with endOpeningFiles() below. The loop leaves a file with continue, not return, so
    // the pair stays balanced when files fail.
    if (app)
        app->beginOpeningFiles();
    // A guarded pointer, since a document could be destroyed while later files are still being
    // opened.
    QPointer<KVelkaSubPage> last;
    // New tabs go right after the reference: with its tab at 2, two files land at 3 and 4. With -1
    // they stay where addPage() put them.
    int index = reference && reference->getTab() ? m_tabBar->indexOf(reference->getTab()) + 1 : -1;
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        const QString path = QFileInfo(file).absoluteFilePath();
        // A document that is open already is not loaded twice, but it still counts as the last
        // one, so it can be activated and makes the result true.
        if (KVelkaSubPage* open = app ? app->findOpenDocument(path) : nullptr) {
            last = open;
            continue;
        }
        KVelkaPage* page = m_centralArea->addPage(KVelkaPage::pageTypeForSuffix(QFileInfo(path).suffix()));
        if (!page || !page->openFile(path))
            continue;
        last = page->subPage();
        if (app)
            app->getOpenFileSourceInfoCollectMgr()->sendDocOpenSourceInfo(
                KVelkaPluginWidget::convertWidgetType(page->type()), QStringLiteral("local"),
                {{QStringLiteral("openSource"), options.value(QStringLiteral("openSource"), QStringLiteral("frame"))}});
        // The index advances only when a tab was moved, so files that failed or were open already
        // leave no gap.
        if (index >= 0 && last && last->getTab())
            m_tabBar->moveTab(m_tabBar->indexOf(last->getTab()), index++);
    }
    if (app)
        app->endOpeningFiles();
    // Only the last document is activated, after all files are in, so the tabs before it do not
    // flash past.
    if (last && activate && strategy != KVelkaPage::ProxyBackground)
        last->activate(QStringLiteral("open"), true);
    // False when the list was empty or no file could be opened; one success among several is
    // enough for true.
    return last != nullptr;
}

void KVelkaMainWindow::newDocument()
{
    // An empty path asks the page for a new document instead of a file.
    if (KVelkaPage* page = m_centralArea->addPage(KVelkaPluginWidget::pageQor); page && page->openFile({}))
        page->subPage()->activate(QStringLiteral("new document"), true);
}

void KVelkaMainWindow::openWithDialog()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open"));
    if (!files.isEmpty())
        notifyOpenFiles(files, KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
}

bool KVelkaMainWindow::saveCurrent()
{
    KVelkaSubPage* current = m_centralArea->subPages()->currentSubPage();
    return current && current->docSave();
}

void KVelkaMainWindow::relativeWorkAreaDataChanged()
{
    updateStatus();
}

void KVelkaMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // A popup of a window that goes out of sight goes with it.
        if (isMinimized())
            if (auto* proxy = KVelkaWorkAreaManagerProxy::instance())
                proxy->notifyPopoff(this);
        emit mainWindowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState(), windowState());
    }
    QMainWindow::changeEvent(event);
}

void KVelkaMainWindow::updateTitle()
{
    KVelkaSubPage* current = m_centralArea->subPages()->currentSubPage();
    QString title = current ? current->windowTitle() : tr("Start");
    // A title from outside may hold the placeholder itself; doubled it shows as it stands.
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    // Qt shows the [*] as an asterisk while the window is marked modified, and setWindowModified()
    // below relies on it being in the title.
    setWindowTitle(QStringLiteral("%1[*] — %2").arg(title, productTitle()));
    setWindowModified(current && current->isDirty());
    if (auto* header = qobject_cast<KVelkaHeaderBar*>(m_headerBar))
        header->setTitle(current ? current->windowTitle() : QString());
}

void KVelkaMainWindow::updateStatus()
{
    auto* proxy = KVelkaWorkAreaManagerProxy::instance();
    if (!proxy || !proxy->isLoaded()) {
        m_status->setText(tr("Work areas are not available: %1").arg(proxy ? proxy->loadError() : QString()));
        return;
    }
    const KVelkaWorkAreaData data = proxy->getWorkAreaData(this);
    // An empty id means that this window belongs to no work area, so the name is not looked at.
    if (data.id.isEmpty())
        m_status->setText(tr("No work area"));
    else if (proxy->isDefaultWorkAreaWindow(this))
        m_status->setText(tr("Work area: %1 (this device's default)").arg(data.name));
    else
        m_status->setText(tr("Work area: %1").arg(data.name));
}

void KVelkaMainWindow::showWorkAreaPanel(const QString& source, const QVariantMap& extra)
{
    QToolButton* button = m_tabBar->crossTerminalButton();
    // Both panels are placed in screen coordinates, so the button's corner is mapped to global
    // ones.
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    // With the cross-terminal entrance on, the button opens the add-on's cross-device panel; else its work areas.
    auto* panel = KVelkaCrossTerminalPanelProxy::instance();
    if (panel && panel->isCrossTerminalAvailable()) {
        // A panel that does not open ends in the tooltip; there is no fallback to the work-area
        // panel while the cross-terminal entrance is on.
        if (!panel->popup(button, anchor, source, extra))
            QToolTip::showText(anchor.bottomLeft(), tr("The cross-device panel is not available."), button);
        return;
    }
    auto* proxy = KVelkaWorkAreaManagerProxy::instance();
    if (proxy && proxy->notifyPopup(this, anchor))
        return;
    // Tells a loaded add-on without a panel from one that did not load; in the second case the
    // load error is shown, empty when there is no proxy.
    const QString text = proxy && proxy->isLoaded()
                             ? tr("The work-area panel is not available.")
                             : tr("Work areas are not available: %1").arg(proxy ? proxy->loadError() : QString());
    QToolTip::showText(anchor.bottomLeft(), text, button);
}

void KVelkaMainWindow::saveWindowRect()
{
    plx::KBaseSettings settings;
    settings.beginGroup(kGeometryGroup);
    // All windows share this entry, so the last one to save decides where the next restored window
    // appears.
    settings.setValue(kGeometryKey, saveGeometry());
}
