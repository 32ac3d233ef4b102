/*
 * Checks the keyed object that scripts and native code exchange, a reference-counted map from text
 * keys to variants. Values go in through typed setters or as whole variants and come out through
 * typed getters that convert them or fall back to a default. Nested objects come out as interfaces
 * with a reference of their own, so the tests also follow the reference counts. The last test
 * turns such an object into a Qt map and puts it into a method's return value.
 */
#include "uikit/js_api_util.h"
#include "uikit/js_json_object.h"

#include <gtest/gtest.h>

namespace {

/// A new object, released when the test ends.
KJSPtr<KJSJsonObject> newValue()
{
    // The object is born with one reference, and adopt takes that one over instead of adding a
    // second that nobody would release.
    return KJSPtr<KJSJsonObject>::adopt(new KJSJsonObject);
}

/// An interface that is not a JSON object.
class Other : public KJSRefCounted<IUnknown>
{
public:
    // Answers to the base interface alone, so a search for a JSON object inside a variant that
    // holds this must fail. The out pointer is set to null on failure and carries a new reference
    // on success.
    HRESULT QueryInterface(const QUuid& iid, void** out) override
    {
        *out = iid == IID_IUnknown ? this : nullptr;
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
};

} // namespace

TEST(JsonObject, KeepsOneValuePerKeyAndListsKeysInAscendingOrder)
{
    auto json = newValue();
    json->setString("b", "second");
    json->setInt("a", 1);
    // A second write under the same key replaces the first, so five writes leave four keys.
    json->setInt("a", 2);
    // A text value ends at its first null character, while a key keeps its null and whatever
    // follows it.
    json->setString("cut", QStringLiteral("before\u0000after"));
    json->setBool(QStringLiteral("with\u0000nul"), true);
    EXPECT_EQ(json->count(), 4);
    // The list starts with an entry to show that keys are appended and existing content stays.
    QVector<QString> keys{"kept"};
    json->keys(keys);
    EXPECT_EQ(keys, QVector<QString>({"kept", "a", "b", "cut", QStringLiteral("with\u0000nul")}));
    EXPECT_EQ(json->getInt("a", -1), 2);
    EXPECT_EQ(json->getString("cut", {}), "before");
    EXPECT_TRUE(json->contains(QStringLiteral("with\u0000nul")));
    EXPECT_FALSE(json->contains("with"));

    // There are more slots than items: the four keys fill slots 0 to 3 in key order, and slot 4
    // stays empty. Lists without slots are accepted as well.
    std::vector<KJSVariant> names(6);
    std::vector<KJSVariant> values(6);
    EXPECT_EQ(json->getItems(names, values), S_OK);
    EXPECT_EQ(names[0].toText(), "a");
    EXPECT_EQ(values[1].toText(), "second");
    EXPECT_TRUE(names[4].isEmpty());
    std::vector<KJSVariant> none;
    EXPECT_EQ(json->getItems(none, none), S_OK);

    EXPECT_EQ(json->clear(), S_OK);
    EXPECT_EQ(json->count(), 0);
    EXPECT_EQ(json->getInt("a", -1), -1);
}

TEST(JsonObject, TypedReadsConvertAndFallBackOnlyForMissingValues)
{
    auto json = newValue();
    json->setString("twelve", "12");
    json->setString("word", "abc");
    json->setInt("zero", 0);
    json->setInt("seven", 7);
    json->setInt("five", 5);
    EXPECT_EQ(json->getInt("twelve", -1), 12);
    // The key exists, so the default of -1 is not used: text that is no number reads as 0.
    EXPECT_EQ(json->getInt("word", -1), 0);
    EXPECT_EQ(json->getInt("missing", -1), -1);
    EXPECT_FALSE(json->getBool("zero", true));
    EXPECT_TRUE(json->getBool("seven", false));
    EXPECT_TRUE(json->getBool("missing", true));
    EXPECT_EQ(json->getString("five", "x"), "5");
    EXPECT_EQ(json->getString("missing", "x"), "x");
    EXPECT_EQ(json->getInt64("twelve", 0), 12);
    EXPECT_EQ(json->getDouble("twelve", 0), 12.0);

    // Starts with a value to show that a failed read empties the result instead of leaving the old
    // content.
    KJSVariant out(QStringLiteral("old"));
    EXPECT_EQ(json->getVariant("missing", &out), E_FAIL);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(json->getVariant("word", nullptr), E_FAIL);
}

TEST(JsonObject, HandsOutAnObjectOnlyFromAnInterfaceOfTypeNineOrThirteen)
{
    auto json = newValue();
    auto inner = newValue();
    auto other = KJSPtr<Other>::adopt(new Other);
    // The same object goes in under both interface type codes. The other entries hold text, a
    // number, a foreign interface or null, and each has to be refused.
    json->setValue("unknown", KJSVariant(inner.get(), VT_UNKNOWN));
    json->setValue("dispatch", KJSVariant(inner.get(), VT_DISPATCH));
    json->setValue("text kind", KJSVariant(QStringLiteral("not an object"), KJS_VT_TEXT));
    json->setString("text", "not an object");
    json->setInt("thirteen", 13);
    json->setValue("other", KJSVariant(other.get(), VT_UNKNOWN));
    json->setValue("null", KJSVariant::null());

    const std::pair<const char*, bool> cases[] = {
        {"unknown", true},   {"dispatch", true}, {"text kind", false}, {"text", false},
        {"thirteen", false}, {"other", false},   {"null", false},      {"missing", false},
    };
    for (const auto& [key, accepted] : cases) {
        // Null before each call, so a refused key must leave it null and an accepted one hands
        // over a reference to release.
        IJSONValue* out = nullptr;
        EXPECT_EQ(json->getObject(key, &out), accepted ? S_OK : E_FAIL) << key;
        EXPECT_EQ(out, accepted ? inner.get() : nullptr) << key;
        if (out)
            out->Release();
    }
    EXPECT_EQ(json->getObject("unknown", nullptr), E_FAIL);

    // The caller's reference is one of its own.
    IJSONValue* out = nullptr;
    ASSERT_EQ(json->getObject("unknown", &out), S_OK);
    // AddRef returns the new count, so one less is the count before this probe.
    const quint32 held = out->AddRef() - 1;
    out->Release();
    // The first release undoes the probe, this one gives back the reference from getObject. If
    // held was 4, the count must now be 3.
    out->Release();
    EXPECT_EQ(inner->AddRef() - 1, held - 1);
    inner->Release();

    void* base = nullptr;
    // A successful query adds a reference, which the Release below returns. The cast picks the
    // base part whose address the query hands out, since it may differ from that of the whole
    // object.
    EXPECT_EQ(json->QueryInterface(IID_IJSONValueBase, &base), S_OK);
    EXPECT_EQ(base, static_cast<IJSONValue*>(json.get()));
    json->Release();
    // A freshly made id matches no interface, so the query has to refuse it.
    EXPECT_EQ(json->QueryInterface(QUuid::createUuid(), &base), E_NOINTERFACE);
}

TEST(JsonObject, BecomesAQtMapWithItsNestedObjectsAndAnAnswerOfAMethod)
{
    auto json = newValue();
    auto inner = newValue();
    inner->setString("tagId", "7");
    json->setValue("inner", KJSVariant(inner.get()));
    json->setBool("isResidual", true);
    // 2 to the power of 40 is 1099511627776, too large for 32 bits, so a narrowing step on the way
    // to the map would show.
    json->setInt64("big", qint64(1) << 40);
    json->setValue("list", KJSVariant(KJSVariantList{KJSVariant(qint32(1)), KJSVariant(QStringLiteral("two"))}));
    json->setValue("text kind", KJSVariant(QStringLiteral("text"), KJS_VT_TEXT));

    const QVariantMap map = KJSApiUtil::convertJSVariantToQVariantMap(KJSVariant(json.get()));
    EXPECT_EQ(map.value("inner").toMap().value("tagId"), "7");
    EXPECT_EQ(map.value("isResidual"), true);
    EXPECT_EQ(map.value("big").toLongLong(), qint64(1) << 40);
    EXPECT_EQ(map.value("list"), QVariantList({1, "two"}));
    EXPECT_EQ(map.value("text kind"), "text");
    EXPECT_TRUE(KJSApiUtil::convertJSVariantToQVariantMap(KJSVariant(QStringLiteral("{}"), KJS_VT_TEXT)).isEmpty());

    KJSVariant result;
    // One result variable serves all three calls, so each must replace what the last one left. An
    // object becomes the result itself, -1 without an object gives text, and 5 gives an error
    // variant with that code.
    KJSApiUtil::setRetVal(result, -1, {}, json.get());
    EXPECT_EQ(result.unknown(), json.get());
    KJSApiUtil::setRetVal(result, -1, {});
    EXPECT_EQ(result.type(), VT_BSTR);
    KJSApiUtil::setRetVal(result, 5, {});
    EXPECT_EQ(result.errorCode(), 5);
    EXPECT_EQ(KJSApiUtil::convertQJsonObjectToJsonString(QJsonObject{{"a", 1}}), R"({"a":1})");
}
