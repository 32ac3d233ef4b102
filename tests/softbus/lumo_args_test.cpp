#include "cloud/lumo_types.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;
using testing::ElementsAre;

namespace {

/// A buffer with a binary protocol over it, as the cloud-service proxy uses.
struct Wire
{
    std::shared_ptr<TMemoryBuffer> buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol protocol{buffer};
};

/// The id and type of each field that `written` put on the wire, in order.
std::vector<std::pair<int16_t, TType>> fieldsOf(const apache::thrift::TBase& written)
{
    Wire wire;
    written.write(&wire.protocol);
    std::string name;
    wire.protocol.readStructBegin(name);
    std::vector<std::pair<int16_t, TType>> fields;
    for (;;) {
        TType type;
        int16_t id;
        wire.protocol.readFieldBegin(name, type, id);
        if (type == apache::thrift::protocol::T_STOP)
            break;
        fields.emplace_back(id, type);
        wire.protocol.skip(type);
        wire.protocol.readFieldEnd();
    }
    return fields;
}

/// Reads a LumoIpcArg from a struct that `writeFields` puts on the wire field by field.
qor::lumo::LumoIpcArg readArg(const std::function<void(TBinaryProtocol&)>& writeFields)
{
    Wire wire;
    wire.protocol.writeStructBegin("LumoIpcArg");
    writeFields(wire.protocol);
    wire.protocol.writeFieldStop();
    wire.protocol.writeStructEnd();
    qor::lumo::LumoIpcArg argument;
    argument.read(&wire.protocol);
    return argument;
}

void writeText(TBinaryProtocol& protocol, int16_t id, const std::string& text)
{
    protocol.writeFieldBegin("", apache::thrift::protocol::T_STRING, id);
    protocol.writeString(text);
    protocol.writeFieldEnd();
}

void writeMap(TBinaryProtocol& protocol, int16_t id, const std::vector<std::pair<std::string, std::string>>& entries)
{
    protocol.writeFieldBegin("", apache::thrift::protocol::T_MAP, id);
    protocol.writeMapBegin(apache::thrift::protocol::T_STRING, apache::thrift::protocol::T_STRING,
                           uint32_t(entries.size()));
    for (const auto& [key, value] : entries) {
        protocol.writeString(key);
        protocol.writeString(value);
    }
    protocol.writeMapEnd();
    protocol.writeFieldEnd();
}

TProtocolException::TProtocolExceptionType failureOf(const std::function<void(TBinaryProtocol&)>& writeFields)
{
    try {
        readArg(writeFields);
    } catch (const TProtocolException& failure) {
        return failure.getType();
    }
    return TProtocolException::UNKNOWN;
}

} // namespace

TEST(LumoArgs, EveryFieldIsWrittenWhateverItHolds)
{
    using apache::thrift::protocol::T_BOOL;
    using apache::thrift::protocol::T_I32;
    using apache::thrift::protocol::T_MAP;
    using apache::thrift::protocol::T_STRING;
    EXPECT_THAT(
        fieldsOf(qor::lumo::LumoIpcArg()),
        ElementsAre(std::pair(int16_t(1), T_STRING), std::pair(int16_t(2), T_STRING), std::pair(int16_t(3), T_MAP)));
    EXPECT_THAT(fieldsOf(qor::lumo::GetCloudFileInfoArg()),
                ElementsAre(std::pair(int16_t(1), T_STRING), std::pair(int16_t(2), T_STRING),
                            std::pair(int16_t(3), T_BOOL), std::pair(int16_t(4), T_BOOL),
                            std::pair(int16_t(5), T_MAP)));
    EXPECT_THAT(fieldsOf(qor::lumo::GetStorageInfoArg()),
                ElementsAre(std::pair(int16_t(1), T_STRING), std::pair(int16_t(2), T_MAP)));
    EXPECT_THAT(fieldsOf(qor::lumo::NotifyActionsMapArg()),
                ElementsAre(std::pair(int16_t(1), T_I32), std::pair(int16_t(2), T_MAP), std::pair(int16_t(3), T_MAP)));
}

TEST(LumoArgs, AMapGoesInByteOrderOfItsKeysAndComesBackWhole)
{
    qor::lumo::LumoIpcArg argument;
    argument.method = "sendFileLabelOnlineMsg";
    argument.argMap = {{"content", "Привет"}, {"__method__", "send"}, {"app_id", "qor-dedivo"}};
    Wire wire;
    argument.write(&wire.protocol);
    const std::string bytes = wire.buffer->getBufferAsString();
    EXPECT_LT(bytes.find("__method__"), bytes.find("app_id"));
    EXPECT_LT(bytes.find("app_id"), bytes.find("content"));

    qor::lumo::LumoIpcArg back;
    back.read(&wire.protocol);
    EXPECT_EQ(back, argument);
}

TEST(LumoArgs, ReadingWantsEveryRequiredField)
{
    EXPECT_EQ(failureOf([](TBinaryProtocol& protocol) {
                  writeText(protocol, 1, "");
                  writeMap(protocol, 3, {});
              }),
              TProtocolException::INVALID_DATA);
    EXPECT_EQ(failureOf([](TBinaryProtocol& protocol) {
                  protocol.writeFieldBegin("", apache::thrift::protocol::T_I32, 1);
                  protocol.writeI32(5);
                  protocol.writeFieldEnd();
                  writeText(protocol, 2, "m");
                  writeMap(protocol, 3, {});
              }),
              TProtocolException::INVALID_DATA)
        << "a field of the wrong type is skipped, and so missing";
}

TEST(LumoArgs, ReadingSkipsUnknownFieldsAndKeepsTheLastOfARepeatedKey)
{
    const qor::lumo::LumoIpcArg argument = readArg([](TBinaryProtocol& protocol) {
        writeText(protocol, 9, "from a later version");
        writeText(protocol, 1, "ns");
        writeText(protocol, 2, "m");
        writeMap(protocol, 3, {{"k", "first"}, {"k", "second"}});
    });
    EXPECT_EQ(argument.nameSpace, "ns");
    EXPECT_EQ(argument.argMap, (std::map<std::string, std::string>{{"k", "second"}}));
}
