// Clip and controller files: how they read, and how a broken one is reported.
#include "animation_fixture.h"
#include "support/log_guard.h"

#include "engine/content/content_root.h"
#include "engine/content/field_codec.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace anim_test {
namespace {

// Feeds clip and controller JSON to their readers and checks both the values that come out and the
// way faults are reported. Parse throws a ContentError that carries a file, a path into the JSON
// and a message, while FromJson with an issue list gathers the faults and returns null. Controller
// faults are tried on one small template whose placeholders are filled in for each case. The later
// tests read real files below the content root, which is shared state, so the test that swaps it
// must put it back.
TEST(AnimationClips, SampleKeysBetweenAndHoldThemBeyondTheEnds) {
    // Neither length nor loop is given, so the checks below see what the reader fills in. The last
    // key is at 1 and the last event at 1.25, hence a length of 1.25.
    auto clip = AnimationClip::Parse(R"({
        // comments are allowed
        "bones": {
            "hips": {"position": [[0, [0, 0, 0]], [1, [2, 0, 0]]], "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
            "hips/leg_l": {"scale": [[0.5, [1, 1, 1]]]}
        },
        "events": [{"time": 1.25, "name": "Late"}, {"time": 0.5, "name": "B"}, {"time": 0.5, "name": "A"}]
    })",
                                     "test/walk", "clips/test/walk.json");
    EXPECT_FLOAT_EQ(clip->length, 1.25f);  // the last key or event
    EXPECT_FALSE(clip->loop);
    const BoneTrack& hips = clip->bones[0];
    // Between the keys at 0 and 1 the value is linear: at 0.25 x is 2 * 0.25 = 0.5. The times -1
    // and 7 lie outside the keys and give the first and last value, not an extrapolated one.
    const struct {
        float time, x;
    } positions[] = {{-1, 0}, {0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {1, 2}, {7, 2}};
    for (const auto& [time, x] : positions)
        EXPECT_FLOAT_EQ(hips.position->Sample(time).x, x) << time;
    // Rotation keys are Euler angles in degrees, so halfway to 90 about y is 45, which turns +z to
    // about (0.707, 0, 0.707). A turned vector is compared because q and -q are the same rotation
    // but unequal quaternions.
    const glm::quat half = hips.rotation->Sample(0.5f);
    ExpectNear(half * glm::vec3(0, 0, 1),
               glm::vec3(std::sin(glm::radians(45.0f)), 0, std::cos(glm::radians(45.0f))));
    // Bones keep the file's order, so index 1 is hips/leg_l. It has only scale keys, and a channel
    // without keys stays empty.
    EXPECT_FALSE(clip->bones[1].position);
    ASSERT_EQ(clip->events.size(), 3u);  // by time; equal times keep the file's order
    EXPECT_EQ(clip->events[0].name, "B");
    EXPECT_EQ(clip->events[1].name, "A");
    EXPECT_EQ(clip->events[2].name, "Late");
}

TEST(AnimationClips, OnALoopTheEndIsTheStart) {
    auto clip = AnimationClip::Parse(
        R"({"length": 1, "loop": true, "events": [{"time": 1, "name": "Step"}]})", "loop", "clips/loop.json");
    ASSERT_EQ(clip->events.size(), 1u);
    // The event at 1 sits exactly on the length of 1 and is moved to 0, since both are the same
    // moment of the cycle.
    EXPECT_EQ(clip->events[0].time, 0);
}

TEST(AnimationClips, ABrokenClipNamesItsFileAndThePathOfTheFault) {
    // Paths join object keys and array indices: position/0/1 is the value of the first key,
    // position/1/0 the time of the second. A missing member is reported at the object that lacks
    // it, and a fault of the whole text has an empty path. 1e300 is a valid double but does not
    // fit a float.
    const struct {
        const char* text;
        const char* path;
        const char* message;
    } cases[] = {
        {R"({"lenght": 1})", "/lenght", "unknown key"},
        {R"({"bones": {"hips": {"position": [[0, [0, 0]]]}}})", "/bones/hips/position/0/1", "3 numbers"},
        {R"({"bones": {"hips": {"position": [[0.5, [0, 0, 0]], [0.2, [0, 0, 0]]]}}})",
         "/bones/hips/position/1/0", "time order"},
        {R"({"bones": {"hips": {"rotation": [[-1, [0, 0, 0]]]}}})", "/bones/hips/rotation/0/0", "negative"},
        {R"({"bones": {"hips": {"spin": []}}})", "/bones/hips/spin", "unknown key"},
        {R"({"events": [{"time": 0.2}]})", "/events/0", "needs 'name'"},
        {R"({"length": 0.5, "events": [{"time": 1, "name": "Hit"}]})", "/length", "after its length"},
        {R"({"loop": true})", "/loop", "length above 0"},
        {R"({"bones": {"hips": {"position": [[0, [1e300, 0, 0]]]}}})", "/bones/hips/position/0/1",
         "too large"},
        {R"({"events": [{"time": 1e300, "name": "Hit"}]})", "/events/0/time", "too large"},
        {R"({"properties": [{"field": "intensity", "keys": [[0, 1]]}]})", "/properties/0",
         "needs 'component'"},
        {R"({"bones": )", "", "not valid JSON"},
        {R"([1, 2])", "", "expected a clip object"},
    };
    for (const auto& [text, path, message] : cases) {
        try {
            AnimationClip::Parse(text, "broken", "clips/broken.json");
            // Reached only when Parse accepts the text, so a fault that goes unnoticed fails the
            // test too.
            ADD_FAILURE() << "no error for " << text;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file, "clips/broken.json");
            EXPECT_EQ(error.path, path) << text;
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(AnimationClips, ACheckCollectsEveryFaultOfAFile) {
    std::vector<ContentIssue> issues;
    ReadContext context;
    context.file = "clips/broken.json";
    // With a list to write to, a fault is recorded and reading goes on, so one pass can find the
    // bad key and the nameless event as well.
    context.issues = &issues;
    const auto data = nlohmann::ordered_json::parse(
        R"({"bones": {"hips": {"position": [[0, "up"]]}}, "events": [{"name": "Hit"}], "speed": 2})");
    EXPECT_EQ(AnimationClip::FromJson(data, "broken", context), nullptr);
    std::vector<std::string> paths;
    for (const auto& issue : issues)
        paths.push_back(issue.path);
    // The order is checked too: the unknown key comes first although it is last in the file, then
    // the bones, then the events.
    EXPECT_EQ(paths, (std::vector<std::string>{"/speed", "/bones/hips/position/0/1", "/events/0"}));
}

// Not valid JSON until Controller has replaced the three placeholders.
constexpr const char* kTwoStates = R"({
    "parameters": %PARAMETERS%,
    "layers": [{"states": {"Idle": %IDLE%, "Walk": {}}, "transitions": [%TRANSITION%]}]
})";

std::string Controller(std::string parameters, std::string idle, std::string transition) {
    std::string text = kTwoStates;
    // The first pair spells out its type so that the other braces can follow it. Each placeholder
    // must occur in the template, because replace throws std::out_of_range when find returns npos.
    for (const auto& [key, value] :
         {std::pair{"%PARAMETERS%", parameters}, {"%IDLE%", idle}, {"%TRANSITION%", transition}})
        text.replace(text.find(key), std::string_view(key).size(), value);
    return text;
}

TEST(AnimatorControllers, ABrokenControllerNamesThePathOfTheFault) {
    Application app;
    // One parameter of each kind, as the conditions differ: a bool is not compared with a number,
    // a float must be, and a trigger stands by its name alone.
    const std::string moving = R"({"Moving": "bool", "Speed": "float", "Go": "trigger"})";
    // A transition with neither a condition nor an exit time is itself a fault. Rows that test
    // something else therefore give a valid exitTime, which leaves one fault in each text.
    const struct {
        std::string text;
        const char* path;
        const char* message;
    } cases[] = {
        {Controller(moving, "{}", R"({"from": "Idle", "to": "Walk", "when": ["Running"]})"),
         "/layers/0/transitions/0/when/0", "no parameter 'Running'"},
        {Controller(moving, "{}", R"({"from": "Idle", "to": "Run", "when": ["Moving"]})"),
         "/layers/0/transitions/0/to", "no state 'Run'"},
        {Controller(moving, "{}", R"({"from": "Idle", "to": "Walk"})"), "/layers/0/transitions/0",
         "taken at once"},
        {Controller(moving, "{}", R"({"from": "Idle", "to": "Walk", "when": ["Moving > 1"]})"),
         "/layers/0/transitions/0/when/0", "not a number"},
        {Controller(moving, "{}", R"({"from": "Idle", "to": "Walk", "when": ["Speed"]})"),
         "/layers/0/transitions/0/when/0", "compare it"},
        {Controller(moving, "{}", R"({"from": "Idle", "to": "Walk", "when": ["Speed > fast"]})"),
         "/layers/0/transitions/0/when/0", "expected a number"},
        {Controller(moving, "{}", R"({"from": "Idle", "to": "Walk", "when": ["!Go"]})"),
         "/layers/0/transitions/0/when/0", "by its name alone"},
        {Controller(moving, R"({"clip": "nowhere/nothing"})",
                    R"({"from": "Idle", "to": "Walk", "exitTime": 1})"),
         "/layers/0/states/Idle/clip", "clips/nowhere/nothing.json"},
        {Controller(moving, R"({"speedParameter": "Moving"})",
                    R"({"from": "Idle", "to": "Walk", "exitTime": 1})"),
         "/layers/0/states/Idle/speedParameter", "no float parameter"},
        {Controller(moving, R"({"behaviours": [{"type": "NoSuchBehaviour"}]})",
                    R"({"from": "Idle", "to": "Walk", "exitTime": 1})"),
         "/layers/0/states/Idle/behaviours/0", "NoSuchBehaviour"},
        {Controller(R"({"Moving": "boolean"})", "{}", R"({"from": "Idle", "to": "Walk", "exitTime": 1})"),
         "/parameters/Moving", "expected \"float\""},
        {Controller(moving, R"({"clip": {"lenght": 1}})", R"({"from": "Idle", "to": "Walk", "exitTime": 1})"),
         "/layers/0/states/Idle/clip/lenght", "unknown key"},
        {R"({"layers": []})", "/layers", "a list of layers"},
    };
    for (const auto& [text, path, message] : cases) {
        try {
            AnimatorController::Parse(text, "broken", "clips/broken.animator.json");
            ADD_FAILURE() << "no error for " << text;
        } catch (const ContentError& error) {
            // The controller's file is named even when the fault concerns a clip: an inline clip
            // extends the controller's path, and a clip that cannot be found is reported where it
            // is referred to.
            EXPECT_EQ(error.file, "clips/broken.animator.json");
            EXPECT_EQ(error.path, path) << text;
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(AnimatorControllers, TheHumanoidOfTheContentReadsWithItsClips) {
    Application app;
    const auto humanoid = AnimatorController::Load("humanoid");
    ASSERT_EQ(humanoid->layers.size(), 2u);
    for (const char* state : {"Idle", "Walk", "Attack", "Dead"}) {
        const int index = humanoid->layers[0].FindState(AnimatorHash(state));
        // FindState gives a negative index for an unknown name. The test must stop here, or the
        // cast below would turn it into a huge index.
        ASSERT_GE(index, 0) << state;
        EXPECT_TRUE(humanoid->layers[0].states[static_cast<std::size_t>(index)].clip) << state;
    }
    EXPECT_EQ(AnimatorController::Load("humanoid"), humanoid);  // read once
    const auto attack = AnimationClip::Load("humanoid/attack");
    std::vector<std::string> events;
    for (const auto& event : attack->events)
        events.push_back(event.name);
    EXPECT_EQ(events, (std::vector<std::string>{"AttackStartTrigger", "ActionTrigger", "AttackEndTrigger",
                                                "ActionCompleted"}));
    EXPECT_TRUE(AnimationClip::Load("humanoid/walk")->loop);

    ContentReport report;
    for (const auto& [name, check] : ContentCheck::All())
        if (name == "clips") check(report);
    // The engine knows none of the game's state behaviours: only the humanoid's own files are judged.
    for (const auto& issue : report.issues)
        if (issue.Text().starts_with("clips/humanoid")) ADD_FAILURE() << issue.Text();
}

TEST(AnimatorControllers, AnAnimatorWithABrokenClipLogsWhereTheFaultIsAndStandsStill) {
    const auto root = std::filesystem::temp_directory_path() / "deadacre-broken-clips";
    std::filesystem::create_directories(root / "clips" / "broken");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // animator reads it. This controller is sound; only the clip it refers to is broken.
    std::ofstream(root / "clips" / "broken.animator.json")
        << R"({"layers": [{"states": {"Walk": {"clip": "broken/walk"}}}]})";
    std::ofstream(root / "clips" / "broken" / "walk.json")
        << R"({"bones": {"hips": {"position": [[0, [1, 2]]]}}})";
    const auto previousRoot = ContentRoot();
    // The block below ends the application before the root is restored and the folder removed. It
    // uses EXPECT only, because a failed ASSERT would return early and skip both.
    SetContentRoot(root);
    {
        Application app;
        test::ExpectLoggedError expected("clips/broken/walk.json: /bones/hips/position/0/1");
        auto body = app.ActiveScene().CreateNode("walker");
        body->SetActive(false);  // created on its first activation, as content sets its fields first
        auto animator = body->AddComponent<Animator>();
        animator->controller = "broken";
        body->SetActive(true);
        app.Step(1.0 / 60);
        // Activation and the frame after it log the fault once between them, and the failed load
        // leaves the animator without controller or layers.
        EXPECT_EQ(expected.Count(), 1);
        EXPECT_FALSE(animator->Controller());
        EXPECT_EQ(animator->LayerCount(), 0);
    }
    SetContentRoot(previousRoot);
    std::filesystem::remove_all(root);
}

TEST(AnimatorControllers, NamesHashToTheSameSignedIdsInEveryRun) {
    // The second name is put together at run time, so equal hashes show that the characters count,
    // not the address of a literal.
    EXPECT_EQ(AnimatorHash("Idle"), AnimatorHash(std::string("Id") + "le"));
    EXPECT_NE(AnimatorHash("Idle"), AnimatorHash("idle"));
    // The value is above the int32 maximum of 2147483647, so the signed id is negative: 2166136261
    // - 4294967296 = -2128831035.
    EXPECT_EQ(AnimatorHash(""), static_cast<std::int32_t>(2166136261u));
}

}  // namespace
}  // namespace anim_test
