#pragma once

#include "softbus/business/communicator_proxy.h"

#include "fake_channel.h"
#include "host/uikit/web_view_fixture.h"
#include "support/wait.h"
#include "uikit/js_api_event_handler.h"

#include <QJsonDocument>
#include <QSignalSpy>

/// A real page with a bridge, whose device-bus handlers work over a channel that the test plays the bus for.
class DevicePageTest : public WebViewTest
{
protected:
    void SetUp() override
    {
        openFixture();
        ASSERT_NE(pageObject->eventHandler(), nullptr);
        events.emplace(pageObject->eventHandler(), &KxJSApiEventHandler::eventBroadcast);
    }

    /// Registers `handler` for the name space "device".
    void serve(KxWebViewJSApiHandler* handler) { pageObject->setHandler("device", handler); }

    /// Calls "device.<method>" from the page with the JSON text `params`; gives the label of its answer.
    QString call(const QString& method, const QString& params = "{}")
    {
        QString label = method + "#" + QString::number(++m_calls);
        view.executeJavaScript(QString("report('%1', kvelka.call('device.%2', %3));").arg(label, method, params));
        return label;
    }

    /// The answer of a call, as compact JSON text, once the page has it.
    std::string answer(const QString& label)
    {
        const QVariantMap report = pageObject->waitForReport(label);
        return JsonHelper::convertVariantToString(report.value("value")).toStdString();
    }

    /// Whether a call has been answered by now; a page's answer takes a turn of the event loop or two.
    bool answered(const QString& label)
    {
        drainEvents();
        return pageObject->reported(label).has_value();
    }

    /// Waits for `count` events in all; gives the event `index` as "name payload".
    std::string event(int index, int count)
    {
        if (!waitUntil([&] { return events->count() >= count; })) {
            ADD_FAILURE() << "only " << events->count() << " events";
            return {};
        }
        return (events->at(index).at(0).toString() + " " + events->at(index).at(1).toString()).toStdString();
    }

    /// Runs the page calls made so far up to the handler, so that the channel has their requests.
    void waitForRequests(size_t count)
    {
        ASSERT_TRUE(waitUntil([&] { return channel->requests().size() >= count; }))
            << channel->requests().size() << " requests";
    }

    void waitForSubscriptions(const SoftBus::Protocol::Operation& operation, int count)
    {
        ASSERT_TRUE(waitUntil([&] { return channel->subscriptionsOf(operation) >= count; }));
    }

    FakeChannel* channel = new FakeChannel;
    SoftBus::Business::KCommunicatorProxy proxy{std::unique_ptr<SoftBus::Business::IKCommunicator>(channel)};
    std::optional<QSignalSpy> events;

private:
    int m_calls = 0;
};
