#include "frame/tab_bar.h"

#include "frame/application.h"
#include "frame/cloud_svr_proxy.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "uikit/lite_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace {

constexpr auto kCrossTerminalButton = "CrossTerminalBtn";
/// The button names itself as the source of its requests.
constexpr auto kButtonSource = kCrossTerminalButton;
constexpr auto kSendMyDevicePanelMethod = "showSendMyDevicePanel";

enum Group { StartPageGroup = 0, LockedGroup = 1, OtherGroup = 2 };

} // namespace

/// The strip of tabs itself. It reports right clicks and marks a tab as bound while the user drags it.
class KVelkaTabBar::Bar : public QTabBar
{
public:
    explicit Bar(KVelkaTabBar* owner)
        : QTabBar(owner)
        , m_owner(owner)
    {
        setMovable(true);
        // One close button, on the current tab: a button on each tab costs a layout of all tabs per tab.
        setTabsClosable(false);
        setFocusPolicy(Qt::NoFocus);
        setDocumentMode(true);
        setExpanding(false);
        setElideMode(Qt::ElideMiddle);
        setUsesScrollButtons(true);
        // Hidden for a change, the strip keeps its place: the window need not lay out and paint all below it twice.
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }

protected:
    // Every layout asks each tab for its size twice, and the style's answer costs a text measurement: tabs that show
    // the same thing in the same place get the answer given before.
    QSize tabSizeHint(int index) const override
    {
        const int current = currentIndex();
        const auto buttonSize = [&](ButtonPosition side) {
            const QWidget* button = tabButton(index, side);
            return button ? button->sizeHint() : QSize();
        };
        const SizeKey key{tabText(index),
                          !tabIcon(index).isNull(),
                          isTabEnabled(index),
                          buttonSize(LeftSide),
                          buttonSize(RightSide),
                          (index == current ? 1 : 0) | (index == current - 1 ? 2 : 0) | (index == current + 1 ? 4 : 0)
                              | (index == 0 ? 8 : 0) | (index == count() - 1 ? 16 : 0)};
        if (const auto known = m_sizes.constFind(key); known != m_sizes.constEnd())
            return *known;
        const QSize size = QTabBar::tabSizeHint(index);
        // Titles come and go over a long session; what they were measured at is forgotten now and then.
        if (m_sizes.size() > 4 * count() + 64)
            m_sizes.clear();
        m_sizes.insert(key, size);
        return size;
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_sizes.clear();
        QTabBar::changeEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        m_owner->showCloseButton();
        QTabBar::showEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (KVelkaTab* tab = m_owner->tabAt(tabAt(event->pos())))
            emit m_owner->tabMenuRequested(tab, event->globalPos());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = event->button() == Qt::LeftButton ? m_owner->tabAt(tabAt(event->pos())) : nullptr;
        // The strip marks this tab while a hidden one is current: a press on it changes no index, so say it here.
        if (m_pressed && tabAt(event->pos()) == currentIndex() && m_pressed != m_owner->currentTab())
            m_pressed->activate();
        m_pressPos = event->pos();
        QTabBar::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_pressed && (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_pressed->tabAssisant()->setBind(true);
        QTabBar::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::MiddleButton) {
            if (const int index = tabAt(event->pos()); index >= 0)
                emit tabCloseRequested(index);
            return;
        }
        if (m_pressed)
            m_pressed->tabAssisant()->setBind(false);
        m_pressed = nullptr;
        QTabBar::mouseReleaseEvent(event);
    }

private:
    struct SizeKey
    {
        QString text;
        bool hasIcon;
        bool enabled;
        QSize leftButton;
        QSize rightButton;
        /// Current, next to the current, first, last.
        int place;
        friend bool operator==(const SizeKey&, const SizeKey&) = default;
    };
    friend uint qHash(const SizeKey& key, uint seed = 0)
    {
        const uint shape = uint(key.place) << 2 | uint(key.hasIcon) << 1 | uint(key.enabled);
        return qHash(key.text, seed) ^ qHash(shape) ^ qHash(qMakePair(key.leftButton.width(), key.leftButton.height()))
               ^ (qHash(qMakePair(key.rightButton.width(), key.rightButton.height())) << 1);
    }

    KVelkaTabBar* m_owner;
    mutable QHash<SizeKey, QSize> m_sizes;
    QPointer<KVelkaTab> m_pressed;
    QPoint m_pressPos;
};

KVelkaTabBar::KVelkaTabBar(KVelkaMainWindow* window)
    : QWidget(window)
    , m_window(window)
    , m_bar(new Bar(this))
    , m_crossTerminalButton(new QToolButton(this))
    , m_closeButton(new QToolButton(m_bar))
{
    m_closeButton->setObjectName("closeTabButton");
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setIconSize(QSize(10, 10));
    m_closeButton->setFixedSize(16, 16);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setToolTip(tr("Close Tab"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->hide();
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (m_closeButtonTab)
            emit m_bar->tabCloseRequested(indexOf(m_closeButtonTab));
    });

    m_crossTerminalButton->setObjectName(kCrossTerminalButton);
    m_crossTerminalButton->setText(tr("Work Areas"));
    m_crossTerminalButton->setToolTip(tr("Show the work areas"));
    m_crossTerminalButton->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_crossTerminalButton);

    connect(m_bar, &QTabBar::currentChanged, this, &KVelkaTabBar::onBarCurrentChanged);
    connect(m_bar, &QTabBar::tabMoved, this, &KVelkaTabBar::onBarMoved);
    connect(m_bar, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (KVelkaTab* tab = tabAt(index)) {
            if (tab->subPage() && tab->subPage()->getCloseMode() == KVelkaSubPage::CloseModeNone)
                tab->subPage()->setCloseMode(KVelkaSubPage::CloseModeUser);
            tab->tryClose();
        }
    });
    connect(m_crossTerminalButton, &QToolButton::clicked, this,
            [this] { openCrossTerminalPanel(QString::fromLatin1(kButtonSource)); });
}

KVelkaTabBar::~KVelkaTabBar()
{
    for (KVelkaTab* tab : std::as_const(m_tabs))
        tab->m_tabBar = nullptr;
}

KVelkaMainWindow* KVelkaTabBar::mainWindow() const
{
    return m_window;
}

int KVelkaTabBar::count() const
{
    return m_tabs.size();
}

KVelkaTab* KVelkaTabBar::tabAt(int index) const
{
    return m_tabs.value(index);
}

int KVelkaTabBar::indexOf(const KVelkaTab* tab) const
{
    return m_members.contains(tab) ? m_tabs.indexOf(const_cast<KVelkaTab*>(tab)) : -1;
}

QList<KVelkaTab*> KVelkaTabBar::tabs() const
{
    return m_tabs;
}

KVelkaTab* KVelkaTabBar::currentTab() const
{
    return m_current;
}

int KVelkaTabBar::currentIndex() const
{
    return indexOf(m_current);
}

void KVelkaTabBar::moveTab(int from, int to)
{
    KVelkaTab* tab = tabAt(from);
    if (!tab)
        return;
    const auto [first, last] = groupRange(group(tab));
    shiftTab(from, to < 0 ? last : qBound(first, to, last));
    emit tabMoveFinished(tab);
}

int KVelkaTabBar::lockedTabPosition() const
{
    return groupRange(LockedGroup).second + 1;
}

int KVelkaTabBar::orderBasePosition() const
{
    return groupRange(LockedGroup).first;
}

void KVelkaTabBar::leaveTab(KVelkaTab* tab)
{
    if (!tab || tab != m_current)
        return;
    const int index = indexOf(tab);
    for (int step : {1, -1})
        for (int other = index + step; other >= 0 && other < m_tabs.size(); other += step)
            if (m_tabs.at(other)->isVisible()) {
                m_tabs.at(other)->activate();
                return;
            }
}

int KVelkaTabBar::options() const
{
    return m_options;
}

void KVelkaTabBar::setOptions(int options)
{
    m_options = options;
}

QToolButton* KVelkaTabBar::crossTerminalButton() const
{
    return m_crossTerminalButton;
}

void KVelkaTabBar::openCrossTerminalPanel(const QString& source, const QVariantMap& extra)
{
    emit crossTerminalPanelRequested(source, extra);
}

void KVelkaTabBar::showSendMyDevicePanel(const QString& source, const QString& fileId, const QString& fileName,
                                         const QString& filePath, const QString& fileSize)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application || !application->cloudSvrProxy())
        return;
    const QPoint below = m_crossTerminalButton->mapToGlobal(QPoint(0, m_crossTerminalButton->height()));
    qor::lumo::LumoIpcArg argument;
    argument.method = kSendMyDevicePanelMethod;
    argument.argMap = {
        {"src", source.toStdString()},
        {"fileId", fileId.toStdString()},
        {"fileName", fileName.toStdString()},
        {"filePath", filePath.toStdString()},
        {"fileSize", fileSize.toStdString()},
        {"posX", std::to_string(below.x())},
        {"posY", std::to_string(below.y())},
        {"posWidth", std::to_string(m_crossTerminalButton->width())},
        {"posHeight", std::to_string(m_crossTerminalButton->height())},
    };
    application->cloudSvrProxy()->asyncCall(QStringLiteral("lumoIpcCall"), QGenericArgument("LumoIpcArg", &argument),
                                            nullptr, {});
}

void KVelkaTabBar::insertTab(int index, KVelkaTab* tab)
{
    if (m_members.contains(tab))
        return;
    tab->m_tabBar = this;
    tab->setParent(tab->subPage());
    const auto [first, last] = groupRange(group(tab));
    index = index < 0 ? last + 1 : qBound(first, index, last + 1);
    beginChange();
    m_syncing = true;
    m_tabs.insert(index, tab);
    m_members.insert(tab);
    ++m_groupSizes[group(tab)];
    m_bar->insertTab(index, QString());
    m_syncing = false;
    refreshAt(index, tab);
    if (m_current)
        setCurrent(m_current);
}

void KVelkaTabBar::removeTab(KVelkaTab* tab)
{
    const int index = indexOf(tab);
    if (index < 0)
        return;
    beginChange();
    if (m_closeButtonTab == tab) {
        m_bar->setTabButton(index, QTabBar::RightSide, nullptr);
        m_closeButton->hide();
        m_closeButtonTab = nullptr;
    }
    m_syncing = true;
    m_tabs.removeAt(index);
    m_members.remove(tab);
    --m_groupSizes[group(tab)];
    m_bar->removeTab(index);
    m_syncing = false;
    tab->m_tabBar = nullptr;
    if (m_current == tab)
        m_current = nullptr;
    else if (m_current)
        setCurrent(m_current);
}

void KVelkaTabBar::setCurrent(KVelkaTab* tab)
{
    const bool changed = m_current != tab;
    m_current = tab;
    const int index = indexOf(tab);
    if (index >= 0 && m_bar->isTabVisible(index) && m_bar->currentIndex() != index) {
        beginChange();
        m_syncing = true;
        m_bar->setCurrentIndex(index);
        m_syncing = false;
    }
    placeCloseButton();
    if (changed)
        emit currentTabChanged(tab);
}

void KVelkaTabBar::refresh(KVelkaTab* tab)
{
    if (const int index = indexOf(tab); index >= 0)
        refreshAt(index, tab);
}

void KVelkaTabBar::refreshAt(int index, KVelkaTab* tab)
{
    KVelkaSubPage* subPage = tab->subPage();
    const QString title = subPage ? subPage->windowTitle() : QString();
    const bool dirty = subPage && subPage->isDirty();
    const QString text = KLiteMenu::escapeMnemonics(dirty ? title + QStringLiteral(" *") : title);
    const QIcon icon = tab->isLock() ? style()->standardIcon(QStyle::SP_DialogYesButton) : QIcon();
    if (m_bar->isTabVisible(index) != tab->isVisible() || m_bar->tabText(index) != text
        || m_bar->tabIcon(index).isNull() != icon.isNull()) {
        beginChange();
        m_syncing = true;
        // Showing or hiding a tab resets its tool tip, so it comes first.
        m_bar->setTabVisible(index, tab->isVisible());
        m_bar->setTabText(index, text);
        m_bar->setTabIcon(index, icon);
        m_syncing = false;
    }
    m_bar->setTabToolTip(index, title);
    placeCloseButton();
    if (tab == m_current)
        setCurrent(tab);
}

void KVelkaTabBar::lockChanged(KVelkaTab* tab)
{
    const int index = indexOf(tab);
    if (index < 0)
        return;
    // The tab left one group for the other.
    m_groupSizes[LockedGroup] += tab->isLock() ? 1 : -1;
    m_groupSizes[OtherGroup] += tab->isLock() ? -1 : 1;
    const auto [first, last] = groupRange(group(tab));
    // The tab joins the end of the locked tabs, or the front of the others.
    shiftTab(index, tab->isLock() ? last : first);
    refresh(tab);
    emit tabLockChanged(tab, tab->isLock());
}

void KVelkaTabBar::onBarMoved(int from, int to)
{
    if (m_syncing)
        return;
    m_tabs.move(from, to);
    KVelkaTab* tab = m_tabs.at(to);
    const auto [first, last] = groupRange(group(tab));
    if (to < first || to > last) {
        shiftTab(to, from);
        return;
    }
    emit tabMoveFinished(tab);
}

void KVelkaTabBar::onBarCurrentChanged(int index)
{
    if (m_syncing)
        return;
    KVelkaTab* tab = tabAt(index);
    if (tab && tab != m_current)
        tab->activate();
}

void KVelkaTabBar::shiftTab(int from, int to)
{
    if (from == to)
        return;
    beginChange();
    m_syncing = true;
    m_bar->moveTab(from, to);
    m_tabs.move(from, to);
    m_syncing = false;
}

void KVelkaTabBar::beginChange()
{
    if (m_hiddenForChange || !m_bar->isVisible())
        return;
    m_hiddenForChange = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_hiddenForChange = false;
            m_bar->show();
        },
        Qt::QueuedConnection);
    m_bar->hide();
}

KVelkaTab* KVelkaTabBar::closeButtonWanted() const
{
    return m_current && !m_current->isLock() && m_current->isVisible() ? m_current.data() : nullptr;
}

void KVelkaTabBar::placeCloseButton()
{
    // Placing the button lays out every tab, so it goes on when the strip shows: a burst of changes places it once.
    if (closeButtonWanted() != m_closeButtonTab)
        beginChange();
}

void KVelkaTabBar::showCloseButton()
{
    KVelkaTab* wanted = closeButtonWanted();
    if (wanted == m_closeButtonTab)
        return;
    if (m_closeButtonTab && indexOf(m_closeButtonTab) >= 0)
        m_bar->setTabButton(indexOf(m_closeButtonTab), QTabBar::RightSide, nullptr);
    m_closeButtonTab = wanted;
    if (wanted)
        m_bar->setTabButton(indexOf(wanted), QTabBar::RightSide, m_closeButton);
    m_closeButton->setVisible(wanted != nullptr);
}

int KVelkaTabBar::group(const KVelkaTab* tab) const
{
    if (tab->subPage() && tab->subPage()->widgetType() == KVelkaPluginWidget::pageStart)
        return StartPageGroup;
    return tab->isLock() ? LockedGroup : OtherGroup;
}

std::pair<int, int> KVelkaTabBar::groupRange(int wanted) const
{
    int first = 0;
    for (int group = 0; group < wanted; ++group)
        first += m_groupSizes[group];
    return {first, first + m_groupSizes[wanted] - 1};
}
