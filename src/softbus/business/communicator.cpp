#include "softbus/business/communicator.h"

#include "softbus/protocol/wire_codec.h"

#include "platform/loaded_library.h"

namespace SoftBus::Business {

namespace {

constexpr auto kCoreLibrary = "libmirtalhub.so";

using Export::Callback;

template<typename Function>
Function coreExport(const char* name)
{
    return reinterpret_cast<Function>(symbolOfLoadedLibrary(kCoreLibrary, name));
}

Callback boundToDispatch(ContentCallback callback)
{
    return [callback = std::move(callback)](int code, const std::string& text) {
        return parseAndDispatch(callback, code, text);
    };
}

/// Hands `text` to the export, or tells the callback at once that it is missing.
template<typename Function>
int callCore(Function function, const std::string& text, ContentCallback callback)
{
    Callback bound = boundToDispatch(std::move(callback));
    if (!function)
        bound(Error::kCoreExportMissing, {});
    else
        function(text, std::move(bound));
    return Error::kSuccess;
}

} // namespace

CobLifeState parseAndDispatch(const ContentCallback& callback, int code, const std::string& text)
{
    if (code != Error::kSuccess)
        return callback(code, {});
    CommunicationContent content;
    if (!Protocol::communicationContentFromJson(text, content))
        return callback(Error::kUnreadable, {});
    return callback(Error::kSuccess, content);
}

int KCommunicator::send(const CommunicationContent& content, ContentCallback callback)
{
    static const Export::SoftBusSendFunction function = coreExport<Export::SoftBusSendFunction>("SoftBusSend");
    return callCore(function, Protocol::communicationContentToJson(content), std::move(callback));
}

int KCommunicator::listenMessage(const Operation& operation, ContentCallback callback)
{
    static const Export::SoftBusListenMessageFunction function =
        coreExport<Export::SoftBusListenMessageFunction>("SoftBusListenMessage");
    return callCore(function, Protocol::operationToJson(operation), std::move(callback));
}

bool softBusCoreLoaded()
{
    static const bool loaded = isLibraryLoaded(kCoreLibrary);
    return loaded;
}

} // namespace SoftBus::Business
