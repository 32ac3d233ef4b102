#pragma once

#include <json/json.h>

#include <optional>
#include <string>

/// The device bus's JSON: compact UTF-8 text without a final line feed, members in byte order of their keys.
namespace qor::cloud::json {

std::string write(const Json::Value& value);

/// The object that `text` holds, or nothing when it is not JSON or not an object. Never throws.
std::optional<Json::Value> readObject(const std::string& text);

/// A member of `object` of the named kind, or nothing when it is missing or of another kind.
std::optional<std::string> text(const Json::Value& object, const char* key);
std::optional<int> int32(const Json::Value& object, const char* key);
std::optional<Json::Value> object(const Json::Value& object, const char* key);
std::optional<Json::Value> array(const Json::Value& object, const char* key);

} // namespace qor::cloud::json
