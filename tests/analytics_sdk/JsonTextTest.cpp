/*
 * Checks the JSON text that ObjectNode, PropertiesNode and BuildRecord produce, byte for byte:
 * each value type, number formatting against a default output stream, refused strings, local
 * date-time text, key order and replacement, copying and merging, and whole records. Most cases go
 * through One, which fills a fresh node with a setter and returns its ToJson text. Many results
 * are also run through nlohmann::json::parse, so the text must be valid JSON as well as exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "analytics/sdk/ObjectNode.h"
#include "analytics/sdk/PropertiesNode.h"
#include "analytics/sdk/RecordBuilder.h"

namespace {

using telemetry::PropertiesNode;
using telemetry::utils::ObjectNode;

// Each call starts from an empty node, so the result holds only the keys the setter wrote.
std::string One(const std::function<void(ObjectNode&)>& set) {
    ObjectNode node;
    set(node);
    return node.ToJson();
}

struct ValueCase {
    const char* name;
    std::function<void(ObjectNode&)> set;
    std::string expected;
};

// Numbers keep six significant digits, so 1234567.0 becomes 1.23457e+06 and 3.14159265 becomes
// 3.14159. NaN and infinity have no JSON form and become null.
TEST(JsonText, EachValueType) {
    const std::vector<ValueCase> cases = {
        {"number with fraction", [](ObjectNode& n) { n.SetNumber("k", 12.5); }, R"({"k":12.5})"},
        {"whole number", [](ObjectNode& n) { n.SetNumber("k", 100.0); }, R"({"k":100})"},
        {"six significant digits", [](ObjectNode& n) { n.SetNumber("k", 1234567.0); },
         R"({"k":1.23457e+06})"},
        {"small number", [](ObjectNode& n) { n.SetNumber("k", 0.0001); }, R"({"k":0.0001})"},
        {"tiny number", [](ObjectNode& n) { n.SetNumber("k", -0.00001234); },
         R"({"k":-1.234e-05})"},
        {"rounded", [](ObjectNode& n) { n.SetNumber("k", 3.14159265); }, R"({"k":3.14159})"},
        {"not a number", [](ObjectNode& n) { n.SetNumber("k", std::nan("")); }, R"({"k":null})"},
        {"infinity",
         [](ObjectNode& n) { n.SetNumber("k", std::numeric_limits<double>::infinity()); },
         R"({"k":null})"},
        {"negative int", [](ObjectNode& n) { n.SetInt("k", -42); }, R"({"k":-42})"},
        {"int extremes", [](ObjectNode& n) { n.SetInt("k", INT32_MIN); }, R"({"k":-2147483648})"},
        {"wide int", [](ObjectNode& n) { n.SetInt64("k", INT64_MAX); },
         R"({"k":9223372036854775807})"},
        {"escapes", [](ObjectNode& n) { n.SetString("k", "q\"b\\t\tn\nr\r"); },
         R"({"k":"q\"b\\t\tn\nr\r"})"},
        {"other bytes as they are", [](ObjectNode& n) { n.SetString("k", "\xC3\xA9/<>'"); },
         "{\"k\":\"\xC3\xA9/<>'\"}"},
        {"empty string", [](ObjectNode& n) { n.SetString("k", ""); }, R"({"k":""})"},
        {"list",
         [](ObjectNode& n) {
             n.SetList("k", {"a", "b\"c"});
         },
         R"({"k":["a","b\"c"]})"},
        {"empty list", [](ObjectNode& n) { n.SetList("k", {}); }, R"({"k":[]})"},
        {"true", [](ObjectNode& n) { n.SetBool("k", true); }, R"({"k":true})"},
        {"false", [](ObjectNode& n) { n.SetBool("k", false); }, R"({"k":false})"},
        {"object",
         [](ObjectNode& n) {
             // Keys are set b first and a second; the nested object still writes a first because
             // keys come out sorted.
             ObjectNode inner;
             inner.SetInt("b", 1);
             inner.SetString("a", "x");
             n.SetObject("k", inner);
         },
         R"({"k":{"a":"x","b":1}})"},
        {"empty object", [](ObjectNode& n) { n.SetObject("k", ObjectNode()); }, R"({"k":{}})"},
    };
    for (const auto& c : cases) {
        const std::string text = One(c.set);
        EXPECT_EQ(text, c.expected) << c.name;
        // parse with a null callback and exceptions off returns a discarded value instead of
        // throwing, so a malformed text fails this check without ending the loop.
        EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << c.name;
    }
}

std::string NumberText(double value) {
    const std::string json = One([&](ObjectNode& n) { n.SetNumber("k", value); });
    return json.substr(5, json.size() - 6);
}

// Numbers are written as a default output stream writes them: six significant
// digits, ties to even, exponent form below 1e-4 and from 1e6 on, with two
// exponent digits at the least on every system.
TEST(JsonText, NumbersAsADefaultOutputStreamWritesThem) {
    // 999999.5 rounds to 1.00000e+06, whose exponent reaches six, so it takes exponent form with
    // trailing zeros dropped. 0.000099999949 has exponent -5, below -4, so it does too. 0.1 + 0.2
    // is not exactly 0.3 but rounds to it at six digits.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1234565.0, "1.23456e+06"},  // a tie: to the even digit
        {1234575.0, "1.23458e+06"},
        {999999.4, "999999"},
        {999999.5, "1e+06"},
        {0.0001, "0.0001"},
        {0.000099999949, "9.99999e-05"},
        {1e10, "1e+10"},
        {1e100, "1e+100"},
        {-2.5e-300, "-2.5e-300"},
        {std::numeric_limits<double>::max(), "1.79769e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
        {123456.0, "123456"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << text;

    // Any bit pattern of a finite double, and decimal-looking values.
    std::mt19937_64 random(20240611);
    // On a mismatch the value is printed in hexadecimal floating form, so its exact bits can be
    // seen.
    auto expectAsStream = [](double value) {
        std::ostringstream stream;
        stream << value;
        ASSERT_EQ(NumberText(value), stream.str()) << std::hexfloat << value;
    };
    // Each pass checks one random bit pattern and one value of up to eight decimal digits divided
    // by a power of ten from 10^0 to 10^19, such as 12345678 / 10^3 = 12345.678. NaN and infinity
    // are skipped because they print as null, not as the stream writes them.
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) expectAsStream(value);
        expectAsStream(static_cast<double>(random() % 100000000) /
                       std::pow(10.0, static_cast<int>(random() % 20)));
    }
}

// List items pass the same check as string values: a refused item would
// otherwise reach the collector as raw control bytes.
TEST(JsonText, ListItemsPassTheStringCheck) {
    // Tab, newline and carriage return are escaped, but backspace and form feed make a string
    // refused. One refused item leaves out the whole list, not just that item. The one-byte item
    // under m is refused too, so neither key is written.
    ObjectNode node;
    node.SetList("k", {"fine", std::string("\b\f")});
    node.SetList("m", {"\xC3"});
    EXPECT_EQ(node.ToJson(), "{}");
}

TEST(JsonText, DateTimeIsLocalWallClockWithMilliseconds) {
    const int64_t seconds = 1700000000;  // 2023-11-14 22:13:20 UTC
    const std::time_t value = seconds;
    // The expected text comes from the local time zone, so the test holds wherever it runs.
    // Milliseconds are padded to three digits: 7 gives .007.
    const std::tm local = *std::localtime(&value);
    char expected[64];
    std::strftime(expected, sizeof expected, "{\"k\":\"%Y-%m-%d %H:%M:%S.007\"}", &local);
    EXPECT_EQ(One([&](ObjectNode& n) { n.SetDateTime("k", seconds, 7); }), expected);
    // Second zero can fall on the previous day in zones west of UTC, so only the length and the
    // .999 suffix are compared.
    const std::string zero = One([](ObjectNode& n) { n.SetDateTime("k", 0, 999); });
    EXPECT_EQ(zero.size(), std::string(R"({"k":"1970-01-01 00:00:00.999"})").size());
    EXPECT_NE(zero.find(".999\""), std::string::npos);
}

TEST(JsonText, KeysInByteOrderAndReplaced) {
    ObjectNode node;
    // The list has a duplicate a, and b is set again below, yet each key appears once with its
    // last value. Keys sort by byte value: $ (0x24), B (0x42) and _ (0x5F) come before lowercase,
    // and the escaped key, whose bytes are 0x80 or above, comes last.
    for (const char* key : {"b", "ab", "a", "_", "B", "$x", "\xC3\xA9", "a"}) node.SetInt(key, 1);
    node.SetInt("b", 2);
    EXPECT_EQ(node.ToJson(), "{\"$x\":1,\"B\":1,\"_\":1,\"a\":1,\"ab\":1,\"b\":2,\"\xC3\xA9\":1}");
}

TEST(JsonText, SetObjectCopiesAndPropertiesRefuseObjects) {
    ObjectNode inner;
    inner.SetInt("n", 1);
    ObjectNode outer;
    outer.SetObject("o", inner);
    // Changes to inner after SetObject do not reach outer. The copy made below does not see the
    // key added to outer afterwards.
    inner.SetInt("n", 2);
    inner.SetInt("m", 3);
    ObjectNode copy = outer;
    outer.SetInt("later", 0);
    EXPECT_EQ(copy.ToJson(), R"({"o":{"n":1}})");

    PropertiesNode properties;
    // PropertiesNode refuses nested objects even when SetObject is called through an ObjectNode
    // reference, so both attempts leave it empty.
    properties.SetObject("o", inner);
    ObjectNode& asBase = properties;
    asBase.SetObject("p", inner);
    EXPECT_EQ(properties.ToJson(), "{}");

    ObjectNode merged;
    merged.SetInt("a", 1);
    merged.SetInt("b", 1);
    ObjectNode over;
    over.SetString("b", "x");
    // MergeFrom keeps a, and b takes the value from over even though its type changes from number
    // to string.
    merged.MergeFrom(over);
    EXPECT_EQ(merged.ToJson(), R"({"a":1,"b":"x"})");
}

// Super properties fill in under the given ones, so channel ends as direct, not web. $time leaves
// properties and becomes the top-level time in milliseconds: 1700000000 * 1000 + 250 =
// 1700000000250. $project becomes project. The true passed with super adds $is_login_id, and the
// empty last request field leaves out original_id.
TEST(JsonText, WholeRecordByteExact) {
    PropertiesNode super;
    super.SetString("$lib", "cpp");
    super.SetString("$lib_version", "0.9");
    super.SetString("channel", "web");
    PropertiesNode given;
    given.SetDateTime("$time", 1700000000, 250);
    given.SetString("$project", "reader");
    given.SetString("channel", "direct");
    given.SetNumber("ratio", 0.25);
    given.SetList("tags", {"a"});
    const telemetry::RecordRequest request{"track", "Install_Start", &given, "user-1", ""};
    auto record = telemetry::BuildRecord(request, {super, true});
    ASSERT_TRUE(record);
    record->SetInt("_track_id", 123456789);
    const std::string expected =
        R"({"_track_id":123456789,"distinct_id":"user-1","event":"Install_Start",)"
        R"("lib":{"$lib":"cpp","$lib_method":"code","$lib_version":"0.9"},"project":"reader",)"
        R"("properties":{"$is_login_id":true,"$lib":"cpp","$lib_version":"0.9",)"
        R"("channel":"direct","ratio":0.25,"tags":["a"]},"time":1700000000250,"type":"track"})";
    EXPECT_EQ(record->ToJson(), expected);

    const auto parsed = nlohmann::json::parse(record->ToJson());
    EXPECT_EQ(parsed["time"].get<int64_t>(), 1700000000250);
    EXPECT_EQ(parsed["properties"]["channel"], "direct");
    EXPECT_FALSE(parsed["properties"].contains("$time"));
    EXPECT_FALSE(parsed["properties"].contains("$project"));
}

// With false, $is_login_id is absent, and the last request field appears as original_id. A $time
// of 10 seconds and 0 milliseconds becomes time 10000.
TEST(JsonText, SignupRecordCarriesOriginalId) {
    PropertiesNode super;
    super.SetString("$lib", "cpp");
    PropertiesNode none;
    none.SetDateTime("$time", 10, 0);
    const telemetry::RecordRequest request{"track_signup", "$SignUp", &none, "login", "anon"};
    auto record = telemetry::BuildRecord(request, {super, false});
    ASSERT_TRUE(record);
    record->SetInt("_track_id", 1);
    EXPECT_EQ(record->ToJson(), R"({"_track_id":1,"distinct_id":"login","event":"$SignUp",)"
                                R"("lib":{"$lib":"cpp","$lib_method":"code","$lib_version":"0.9"},)"
                                R"("original_id":"anon","properties":{"$lib":"cpp"},"time":10000,)"
                                R"("type":"track_signup"})");
}

}  // namespace
