#pragma once

#include "labelsync/document_label_sync.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/cloud_svr_proxy.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "uikit/account_sdk.h"

#include "host/uikit/with_application.h"
#include "support/files.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

/// The frame's cloud-service proxy, keeping each call for the test to answer in place of the service.
class RecordingFrameProxy : public KVelkaCloudSvrProxy
{
public:
    struct Call
    {
        QString callName;
        QString method;
        std::map<std::string, std::string> arguments;
        QStringList list;
        QPointer<QObject> receiver;
        QString replySlot;
        QString requestId;

        QString argument(const char* key) const
        {
            const auto found = arguments.find(key);
            return found == arguments.end() ? QString() : QString::fromStdString(found->second);
        }
        /// The "data" argument of a label message, read as JSON.
        QJsonObject message() const { return QJsonDocument::fromJson(argument("data").toUtf8()).object(); }
    };

    using KVelkaCloudSvrProxy::KVelkaCloudSvrProxy;

    QString asyncCall(const QString& callName, QGenericArgument argument, QObject* receiver,
                      const QString& replySlot) override
    {
        if (refused.contains(callName))
            return {};
        if (callName != QLatin1String("lumoIpcCall"))
            return record({callName, {}, {}, {}, receiver, replySlot, {}});
        const auto& ipc = *static_cast<const qor::lumo::LumoIpcArg*>(argument.data());
        if (refused.contains(QString::fromStdString(ipc.method)))
            return {};
        return record({callName, QString::fromStdString(ipc.method), ipc.argMap, {}, receiver, replySlot, {}});
    }

    QString asyncCall(const QString& callName, const QStringList& arguments, QObject* receiver,
                      const QString& replySlot) override
    {
        if (refused.contains(callName))
            return {};
        return record({callName, {}, {}, arguments, receiver, replySlot, {}});
    }

    bool getUserInfo(KCloudUserInfo& info) const override
    {
        const bool signedIn = KVelkaCloudSvrProxy::getUserInfo(info);
        info.cachePath = cachePath;
        return signedIn;
    }

    /// The calls of one method, in order.
    std::vector<Call> callsOf(const QString& method) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.method == method || call.callName == method)
                found.push_back(call);
        return found;
    }

    /// The label messages sent to other devices, by their command.
    std::vector<QJsonObject> messages(const QString& cmd = {}) const
    {
        std::vector<QJsonObject> found;
        for (const Call& call : callsOf("sendFileLabelOnlineMsg"))
            if (cmd.isEmpty() || call.message().value("cmd").toString() == cmd)
                found.push_back(call.message());
        return found;
    }
    std::vector<QString> commands() const
    {
        std::vector<QString> found;
        for (const Call& call : callsOf("sendFileLabelOnlineMsg"))
            found.push_back(call.message().value("cmd").toString());
        return found;
    }

    void answer(const Call& call, bool ok, const qor::lumo::LumoIpcResult& result = {})
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(call.receiver, call.replySlot.toLatin1(), Q_ARG(bool, ok),
                                              Q_ARG(QString, call.requestId),
                                              QGenericArgument("LumoIpcResult", &result)));
    }

    /// Answers a call of a list of texts.
    void answer(const Call& call, const KRpcResponse& response)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(call.receiver, call.replySlot.toLatin1(), Q_ARG(bool, true),
                                              Q_ARG(QString, call.requestId), Q_ARG(KRpcResponse, response)));
    }

    static qor::lumo::LumoIpcResult result(int state, std::map<std::string, std::string> values = {})
    {
        qor::lumo::LumoIpcResult result;
        result.state = state;
        result.resultMap = std::move(values);
        return result;
    }

    /// Methods (or call names) that are not sent: their request id is empty.
    QStringList refused;
    QString cachePath = temporaryPath("cache");
    std::vector<Call> calls;

private:
    QString record(Call call)
    {
        call.requestId = "request-" + QString::number(calls.size() + 1);
        calls.push_back(call);
        return call.requestId;
    }
};

/// The frame's application with a recording cloud-service proxy.
class HandOverApplication : public KVelkaApplication
{
public:
    using KVelkaApplication::KVelkaApplication;

    RecordingFrameProxy* cloudSvrProxy() const override { return cloud; }

    RecordingFrameProxy* const cloud = new RecordingFrameProxy(getAccountSDK(), this);
};

/// This PC signed in as "u1" with a window of real documents, whose document label sync hears label messages as the
/// cloud service broadcasts them.
class HandOver : public WithApplication<HandOverApplication>
{
public:
    static constexpr auto kUser = "u1";
    static constexpr auto kPeer = "peer-device";

    void SetUp() override
    {
        application.getAccountSDK()->signIn(kUser);
        sync()->init();
        window = application.createMainWindow();
    }

    static KDocumentLabelSync* sync() { return KDocumentLabelSync::instance(); }
    RecordingFrameProxy& cloud() const { return *application.cloud; }

    KVelkaQorSubPage* open(const QString& path)
    {
        window->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, true, 0);
        return KVelkaQorSubPage::findByPath(QFileInfo(path).absoluteFilePath());
    }

    /// A document with unsaved text "<name> edited".
    KVelkaQorSubPage* openEdited(const QString& name)
    {
        KVelkaQorSubPage* page = open(writeTemporaryFile(name, "saved"));
        if (page)
            page->setText(name + " edited");
        return page;
    }

    static QString uuidOf(KVelkaSubPage* page) { return KDocumentLabelSync::makeFileUuid(page->widgetType(), page); }

    bool isOpen(const QPointer<KVelkaQorSubPage>& page) const
    {
        return page && window->centralArea()->subPages()->contains(page);
    }

    /// A label message from a device of `user`, as the service broadcasts it. "relay_file" and "close_file" carry
    /// their request in Base64.
    void receive(const QString& cmd, const QJsonObject& data, const QString& user = kUser)
    {
        const QByteArray request =
            QJsonDocument(QJsonObject{{"cmd", cmd}, {"data", data}}).toJson(QJsonDocument::Compact);
        const bool encoded = cmd == "relay_file" || cmd == "close_file";
        const QJsonObject notice{{"app_id", "qor-dedivo"},
                                 {"user_id", user},
                                 {"device_id", kPeer},
                                 {"cmd", cmd},
                                 {"data", QString::fromUtf8(encoded ? request.toBase64() : request)}};
        emit cloud().lumoEventObject()->signal_broadcast(
            "act=broadcast&fileLabelMessageNotice="
            + QString::fromUtf8(QJsonDocument(notice).toJson(QJsonDocument::Compact)));
    }

    void receiveRelay(const QString& cmd, KVelkaSubPage* page, double ftype = 1, const QString& fid = {})
    {
        receive(cmd, {{"ftype", ftype}, {"fid", fid}, {"uuid", uuidOf(page)}, {"upload_conf", QJsonObject{}}});
    }

    /// Starts the upload that the last "uploadFileToCloudNoCache" asked for as task `taskId`.
    void startUpload(const QString& taskId)
    {
        const auto uploads = cloud().callsOf("uploadFileToCloudNoCache");
        ASSERT_FALSE(uploads.empty());
        cloud().answer(uploads.back(), true, RecordingFrameProxy::result(0, {{"taskId", taskId.toStdString()}}));
    }

    /// Waits for the next status poll and answers it with `state` for `taskId`.
    void answerPoll(const QString& taskId, const QJsonObject& state, bool ok = true)
    {
        const size_t before = cloud().callsOf("getNoCacheTasksStatus").size();
        ASSERT_TRUE(waitUntil([&] { return cloud().callsOf("getNoCacheTasksStatus").size() > before; }));
        const QString text = QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
        cloud().answer(cloud().callsOf("getNoCacheTasksStatus").back(), ok,
                       RecordingFrameProxy::result(0, {{taskId.toStdString(), text.toStdString()}}));
    }

    KVelkaMainWindow* window = nullptr;
};
