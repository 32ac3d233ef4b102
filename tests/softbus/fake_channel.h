#pragma once

#include "softbus/business/communicator.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

/// A device-bus channel that the test plays the bus for: it keeps every request and subscription, and hands them
/// replies and notices from whichever thread the test chooses.
class FakeChannel : public SoftBus::Business::IKCommunicator
{
public:
    using CobLifeState = SoftBus::Business::CobLifeState;
    using Content = SoftBus::Business::CommunicationContent;
    using Callback = SoftBus::Business::ContentCallback;
    using Operation = SoftBus::Protocol::Operation;

    struct Request
    {
        Content content;
        Callback callback;
    };

    struct Subscription
    {
        Operation operation;
        Callback callback;
    };

    int send(const Content& content, Callback callback) override
    {
        const std::lock_guard lock(m_mutex);
        if (sendResult == 0)
            m_requests.push_back({content, std::move(callback)});
        return sendResult;
    }

    int listenMessage(const Operation& operation, Callback callback) override
    {
        const std::lock_guard lock(m_mutex);
        m_subscriptions.push_back({operation, std::move(callback)});
        return 0;
    }

    std::vector<Request> requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

    std::vector<Content> requestsOf(const Operation& operation) const
    {
        std::vector<Content> found;
        for (const Request& request : requests())
            if (request.content.operation == operation)
                found.push_back(request.content);
        return found;
    }

    int subscriptionsOf(const Operation& operation) const
    {
        const std::lock_guard lock(m_mutex);
        return int(std::count_if(m_subscriptions.begin(), m_subscriptions.end(), [&](const Subscription& subscription) {
            return subscription.operation == operation;
        }));
    }

    /// Replies to the request made `index`-th, as the bus would: it keeps the callback unless it answered Finished.
    CobLifeState reply(size_t index, int code, const QString& body = {}, qint32 channelType = 0)
    {
        Content content;
        content.body = body;
        content.channelType = channelType;
        return reply(index, code, content);
    }

    CobLifeState reply(size_t index, int code, const Content& content)
    {
        Callback callback;
        {
            const std::lock_guard lock(m_mutex);
            callback = m_requests.at(index).callback;
        }
        return callback(code, content);
    }

    /// Replies to the last request of `operation`.
    CobLifeState replyToLast(const Operation& operation, int code, const QString& body = {})
    {
        const std::vector<Request> all = requests();
        for (size_t index = all.size(); index-- > 0;)
            if (all[index].content.operation == operation)
                return reply(index, code, body);
        ADD_FAILURE() << "no request of (" << operation.type << ", " << operation.ability << ")";
        return CobLifeState::Finished;
    }

    /// Hands a notice to every live subscription of `operation`, as the bus would.
    void notify(const Operation& operation, int code, const QString& body = {}, qint32 channelType = 0)
    {
        Content content;
        content.operation = operation;
        content.body = body;
        content.channelType = channelType;
        std::vector<Subscription*> matching;
        {
            const std::lock_guard lock(m_mutex);
            for (Subscription& subscription : m_subscriptions)
                if (subscription.operation == operation && subscription.callback)
                    matching.push_back(&subscription);
        }
        for (Subscription* subscription : matching)
            if (subscription->callback(code, content) == CobLifeState::Finished)
                subscription->callback = nullptr;
    }

    /// Forgets every subscription, as the IPC channel does when it reconnects.
    void dropSubscriptions()
    {
        const std::lock_guard lock(m_mutex);
        m_subscriptions.clear();
    }

    int sendResult = 0;

private:
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::list<Subscription> m_subscriptions; // stays in place while a notice walks it
};
