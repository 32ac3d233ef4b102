// Calls that the pages of the panels make: the work-area page, the devices panel with its label and device-centre
// name spaces, and the records of the device pages' codec. The first line of an input names the call, the rest
// is its arguments; a name that no page object serves picks one of the calls, so that every input reaches one.
// Nothing may crash with the frame and the add-on running, and what the codec reads it writes back in a form that
// it reads the same way again.

#include "checks.h"
#include "frame.h"

#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "manager/work_area_browser_js_api.h"
#include "softbus/protocol/page_codec.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "uikit/web_view_js_context.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>

#include <cstdint>
#include <numeric>
#include <vector>

using namespace SoftBus::Protocol;

namespace {

/// More main windows than this are closed after an input: calls that open windows would otherwise fill memory.
constexpr int kMostWindows = 3;

/// Calls left out: they start another program, which is their job and not what this target looks at.
const QStringList kNotCalled{QStringLiteral("crossterminal.common.openUrlInQor")};

struct PageCall
{
    KxWebViewAsynJSObject* page;
    QString method;
};

/// The calls that `handler` serves, named as a page names them.
void addCalls(KxWebViewAsynJSObject* page, const QString& nameSpace, const QObject* handler,
              std::vector<PageCall>& calls)
{
    const QMetaObject* type = handler->metaObject();
    for (int index = 0; index < type->methodCount(); ++index) {
        const QMetaMethod method = type->method(index);
        if (method.parameterCount() != 1 || method.parameterTypes().constFirst() != "KxWebViewJSContext&")
            continue;
        const QString name = QString::fromLatin1(method.name());
        const QString call = nameSpace.isEmpty() ? name : nameSpace + '.' + name;
        if (!kNotCalled.contains(call))
            calls.push_back({page, call});
    }
}

void addPage(KxWebViewAsynJSObject* page, const QStringList& nameSpaces, std::vector<PageCall>& calls)
{
    page->initHandlers();
    addCalls(page, {}, page, calls);
    for (const QString& nameSpace : nameSpaces)
        if (const QObject* handler = page->findHandler(nameSpace))
            addCalls(page, nameSpace, handler, calls);
}

const std::vector<PageCall>& pageCalls()
{
    static const std::vector<PageCall> calls = [] {
        fuzzFrame();
        std::vector<PageCall> all;
        addPage(new KVelkaCrossTerminalJsWrapper(nullptr, nullptr),
                {"crossterminal.common", "softbus.common", "devicecenter.external"}, all);
        addPage(new KVelkaWorkAreaBrowserJsApi(nullptr, nullptr, nullptr), {"softbus.common"}, all);
        return all;
    }();
    return calls;
}

const PageCall& callNamed(const QByteArray& name)
{
    const std::vector<PageCall>& calls = pageCalls();
    for (const PageCall& call : calls)
        if (call.method.toUtf8() == name)
            return call;
    const unsigned pick = std::accumulate(name.cbegin(), name.cend(), 0U,
                                          [](unsigned sum, char byte) { return sum * 31 + uint8_t(byte); });
    return calls.at(pick % calls.size());
}

void checkCodec(const QJsonObject& object)
{
    checkRoundTrip<DeviceInfo>(object, readDeviceInfo, writeDeviceInfo);
    checkRoundTrip<IdentifyInfo>(object, readIdentifyInfo, writeIdentifyInfo);
    checkRoundTrip<JsCommunicationContent>(object, readCommunicationContent, writeCommunicationContent);

    Identify identify;
    readIdentify(object, identify);
    AbilityInfo ability;
    readAbilityInfo(object, ability);
    AdditionalInfo additional;
    readAdditionalInfo(object, additional);
    ClientInfo client;
    readClientInfo(object, client);
    OsInfo os;
    readOsInfo(object, os);
    NetInfo net;
    readNetInfo(object, net);
    DeviceInfoList list;
    readDeviceInfoList(object, list);
    DeviceStatus status;
    readDeviceStatus(object, status);
    Operation operation;
    readOperation(object, operation);
    MsgBody body;
    readMsgBody(object, body);
    SysNotifyInfo notify;
    readSysNotifyInfo(object, notify);
    SendMsgReq send;
    readSendMsgReq(object, send);
    HandleMsgReq handle;
    readHandleMsgReq(object, handle);
    QueryOfflineMsgReq offline;
    readQueryOfflineMsgReq(object, offline);
    DiscoverServiceReq discover;
    readDiscoverServiceReq(object, discover);
}

void closeSurplusWindows()
{
    const QList<KVelkaMainWindow*> windows = fuzzFrame().mainWindows();
    for (qsizetype index = kMostWindows; index < windows.size(); ++index)
        windows.at(index)->close();
    drainFrame();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray name = lineEnd < 0 ? QByteArray() : input.left(lineEnd);
    const QJsonObject arguments = QJsonDocument::fromJson(input.mid(lineEnd + 1)).object();
    checkCodec(arguments);

    const PageCall& call = callNamed(name);
    KxWebViewJSContext context(call.method, arguments);
    call.page->handleMethod(call.method, context);
    drainFrame();
    closeSurplusWindows();
    return 0;
}
