#include "softbuscenter/lastest_tag_controller.h"

#include "labelsync/document_label_sync.h"
#include "workarea/log.h"

#include "frame/page.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "uikit/account_sdk.h"
#include "uikit/core_application.h"

#include <QDateTime>

namespace {

constexpr auto kSendDelay = std::chrono::milliseconds(1000);
constexpr auto kUnknownFormat = "unknown";
constexpr auto kLocalFidPrefix = "local-";
constexpr auto kFileIdKey = "fileId";
constexpr auto kFileNameKey = "fileName";
constexpr auto kGetPageProperty = "getPageProperty";
constexpr int kBrowserPage = 11;
constexpr int kWebDocumentPage = 48;

qint64 nowMSecs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

/// A web page's property, as the page tells it.
QString webPageProperty(KVelkaSubPage* page, const char* key)
{
    QString value;
    if (QObject* pageObject = page->page())
        QMetaObject::invokeMethod(pageObject, kGetPageProperty, Q_RETURN_ARG(QString, value),
                                  Q_ARG(QString, QString::fromLatin1(key)));
    return value;
}

} // namespace

LastestActivateSyncTagController::LastestActivateSyncTagController(QObject* parent)
    : QObject(parent)
{
    // One push for each start: activations within the delay restart it.
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setInterval(kSendDelay);
    connect(&m_sendTimer, &QTimer::timeout, this, &LastestActivateSyncTagController::onSendLabelSyncTimeup);

    KDocumentLabelSync* labels = KDocumentLabelSync::instance();
    connect(labels, &KDocumentLabelSync::sigFileLabelInfoUpdate, this,
            &LastestActivateSyncTagController::onSyncFileInfoUpdate);
    connect(labels, &KDocumentLabelSync::sigAddSubPage, this, &LastestActivateSyncTagController::onAddSubPage);
    connect(labels, &KDocumentLabelSync::sigRemoveSubPage, this, &LastestActivateSyncTagController::onRemoveSubPage);
    if (auto* application = KCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &LastestActivateSyncTagController::onAppAboutQuit);
        connect(application->getAccountSDK(), &accountsdk::KAccountSdkProxy::currentAccountChanged, this,
                &LastestActivateSyncTagController::onLoginStateChange);
    }
}

LastestActivateSyncTagController::~LastestActivateSyncTagController() = default;

void LastestActivateSyncTagController::onTabChange(KVelkaTab* tab)
{
    if (KVelkaSubPage* page = tab ? tab->subPage() : nullptr)
        updateCurrentTag(page);
}

bool LastestActivateSyncTagController::getLastestActivateTagInfo(LastestActivateTagInfo& info) const
{
    if (!m_lastestTag.tag.isPresent())
        return false;
    info = m_lastestTag;
    return true;
}

void LastestActivateSyncTagController::updateCurrentTag(KVelkaSubPage* page)
{
    if (!page)
        return;
    const QString uuid = KDocumentLabelSync::instance()->getFileUuid(page);
    if (uuid == m_currentTag.uuid)
        return;
    m_sendTimer.stop();
    if (m_pushed && !m_currentTag.uuid.isEmpty() && m_currentTag.isPresent())
        sendCloseLastActivateLabel(m_currentTag.fid);

    m_currentTag = SyncFileTag();
    m_pushed = false;
    m_currentTab = page->getTab();
    m_currentTag.uuid = uuid;
    m_currentTag.fformat = KDocumentLabelSync::getFileFormat(page->widgetType());
    fillTagFromPage(page, m_currentTag);
    if (m_currentTag.fformat.compare(QLatin1String(kUnknownFormat), Qt::CaseInsensitive) == 0)
        return;
    if (m_currentTag.fid.isEmpty() && !uuid.isEmpty())
        m_currentTag.fid = kLocalFidPrefix + uuid;
    if (m_currentTag.isPresent()) {
        m_currentTag.activateTime = nowMSecs();
        restartSendTimer();
    }
}

void LastestActivateSyncTagController::fillTagFromPage(KVelkaSubPage* page, SyncFileTag& tag)
{
    if (!page || !KDocumentLabelSync::isDocumentPage(page->widgetType()))
        return;
    if (page->widgetType() == kBrowserPage || page->widgetType() == kWebDocumentPage) {
        tag.fid = webPageProperty(page, kFileIdKey);
        tag.fname = webPageProperty(page, kFileNameKey);
        return;
    }
    if (auto* document = qobject_cast<KVelkaQorSubPage*>(page)) {
        tag.fid = document->getClouldFileInfo().value(kFileIdKey).toString();
        tag.fname = KDocumentLabelSync::buildFileName(page, page->windowTitle());
    }
}

void LastestActivateSyncTagController::onSyncFileInfoUpdate(const KFileLabel& label)
{
    if (label.uuid != m_currentTag.uuid)
        return;
    if (!label.fileId.isEmpty() && label.fileId != m_currentTag.fid) {
        m_currentTag.ftype = label.type;
        m_currentTag.fid = label.fileId;
        m_currentTag.uuid = label.uuid;
        m_currentTag.fname = label.name;
        m_currentTag.fformat = label.format;
        m_currentTag.activateTime = nowMSecs();
    }
    restartSendTimer();
}

void LastestActivateSyncTagController::onSendLabelSyncTimeup()
{
    if (!m_currentTag.isPresent())
        return;
    sendPushLastActivateLabel();
    m_pushed = true;
}

void LastestActivateSyncTagController::onAddSubPage(KVelkaSubPage* page)
{
    if (page)
        connect(page, &KVelkaSubPage::activated, this, &LastestActivateSyncTagController::onSubPageActivate,
                Qt::UniqueConnection);
}

void LastestActivateSyncTagController::onRemoveSubPage(KVelkaSubPage* page)
{
    if (page)
        disconnect(page, &KVelkaSubPage::activated, this, &LastestActivateSyncTagController::onSubPageActivate);
}

void LastestActivateSyncTagController::onSubPageActivate()
{
    auto* page = qobject_cast<KVelkaSubPage*>(sender());
    if (page && page->getTab() == m_currentTab.data())
        updateCurrentTag(page);
}

void LastestActivateSyncTagController::onAppAboutQuit()
{
    if (m_pushed && !m_currentTag.uuid.isEmpty() && m_currentTag.isPresent())
        sendCloseLastActivateLabel(m_currentTag.fid);
}

void LastestActivateSyncTagController::onLoginStateChange()
{
    m_lastestTag = LastestActivateTagInfo();
    emit sigActivateSyncFileTagChange(QString());
}

void LastestActivateSyncTagController::onLumoLoginStateChanged(const QString& state)
{
    onLoginStateChange();
    if (!state.isEmpty()) {
        QTimer::singleShot(kSendDelay, this, [guard = QPointer(this)] {
            if (guard)
                guard->sendGetActivateLabel();
        });
    }
    logInfo("LastestActivateSyncTagController onLumoLoginStateChanged: %1", state);
}

void LastestActivateSyncTagController::restartSendTimer()
{
    m_sendTimer.stop();
    m_sendTimer.start();
}
