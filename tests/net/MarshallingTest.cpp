/*
 * Checks how call arguments become broker parameters and how numbers are written and read back.
 * FloatParamText is tested by itself, while the other tests send arguments to the echo procedure
 * and compare what the server says it received. Numbers are tried under a comma locale as well,
 * since the server's format must not follow the user's settings.
 */
#include "NetFixture.h"

#include "net/QLNet.h"
#include "net/RPCMarshalling.h"
#include "support/CommaLocale.h"
#include "support/QtPrinters.h"

#include <cmath>
#include <limits>

namespace {

TEST(FloatParamText, IsPlainDecimalTextWithAPoint) {
    struct Case {
        double value;
        QString expected;
    } const cases[] = {
        {3230705.143, "3230705.143"},              // a Tabulon date goes exactly as written
        {3230705.143015, "3230705.143015"},
        {3230705, "3230705"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},                         // 15 significant digits
        {1.0 / 3, "0.333333333333333"},
        {1e20, "100000000000000000000"},            // never an exponent
        {1.5e-10, "0.00000000015"},
        {1e-13, "0.0000000000001"},
        {5e-14, "0"},                               // below 1e-13
        {-5e-14, "0"},
        {-0.0, "0"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatParamText(c.value), c.expected);
    }
    // From here to the end of the test the decimal separator is a comma, and the text must still
    // come out with a point.
    CommaLocale comma;
    EXPECT_EQ(FloatParamText(3230705.143), "3230705.143");
    EXPECT_EQ(FloatParamText(1234567.5), "1234567.5");
}

// A custom argument that fills its own parameter.
class TReferenceTo : public IQLCustomParam {
public:
    // Holds the name by value, so the argument does not depend on the caller's string staying
    // alive.
    explicit TReferenceTo(QString Name) : FName(std::move(Name)) {}
    void FillParam(TParamRecord& Param) const override {
        Param.SetPType(TParamType::reference);
        Param.SetValue(FName);
    }

private:
    QString FName;
};

class Marshalling : public NetFixture {};

// What the server receives for each kind of argument: "XTEST ECHO" answers one line per
// parameter, "<number>^<type digit>^<value>" (0 literal, 1 reference, 2 list, 4 empty).
TEST_F(Marshalling, EveryKindReachesTheServerAsItsParameter) {
    ASSERT_TRUE(Connect());
    TStringList three;
    three.Assign(QStringList{"a", "b", "c"});
    const TStringList none;
    const TReferenceTo reference("^TMP(1)");
    // In "1^1^^TMP(1)" the first 1 is the parameter's number, the second its type, and the value
    // is "^TMP(1)": a leading chr(1) marks a text as a reference and is dropped, while a later one
    // stays in the text. 9007199254740993 is 2^53 + 1, which a double cannot hold, so that case
    // fails if integers pass through floating point.
    struct Case {
        const char* what;
        TRPCArgs args;
        QStringList expected;
    } const cases[] = {
        {"integer", {42}, {"1^0^42"}},
        {"64-bit integer", {qint64(9007199254740993)}, {"1^0^9007199254740993"}},
        {"booleans", {true, false}, {"1^0^1", "2^0^0"}},
        {"characters", {'a', QChar(u'é')}, {"1^0^a", "2^0^é"}},
        {"the characters with code 0", {'\0', QChar()}, {"1^0^", "2^0^"}},
        {"a Tabulon date", {3230705.143015}, {"1^0^3230705.143015"}},
        {"a tiny float", {5e-14}, {"1^0^0"}},
        {"texts", {"abc", QString("d e")}, {"1^0^abc", "2^0^d e"}},
        {"an empty text", {QString()}, {"1^0^"}},
        {"references", {"\x01^TMP(1)", QString(QChar(1)) + "X"}, {"1^1^^TMP(1)", "2^1^X"}},
        {"chr(1) later in a text", {QString("a") + QChar(1)}, {"1^0^a\\x01"}},
        {"a list", {three}, {"1^2^1=a^2=b^3=c"}},
        {"an empty list", {none}, {"1^2^"}},
        {"nil first: no parameters", {nullptr}, {}},
        {"nil later: an empty parameter", {"x", nullptr}, {"1^0^x", "2^4^"}},
        {"a custom parameter", {reference}, {"1^1^^TMP(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStringList reply;
        // The list form is used because the reply has a line for each parameter, and none at all
        // when nil comes first.
        RemoteCallList(&reply, "XTEST ECHO", c.args);
        EXPECT_EQ(reply.ToQStringList(), c.expected);
    }
}

TEST_F(Marshalling, NumbersKeepThePointUnderACommaLocale) {
    ASSERT_TRUE(Connect());
    // Switched after connecting, so that only the calls below run under the comma.
    CommaLocale comma;
    EXPECT_EQ(RemoteCallText("XTEST ECHO", {3230705.143}), "1^0^3230705.143");
    double value = 0;
    // The first call covers writing a number; this one covers reading a reply, where the point
    // must still be taken as the decimal separator.
    EXPECT_TRUE(TryRemoteCallFloat("QLWU DT", {"3230705.143"}, value, false, 0));
    EXPECT_DOUBLE_EQ(value, 3230705.143);
}

} // namespace
