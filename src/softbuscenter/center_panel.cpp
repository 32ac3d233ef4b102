#include "softbuscenter/center_panel.h"

#include "crossterminaljsapipanel/install_paths.h"
#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "softbus/business/cloud_call.h"
#include "workarea/cross_terminal_util.h"

#include "uikit/draw_helper.h"
#include "uikit/lite_menu.h"
#include "uikit/process_launcher.h"

#include <QApplication>
#include <QStackedLayout>
#include <QThreadPool>

namespace {

constexpr auto kRequestDeviceCenter = "requestDeviceCenter";
constexpr auto kFrameArgument = "/velkarion";
constexpr auto kPageBrowserAddress = "plugin://pageBrowser?";

struct MenuEntry
{
    const char* text;
    const char* icon;
    void (*action)(SoftbusCenterPanel*);
};

// Neither page has an address yet, so their entries open nothing.
const MenuEntry kMenuEntries[] = {
    {QT_TRANSLATE_NOOP("SoftbusCenterPanel", "Device management"), "left_menu_device",
     [](SoftbusCenterPanel* panel) { panel->requestDeviceCenter(); }},
    {QT_TRANSLATE_NOOP("SoftbusCenterPanel", "About work with Qor"), "left_menu_info",
     [](SoftbusCenterPanel* panel) { panel->openPageInSuite({}); }},
    {QT_TRANSLATE_NOOP("SoftbusCenterPanel", "Problem feedback"), "left_menu_question",
     [](SoftbusCenterPanel* panel) { panel->openPageInSuite({}); }},
};

} // namespace

SoftbusCenterPanel::SoftbusCenterPanel(QWidget* parent)
    : KLiteWidget(parent)
    , m_pages(new QStackedLayout(this))
{
    // The menu's icons are the add-on's own.
    KCrossTerminalUtil::registerIconsResource();
}

SoftbusCenterPanel::~SoftbusCenterPanel() = default;

void SoftbusCenterPanel::addOperationPanel(OperationPanel* page)
{
    m_pages->addWidget(page);
    connect(page, &OperationPanel::sigNeedShow, this, &SoftbusCenterPanel::onRequestShow);
}

void SoftbusCenterPanel::onTransferClicked()
{
    SoftbusCenterManager::instance()->showTransferHelperDlg();
}

void SoftbusCenterPanel::onMenuClicked()
{
    if (!m_menu) {
        m_menu = new KLiteMenu(this);
        for (const MenuEntry& entry : kMenuEntries) {
            QAction* action = m_menu->addAction(KDrawHelper::loadIcon(entry.icon),
                                                QCoreApplication::translate("SoftbusCenterPanel", entry.text));
            connect(action, &QAction::triggered, this, [this, run = entry.action] { run(this); });
        }
        connect(m_menu, &QMenu::aboutToHide, this, &SoftbusCenterPanel::onMenuHide);
    }
    m_menu->popup(mapToGlobal(QPoint(width(), 0)));
}

void SoftbusCenterPanel::onMenuHide()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // A press that closes the menu over the panel's window keeps the window.
    if (QApplication::mouseButtons().testFlag(Qt::LeftButton) && parent->geometry().contains(QCursor::pos()))
        return;
    parent->hide();
}

void SoftbusCenterPanel::onRequestShow(OperationPanel* page)
{
    if (!isVisible() || !page)
        return;
    page->ensureShown();
    m_pages->setCurrentWidget(page);
}

void SoftbusCenterPanel::requestDeviceCenter()
{
    // Nothing here reads the reply.
    SoftBus::Business::callCloudService(kRequestDeviceCenter, {{"source", "centerPanel"}, {"operate", "show"}}, nullptr,
                                        {});
}

void SoftbusCenterPanel::openPageInSuite(const QString& address)
{
    if (address.isEmpty())
        return;
    const QStringList arguments{kFrameArgument, kPageBrowserAddress + QString::fromLatin1(address.toUtf8().toBase64())};
    // The pool owns the launcher and ends it.
    QThreadPool::globalInstance()->start(new KProcessLauncher(arguments, KVelkaInstallPaths::launcherPath()));
}
