/*
 * Checks the tagged value that carries arguments and results between scripts and native code. The
 * first two tests pin the numeric type codes and the conversions between text, numbers and truth
 * values. The others follow ownership: interfaces are held by reference count under two type
 * codes, and copies stay valid after the value they came from is cleared. A small counted object
 * reports its own deletion, which shows when the last variant has let go.
 */
#include "uikit/js_variant.h"

#include <gtest/gtest.h>

namespace {

/// An interface object that counts what is done to it.
class Counted : public KJSRefCounted<IUnknown>
{
public:
    // The flag is passed by reference and must outlive the object, since it is written in the
    // destructor and read afterwards.
    explicit Counted(bool& deleted)
        : m_deleted(deleted)
    {
    }
    ~Counted() override { m_deleted = true; }

    HRESULT QueryInterface(const QUuid& iid, void** out) override
    {
        *out = iid == IID_IUnknown ? this : nullptr;
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

private:
    bool& m_deleted;
};

} // namespace

TEST(JsVariant, SpeaksTheTypeCodesAndResultsExtensionObjectsAreWrittenAgainst)
{
    EXPECT_EQ(S_OK, 0);
    EXPECT_EQ(S_FALSE, 1);
    // Failure codes have the top bit set and are negative as signed numbers, so they are cast
    // before being compared with the unsigned literals.
    EXPECT_EQ(quint32(E_NOINTERFACE), 0x80004002u);
    EXPECT_EQ(quint32(E_FAIL), 0x80004005u);
    EXPECT_EQ(quint32(E_OUTOFMEMORY), 0x8007000Eu);
    // Success means not negative rather than zero: S_FALSE is 1 and still succeeds.
    EXPECT_TRUE(succeeded(S_FALSE));
    EXPECT_FALSE(succeeded(E_FAIL));

    // The numbers are written out because code built elsewhere relies on them: a renumbered
    // constant would make it misread values.
    const std::pair<VARTYPE, int> codes[] = {
        {VT_EMPTY, 0},          {VT_NULL, 1},          {VT_I4, 3},         {VT_R8, 5},
        {VT_BSTR, 8},           {VT_DISPATCH, 9},      {VT_ERROR, 10},     {VT_BOOL, 11},
        {VT_VARIANT, 12},       {VT_UNKNOWN, 13},      {VT_I8, 20},        {KJS_VT_ARRAY, 27},
        {VT_LPSTR, 30},         {VT_LPWSTR, 31},       {VT_BYREF, 0x4000}, {KJS_VT_JSON, 0x8004},
        {KJS_VT_BLOCK, 0x8007}, {KJS_VT_TEXT, 0x800D},
    };
    for (const auto& [type, code] : codes)
        EXPECT_EQ(type, code);

    // The C++ type of the argument chooses the type code, hence the explicit casts. Text can be
    // given another kind by a second argument.
    EXPECT_EQ(KJSVariant(true).type(), VT_BOOL);
    EXPECT_EQ(KJSVariant(qint32(1)).type(), VT_I4);
    EXPECT_EQ(KJSVariant(qint64(1)).type(), VT_I8);
    EXPECT_EQ(KJSVariant(1.5).type(), VT_R8);
    EXPECT_EQ(KJSVariant(QStringLiteral("a")).type(), VT_BSTR);
    EXPECT_EQ(KJSVariant(QStringLiteral("a"), KJS_VT_TEXT).type(), KJS_VT_TEXT);
    EXPECT_EQ(KJSVariant::error(E_OUTOFMEMORY).type(), VT_ERROR);
    EXPECT_EQ(KJSVariant::error(E_OUTOFMEMORY).errorCode(), E_OUTOFMEMORY);
}

TEST(JsVariant, ConvertsLikeTheCoreAndKeepsTheValueWhenItCannot)
{
    struct Case
    {
        KJSVariant value;
        QString text;
        qint32 number;
        bool truth;
    };
    // Each row gives a value and its reading as text, integer and truth. True reads as "True" and
    // -1, 2.5 reads as 2, and text that is no number reads as 0 and false. Text with a null
    // character ends there, so "cut" is all that remains.
    const Case cases[] = {
        {KJSVariant(QStringLiteral("12")), "12", 12, true},
        {KJSVariant(QStringLiteral("abc")), "abc", 0, false},
        {KJSVariant(qint32(5)), "5", 5, true},
        {KJSVariant(qint32(0)), "0", 0, false},
        {KJSVariant(true), "True", -1, true},
        {KJSVariant(2.5), "2.5", 2, true},
        {KJSVariant(QStringLiteral("false")), "false", 0, false},
        {KJSVariant(QStringLiteral("cut\u0000off")), "cut", 0, false},
        {KJSVariant(QStringLiteral("kind"), KJS_VT_TEXT), "kind", 0, false},
        {KJSVariant(), "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.value.toText(), c.text);
        EXPECT_EQ(c.value.toInt(), c.number);
        EXPECT_EQ(c.value.toBool(), c.truth);
    }

    KJSVariant word(QStringLiteral("abc"));
    // A failed change must leave both type and content as they were, so callers can go on using
    // the value.
    EXPECT_EQ(word.changeType(VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(word.type(), VT_BSTR);
    EXPECT_EQ(word.toText(), "abc");
    KJSVariant number(QStringLiteral("7"));
    EXPECT_EQ(number.changeType(VT_I8), S_OK);
    EXPECT_EQ(number.type(), VT_I8);
    EXPECT_EQ(number.toInt64(), 7);
}

TEST(JsVariant, HoldsAnInterfaceOnlyAsTypeNineOrThirteen)
{
    bool deleted = false;
    // Starts with one reference, owned by this function until it is released below.
    auto* object = new Counted(deleted);
    {
        const KJSVariant unknown(object, VT_UNKNOWN);
        const KJSVariant dispatch(object, VT_DISPATCH);
        object->Release(); // the variants hold it now
        EXPECT_FALSE(deleted);
        EXPECT_EQ(unknown.unknown(), object);
        EXPECT_EQ(dispatch.unknown(), object);

        // Kinds whose low bits read 9 or 13 hold no interface, and none converts into one.
        const KJSVariant lookAlikes[] = {KJSVariant(QStringLiteral("text"), KJS_VT_TEXT),
                                         KJSVariant(QStringLiteral("0x8009")), KJSVariant(qint32(13)),
                                         KJSVariant(qint64(9)), KJSVariant()};
        // KJS_VT_TEXT is 0x800D, whose low byte is 13, the code of VT_UNKNOWN. A check of the low
        // bits alone would take a text for an interface pointer, so the whole code has to be
        // compared.
        for (const KJSVariant& value : lookAlikes) {
            EXPECT_EQ(value.unknown(), nullptr) << value.type();
            KJSVariant converted;
            EXPECT_FALSE(succeeded(converted.changeType(VT_UNKNOWN, &value))) << value.type();
        }
        KJSVariant converted;
        // Converts from another variant: type 9 becomes type 13 and the pointer stays the same.
        ASSERT_EQ(converted.changeType(VT_UNKNOWN, &dispatch), S_OK);
        EXPECT_EQ(converted.type(), VT_UNKNOWN);
        EXPECT_EQ(converted.unknown(), object);
    }
    // The variants were destroyed with the block, so their references are gone and the object with
    // them.
    EXPECT_TRUE(deleted);
}

TEST(JsVariant, CopiesKeepTheirTextWhenTheFirstIsCleared)
{
    KJSVariant first(QStringLiteral("shared"));
    const KJSVariant copy = first;
    EXPECT_EQ(first.clear(), S_OK);
    EXPECT_EQ(first.type(), VT_EMPTY);
    EXPECT_EQ(copy.toText(), "shared");

    // The assignment fills the cleared variant again and returns it, so the move takes from first
    // and leaves copy untouched.
    KJSVariant moved = std::move(first = copy);
    EXPECT_EQ(moved, copy);
    // Equality includes the type code: the same text under another kind is a different value.
    EXPECT_NE(moved, KJSVariant(QStringLiteral("shared"), KJS_VT_TEXT));

    const KJSVariant list(KJSVariantList{KJSVariant(qint32(1)), KJSVariant(QStringLiteral("two"))});
    EXPECT_EQ(list.type(), KJS_VT_ARRAY);
    ASSERT_EQ(list.list().size(), 2u);
    EXPECT_EQ(list.list()[1].toText(), "two");
    // Asking a text for its list gives an empty list, not a failure.
    EXPECT_TRUE(copy.list().empty());
}
