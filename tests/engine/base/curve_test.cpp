/*
 * Checks curves and gradients, both by evaluating them directly and by reading and writing them as
 * content. Read runs JSON text through the FieldCodec of a type, and ReadFault runs the same path
 * but returns the error text, so a test can look for the place or word it must mention. Values
 * built in code with bad keys raise Error, while bad content raises ContentError. Outside their
 * keys both types hold the value of the nearest end.
 */
#include "engine/base/curve.h"
#include "engine/base/errors.h"
#include "engine/base/gradient.h"
#include "engine/content/field_codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::ordered_json;

namespace {

// Parses the text and lets the codec fill a default-made value. The file name in the context is
// made up; it is there so that errors have a file to name.
template <typename T>
T Read(const char* json) {
    T value;
    ReadContext context;
    context.file = "test.json";
    FieldCodec<T>::Read(ordered_json::parse(json), value, context);
    return value;
}

// Returns an empty text if nothing was thrown, so a search for any word in it fails and the test
// with it. Exceptions other than ContentError pass through.
template <typename T>
std::string ReadFault(const char* json) {
    try {
        Read<T>(json);
    } catch (const ContentError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(Curve, RunsThroughItsKeysAndHoldsItsEnds) {
    const Curve linear;  // a new curve is the straight line from (0, 0) to (1, 1)
    const struct {
        float time, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {3, 1}};
    for (const auto& [time, value] : cases)
        EXPECT_NEAR(linear.Evaluate(time), value, 1e-6f) << time;

    // A key is time, value, incoming tangent and outgoing tangent.
    const Curve hill({{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}});
    EXPECT_FLOAT_EQ(hill.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(hill.Evaluate(0.5f), 1);  // flat tangents make a smooth step
    // A quarter of the way the smooth step has covered 3 * 0.25^2 - 2 * 0.25^3 = 0.156 of the rise
    // of 2, about 0.31, where a straight line would be at 0.5.
    EXPECT_LT(hill.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(hill.Evaluate(1.5f), 1);
    EXPECT_FLOAT_EQ(hill.EndTime(), 2);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent turns the stretch into a step: the earlier value holds until the next
    // key's time is reached.
    const Curve step({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 5);

    EXPECT_EQ(Curve::Constant(3).Evaluate(-10), 3);
    EXPECT_EQ(Curve::Constant(3).Evaluate(10), 3);
    // The list type is spelled out because a curve made with no arguments is the straight line,
    // while one without keys is 0 throughout.
    EXPECT_EQ(Curve(std::vector<CurveKey>{}).Evaluate(1), 0);
    EXPECT_FLOAT_EQ(Curve::Linear(2, 10, 4, 20).Evaluate(3), 15);
    const Curve ease = Curve::EaseInOut(0, 1, 1, 0);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_GT(ease.Evaluate(0.1f), 0.95f);  // slow at the start
    // A time that is not a number gives a defined result instead of spreading into later
    // arithmetic.
    EXPECT_EQ(linear.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
    // Keys must come in order of time; they are refused, not sorted.
    EXPECT_THROW(Curve({{1, 0}, {0, 1}}), Error);
}

TEST(Curve, SmoothKeysPassThroughTheirPoints) {
    // The keys sit at the whole times 0 to 3, so the loop can use the time as the index of its
    // key.
    const Curve smooth = Curve::Smooth({{0, 0}, {1, 1}, {2, 0}, {3, 4}});
    for (float time : {0.0f, 1.0f, 2.0f, 3.0f})
        EXPECT_FLOAT_EQ(smooth.Evaluate(time), smooth.Keys()[static_cast<int>(time)].value);
    EXPECT_FLOAT_EQ(Curve::Smooth({{0, 0}, {2, 4}}).Evaluate(0.5f), 1);  // two points: a line
}

TEST(Curve, ContentWritesNumbersOrKeys) {
    // A single number in content stands for a constant curve.
    EXPECT_EQ(Read<Curve>("2.5").Evaluate(7), 2.5f);
    // A key may be written with two numbers, or with four to set its tangents.
    const Curve read = Read<Curve>("[[0, 0], [1, 10], [2, 0, -5, 0]]");
    EXPECT_FLOAT_EQ(read.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(read.Keys()[2].inTangent, -5);
    EXPECT_EQ(Read<Curve>(FieldCodec<Curve>::Write(read).dump().c_str()), read);

    EXPECT_NE(ReadFault<Curve>("[[1, 0], [0, 1]]").find("order"), std::string::npos);
    // The path in the error points at the faulty key by its index.
    EXPECT_NE(ReadFault<Curve>("[[0, 0], [1]]").find("/1"), std::string::npos);
    EXPECT_NE(ReadFault<Curve>("\"steep\"").find("test.json"), std::string::npos);
}

TEST(Gradient, BlendsOrHoldsColoursAndAlphas) {
    // Colours and alphas have separate keys. The alpha reaches 0 at 0.5 and stays there, while the
    // colour goes on blending until 1.
    const Gradient fade({{0, {1, 0, 0}}, {1, {0, 0, 1}}}, {{0, 1}, {0.5f, 0}});
    EXPECT_EQ(fade.Evaluate(0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(fade.Evaluate(0.5f), glm::vec4(0.5f, 0, 0.5f, 0));
    EXPECT_EQ(fade.Evaluate(0.25f).w, 0.5f);
    EXPECT_EQ(fade.Evaluate(2), glm::vec4(0, 0, 1, 0));
    EXPECT_EQ(fade.Evaluate(-1), glm::vec4(1, 0, 0, 1));

    // In this mode a key's colour covers the time up to and including its own: 0.3 is still red,
    // and 0.31 is already green.
    const Gradient bands({{0.3f, {1, 0, 0}}, {0.6f, {0, 1, 0}}, {1, {0, 0, 1}}}, {{0, 1}},
                         Gradient::Mode::Fixed);
    EXPECT_EQ(bands.Evaluate(0.1f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(bands.Evaluate(0.3f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(bands.Evaluate(0.31f), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(bands.Evaluate(0.9f), glm::vec4(0, 0, 1, 1));

    EXPECT_EQ(Gradient().Evaluate(0.4f), glm::vec4(1));
    EXPECT_THROW(Gradient({}, {{0, 1}}), Error);
    // Key times must lie between 0 and 1.
    EXPECT_THROW(Gradient({{1.5f, {1, 1, 1}}}, {{0, 1}}), Error);
}

TEST(Gradient, ContentWritesAColourOrKeys) {
    // A lone colour makes a gradient that is the same throughout. Its last two digits are the
    // alpha: hex 80 is 128 of 255.
    EXPECT_EQ(Read<Gradient>("\"#ff000080\"").Evaluate(0.7f), glm::vec4(1, 0, 0, 128.0f / 255));
    const Gradient read =
        Read<Gradient>(R"({"colors": [[0, "#000000"], [1, [1, 1, 1, 1]]], "alphas": [[0, 0], [1, 1]]})");
    // The alpha of 0.5 comes from the separate list, halfway between 0 and 1, not from the fourth
    // number of the colour.
    EXPECT_EQ(read.Evaluate(0.5f), glm::vec4(0.5f));
    const Gradient fixed =
        Read<Gradient>(R"({"colors": [[0.5, "#ff0000"], [1, "#0000ff"]], "mode": "Fixed"})");
    EXPECT_EQ(fixed.GetMode(), Gradient::Mode::Fixed);
    EXPECT_EQ(Read<Gradient>(FieldCodec<Gradient>::Write(fixed).dump().c_str()), fixed);

    // The faults in turn: an unknown key, missing colours, a time beyond 1 and an alpha out of
    // range.
    EXPECT_NE(ReadFault<Gradient>(R"({"colors": [[0, "#ffffff"]], "shade": 1})").find("/shade"),
              std::string::npos);
    EXPECT_NE(ReadFault<Gradient>(R"({"alphas": [[0, 1]]})").find("colors"), std::string::npos);
    EXPECT_NE(ReadFault<Gradient>(R"({"colors": [[2, "#ffffff"]]})").find("/colors/0"), std::string::npos);
    EXPECT_NE(ReadFault<Gradient>(R"({"colors": [[0, "#ffffff"]], "alphas": [[0, 7]]})").find("alpha"),
              std::string::npos);
}
