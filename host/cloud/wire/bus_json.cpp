/*
 * Writes and reads JSON text through jsoncpp and gives typed access to an object's members. The
 * typed getters go through one lookup that never fails, so a missing member and one of the wrong
 * kind both end as an empty optional.
 */
#include "cloud/wire/bus_json.h"

#include <cstring>
#include <memory>

namespace qor::cloud::json {

namespace {

const Json::Value& member(const Json::Value& object, const char* key)
{
    static const Json::Value missing;
    // The check on the kind comes first because find() throws on a value that is neither an object
    // nor null.
    const Json::Value* found = object.isObject() ? object.find(key, key + std::strlen(key)) : nullptr;
    return found ? *found : missing;
}

} // namespace

std::string write(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

std::optional<Json::Value> readObject(const std::string& text)
{
    // The parser reports bad syntax by returning false but throws when the nesting is too deep;
    // both end as nothing.
    try {
        const Json::CharReaderBuilder builder;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
            return std::nullopt;
        return root;
    } catch (const Json::Exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> text(const Json::Value& object, const char* key)
{
    const Json::Value& value = member(object, key);
    return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

std::optional<int> int32(const Json::Value& object, const char* key)
{
    const Json::Value& value = member(object, key);
    // A whole number written as 3.0 passes as 3, while 3.5, "3" and 2147483648 give nothing.
    return value.isInt() ? std::optional(value.asInt()) : std::nullopt;
}

std::optional<Json::Value> object(const Json::Value& object, const char* key)
{
    const Json::Value& value = member(object, key);
    return value.isObject() ? std::optional(value) : std::nullopt;
}

std::optional<Json::Value> array(const Json::Value& object, const char* key)
{
    const Json::Value& value = member(object, key);
    return value.isArray() ? std::optional(value) : std::nullopt;
}

} // namespace qor::cloud::json
