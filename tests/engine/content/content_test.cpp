// Templates read from content and copied into scenes.
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/content_use.h"
#include "engine/content/handler_list.h"
#include "engine/content/link_codec.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace engine;

/// Lamp oil, an asset that lanterns name by its path.
class TestOil : public Asset {
public:
    static void Describe(TypeInfo<TestOil>& type) { type.Field("hours", &TestOil::hours); }
    // Differs from the 3 that the test's file gives, so a value that was never read would show.
    float hours = 1;
};
// Ties the class to its name under its base, which is what lets a file say "type": "TestOil".
ENGINE_REGISTER(TestOil, Asset);

/// A lantern on a post: its flame is a child, its keeper stands somewhere else.
class TestLantern : public Component {
public:
    // Lists what content may set, with one field for each kind of reference that a copy has to
    // treat: nodes, a component, an asset, an optional and a list of calls. The counters are left
    // out, and a key that is not listed, such as "colour", is refused as unknown.
    static void Describe(TypeInfo<TestLantern>& type) {
        // A file that gives 0 is refused, while one without the key keeps the member's default of
        // 1.
        type.Field("radius", &TestLantern::radius).NonZero();
        // A lantern without a flame is refused, which is why every valid one below sets or
        // inherits it, if only as ".", its own node.
        type.Field("flame", &TestLantern::flame).Required();
        type.Field("keeper", &TestLantern::keeper);
        type.Field("glow", &TestLantern::glow);
        type.Field("onLit", &TestLantern::onLit);
        type.Field("oil", &TestLantern::oil);
        type.Field("beacon", &TestLantern::beacon);
        // Makes the method callable from content by this name, as in "second:Light".
        type.Handler("Light", &TestLantern::Light);
    }
    // Counts first and then runs the configured calls and listeners. A lantern whose list led back
    // to its own Light would call itself without end.
    void Light() {
        ++lit;
        onLit.Invoke();
    }
    int lit = 0;
    HandlerList onLit;
    float radius = 1;
    Ref<Node> flame;
    // Set from code to a node outside the template, so a copy has to keep it as it is.
    Ref<Node> keeper;
    Ref<TestLantern> glow;
    std::shared_ptr<TestOil> oil;
    // A reference inside an optional must be pointed at the copy's own child just like a plain
    // one.
    std::optional<Ref<Node>> beacon;
    // Tells a template from a copy: 0 on one that was only read, 1 after Instantiate.
    int creations = 0;

protected:
    void OnCreate() override {
        ++creations;
        // Links are made before anything wakes.
        flameSeenOnCreate = static_cast<bool>(flame);
    }

public:
    // Noted in OnCreate and checked by the test later, when the links would be there in any case.
    bool flameSeenOnCreate = false;
};
ENGINE_REGISTER(TestLantern, Component);

/// What a bell can do, for a class that cannot know the bell's own class.
class Ringable {
public:
    virtual ~Ringable() = default;
    // Ringable is no Component, so a holder cannot name it by a registered component class;
    // Implements on the chime and Link on the rope bridge that.
    virtual void Ring() = 0;
};

/// A bell that says it can ring.
class TestChime : public Component, public Ringable {
public:
    // Declares the interface to the type records beside the C++ inheritance. The lantern on the
    // same node declares nothing of the kind, so a link to a Ringable passes it over.
    static void Describe(TypeInfo<TestChime>& type) { type.Implements<Ringable>(); }
    void Ring() override { ++rung; }
    int rung = 0;
};
ENGINE_REGISTER(TestChime, Component);

/// A bell rope: it rings whatever it is tied to, through what that can do.
class TestRope : public Component {
public:
    // In a file the path names a node, and the link picks the component there that is a Ringable.
    // The rope never mentions TestChime.
    static void Describe(TypeInfo<TestRope>& type) { type.Field("bell", &TestRope::bell); }
    Link<Ringable> bell;
};
ENGINE_REGISTER(TestRope, Component);

/// A lamp whose wick is a record of its own, listed with the lamp's fields under flat names.
class TestWickLamp : public Component {
public:
    struct Wick {
        float length = 1;
        Ref<Node> tip;
    };
    static void Describe(TypeInfo<TestWickLamp>& type) {
        // The first pointer leads from the lamp to its record, the second from the record to the
        // value. A file sees one flat key, and rules such as NonZero attach as they do to a direct
        // field.
        type.Field("wickLength", &TestWickLamp::wick, &Wick::length).NonZero();
        type.Field("wickTip", &TestWickLamp::wick, &Wick::tip);
    }
    Wick wick;
};
ENGINE_REGISTER(TestWickLamp, Component);

/// A sign that names the picture painted on it, on posts that each name their paint.
class TestSign : public Component {
public:
    struct Post {
        // Posts are not registered like components: the sign's list reads them through this
        // description, and a problem inside one carries its index, as in /TestSign/posts/0/height.
        static void Describe(TypeInfo<Post>& type) {
            type.Field("height", &Post::height).NonZero();
            // The value is a path without its extension that has to lie below paints/:
            // "paints/red" needs paints/red.json, and "pictures/moon" is refused for being
            // elsewhere.
            type.Field("paint", &Post::paint).NamesFile("paints/");
        }
        float height = 1;
        std::string paint;
    };
    static void Describe(TypeInfo<TestSign>& type) {
        // With a pattern the value is a bare name put in place of the braces, so "moon" is looked
        // up as pictures/moon.txt.
        type.Field("picture", &TestSign::picture).NamesFile("pictures/", "pictures/{}.txt");
        type.Field("posts", &TestSign::posts);
    }
    std::string picture;
    std::vector<Post> posts;
};
ENGINE_REGISTER(TestSign, Component);

/// Bellows that the forge adds to a lantern itself: no content names them.
class TestBellows : public Component {};
ENGINE_REGISTER(TestBellows, Component);
// Keeps the check from noting that no content uses the class, since that is expected here.
ENGINE_MADE_IN_CODE(TestBellows, "the forge adds them");

/// A telegraph that this town never wired.
class TestTelegraph : public Component {};
ENGINE_REGISTER(TestTelegraph, Component);
// The reason becomes part of the note, as in "the game does not use TestTelegraph: no wires here".
// A file that names the class all the same is reported as an issue.
ENGINE_NOT_IN_THIS_GAME(TestTelegraph, "no wires here");
class TestSextant : public Component {};
ENGINE_REGISTER(TestSextant, Component);
// Works like the mark above, but the note calls the class the engine's own, used only by its
// tests.
ENGINE_UNUSED_BY_CONTENT(TestSextant, "no ship sails here");

/// A storm lantern is a kind of lantern: content that names it uses the lantern's logic too.
class TestStormLantern : public TestLantern {};
// Naming TestLantern as the base lets content set the lantern's fields on a storm lantern, and
// makes such content count as a use of the lantern too.
ENGINE_REGISTER(TestStormLantern, TestLantern);

/// A content folder of its own for one test.
class ContentFolder {
public:
    // Makes an empty folder and turns it into the content root, remembering the old one. The
    // process id in the name keeps test processes that run side by side apart. Within one process
    // the name stays the same, so two of these must not live at once: the second would delete the
    // first one's files.
    ContentFolder()
        : root(std::filesystem::temp_directory_path() / fmt::format("deadacre-content-{}", ::getpid())) {
        // A run that was cut off may have left files under the same id, and a check of all content
        // would count them.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        previous = ContentRoot();
        SetContentRoot(root);
    }
    ~ContentFolder() {
        // Put back before the folder is deleted, so the content root does not name a folder that
        // is gone.
        SetContentRoot(previous);
        std::filesystem::remove_all(root);
    }
    // Makes the parent folders as needed and replaces a file that exists, which the test of broken
    // files uses to rewrite one template for each case.
    void Write(const std::string& path, const std::string& text) {
        auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is closed when the statement ends and the text is
        // there for the next read.
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};

TEST(Templates, CopyPointsAtItsOwnChildrenAndKeepsOutsideReferences) {
    ContentFolder folder;
    // The text holds a // comment, so the reader has to accept more than strict JSON. Paths such
    // as "post/flame" start at the node that holds the lantern.
    folder.Write("templates/lantern.json", R"({
        // A lantern: the flame is its own child.
        "TestLantern": {"radius": 4, "flame": "post/flame", "beacon": "post", "oil": "data/oil"},
        "children": {"post": {"position": [0, 1, 0], "children": {"flame": {}}}}
    })");
    folder.Write("data/oil.json", R"({"type": "TestOil", "hours": 3})");
    // Declared after the folder and so destroyed before it, while the test's content root is still
    // in place.
    Application app;
    auto keeper = app.ActiveScene().CreateNode("keeper");
    auto lantern = Content::LoadTemplate("templates/lantern");
    auto original = lantern->root->GetComponent<TestLantern>();
    EXPECT_EQ(original->creations, 0);  // read, never woken
    // Set on the template itself, so both copies take it over although the node lies outside the
    // tree that is copied.
    original->keeper = keeper;

    auto first = Instantiate(*lantern);
    auto second = Instantiate(*lantern, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    auto a = first->GetComponent<TestLantern>();
    auto b = second->GetComponent<TestLantern>();
    // Copying the reference as it stands would leave both lanterns with the template's flame; each
    // has to find the node at the same place in its own tree.
    EXPECT_EQ(a->flame, first->Find("post/flame"));
    EXPECT_EQ(b->flame, second->Find("post/flame"));
    EXPECT_NE(a->flame, b->flame);
    EXPECT_EQ(a->keeper, keeper);
    ASSERT_TRUE(original->beacon);
    EXPECT_EQ(*original->beacon, lantern->root->Find("post"));
    ASSERT_TRUE(a->beacon);
    EXPECT_EQ(*a->beacon, first->Find("post"));
    EXPECT_EQ(a->oil->hours, 3);
    EXPECT_EQ(a->radius, 4);
    EXPECT_TRUE(a->flameSeenOnCreate);
    EXPECT_EQ(a->creations, 1);
    // The 5 comes from the position given to Instantiate, since post and flame add nothing along
    // x.
    EXPECT_FLOAT_EQ(second->Find("post/flame")->WorldPosition().x, 5);
    // The keeper and the two copies; the template's own root is not among the scene's roots.
    EXPECT_EQ(app.ActiveScene().RootCount(), 3u);
}

TEST(Templates, AFieldOfAHeldRecordReadsWritesAndCopiesUnderItsFlatName) {
    ContentFolder folder;
    folder.Write("templates/wick_lamp.json",
                 R"({"TestWickLamp": {"wickLength": 2.5, "wickTip": "tip"}, "children": {"tip": {}}})");
    Application app;
    auto lamp = Content::LoadTemplate("templates/wick_lamp");
    auto copy = Instantiate(*lamp);
    auto wick = copy->GetComponent<TestWickLamp>()->wick;
    EXPECT_FLOAT_EQ(wick.length, 2.5f);
    EXPECT_EQ(wick.tip, copy->Find("tip")) << "a reference in the record points into the copy";
    // Looks at the field's own record: the rule added after the two-pointer form must have stayed
    // on it, and `write` must find the value inside the held record when given the address of the
    // component.
    const FieldRecord* length = Types::Of<TestWickLamp>().FindField("wickLength");
    ASSERT_NE(length, nullptr);
    EXPECT_TRUE(length->nonZero);
    EXPECT_EQ(length->write(copy->GetComponent<TestWickLamp>().Get()), 2.5f);
}

TEST(Templates, ExtendAndNestWithOverrides) {
    ContentFolder folder;
    folder.Write("templates/lamp.json", R"({"TestLantern": {"radius": 2, "flame": "."}, "tag": "lamp"})");
    // Changes the radius alone. The flame and the tag come from the lamp, so the gate's left child
    // gets them through two files.
    folder.Write("templates/big_lamp.json", R"({"extends": "templates/lamp", "TestLantern": {"radius": 6}})");
    folder.Write("templates/gate.json", R"({
        "children": {
            "left": {"template": "templates/big_lamp", "position": [-2, 0, 0]},
            "right": {"template": "templates/lamp", "TestLantern": {"glow": "."}}
        }
    })");
    Application app;
    auto gate = Instantiate(*Content::LoadTemplate("templates/gate"));
    auto left = gate->Find("left")->GetComponent<TestLantern>();
    auto right = gate->Find("right")->GetComponent<TestLantern>();
    EXPECT_EQ(left->radius, 6);
    EXPECT_EQ(left->Owner().tag, "lamp");
    EXPECT_EQ(right->radius, 2);
    // Paths inside a nested template start at its own root.
    EXPECT_EQ(left->flame, gate->Find("left"));
    // The "." is written in the gate's file, as an override, yet it means the root of the nested
    // lamp and not the gate.
    EXPECT_EQ(right->glow, right);
}

TEST(Templates, ALinkFindsWhatItsPathNamesThroughTheInterfaceAndRefusesTheRest) {
    ContentFolder folder;
    // The bell shares its node with a lantern, which comes first and cannot ring.
    folder.Write("templates/belfry.json", R"({
        "TestRope": {"bell": "tower"},
        "children": {"tower": {"TestLantern": {"flame": "."}, "TestChime": {}}}
    })");
    folder.Write("templates/silent.json", R"({
        "TestRope": {"bell": "tower"}, "children": {"tower": {"TestLantern": {"flame": "."}}}
    })");
    Application app;
    auto belfry = Instantiate(*Content::LoadTemplate("templates/belfry"));
    auto rope = belfry->GetComponent<TestRope>();
    // Stops the test here if the link is empty, because the call below would then throw.
    ASSERT_TRUE(rope->bell);
    rope->bell->Ring();
    EXPECT_EQ(belfry->Find("tower")->GetComponent<TestChime>()->rung, 1) << "the copy rings its own chime";
    Destroy(belfry->Find("tower"));
    app.Step(1.0 / 60);
    EXPECT_FALSE(rope->bell) << "a link to a gone object reads as empty";
    // Using an empty link throws instead of following a null pointer, so a holder whose target may
    // go has to test the link first.
    EXPECT_THROW(rope->bell->Ring(), NullReferenceError);
    // Caught by hand and not with EXPECT_THROW, because the message has to name the path too.
    try {
        Content::LoadTemplate("templates/silent");
        ADD_FAILURE() << "a path to nothing that rings is refused";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("nothing suitable at 'tower'"), std::string::npos)
            << error.what();
    }
}

TEST(Templates, BrokenFilesNameTheFileAndThePathInside) {
    ContentFolder folder;
    // Each row is a whole template with one thing wrong. Two of them differ only in size: 1e400 is
    // too large for a double, so the whole file is refused, while 1e39 fits a double but not a
    // float, whose largest value is about 3.4e38, and so is refused at its field.
    const struct {
        const char* text;
        // Where in the file the problem lies, by keys and list positions. It is empty when the
        // file as a whole is at fault, for example when it cannot be parsed.
        const char* path;
        const char* message;
    } cases[] = {
        {R"({"TestLantern": {"radius": "far", "flame": "."}})", "/TestLantern/radius", "expected a number"},
        {R"({"TestLantern": {"radius": 0, "flame": "."}})", "/TestLantern/radius", "must not be zero"},
        {R"({"TestLantern": {"flame": "nowhere"}})", "/TestLantern/flame", "nothing suitable at 'nowhere'"},
        {R"({"TestLantern": {"radiu": 3, "flame": "."}})", "/TestLantern/radiu", "unknown key"},
        {R"({"children": {"a": {"Lantrn": {}}}})", "/children/a/Lantrn", "no component class"},
        {R"({"TestLantern": {}})", "/TestLantern/flame", "is required"},
        {R"({"extends": "templates/missing"})", "", "cannot be read"},
        {R"({"TestLantern": {"radius": 2,})", "", "is not valid JSON"},
        {R"({"TestLantern": {"radius": 1e400, "flame": "."}})", "", "has a number too large"},
        {R"({"TestLantern": {"radius": 1e39, "flame": "."}})", "/TestLantern/radius",
         "expected a finite number"},
        // A reference to no file is the fault of the file that holds it.
        {R"({"TestLantern": {"flame": ".", "oil": "data/missing"}})", "/TestLantern/oil", "no asset"},
        {R"({"TestLantern": {"flame": ".", "oil": "../oil"}})", "/TestLantern/oil", "no asset"},
        {R"({"children": {"a": {"children": {"b": {"template": "templates/lamp"}}}}})",
         "/children/a/children/b", "'templates/lamp' holds itself"},
        {R"({"type": "Template"})", "/type", "a template is a file without a 'type'"},
        {nullptr, "", "nests deeper than"},
    };
    // Each of the 5000 levels opens two braces, which the 10,000 closing ones match. The text is
    // valid JSON, so its depth is the only reason to refuse it; without a limit, a reader that
    // calls itself for each level could run out of stack.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += R"({"children": {"a": )";
    deep += "{}" + std::string(10'000, '}');
    for (const auto& [text, path, message] : cases) {
        Application app;
        // All cases use the same path, which is what lets the row that nests "templates/lamp" hold
        // itself. The row without a text stands for the deep one.
        folder.Write("templates/lamp.json", text ? text : deep);
        try {
            Content::LoadTemplate("templates/lamp");
            ADD_FAILURE() << (text ? text : "deep nesting");
        } catch (const ContentError& error) {
            // The place is compared exactly, the message only by a part of it, and the full text
            // has to name a JSON file as well.
            EXPECT_EQ(error.path, path) << error.what();
            EXPECT_NE(error.message.find(message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(".json"), std::string::npos) << error.what();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not a fault of the file: " << error.what();
        }
    }
}

TEST(Templates, ConfiguredCallsReachTheCopysOwnHandlers) {
    ContentFolder folder;
    // Two spellings of one target: the handler alone, or the class and the handler. Both reach the
    // second lantern, so a single Light on the first leaves its count at 2.
    folder.Write("templates/pair.json", R"({
        "TestLantern": {"flame": ".", "onLit": ["second:Light", "second:TestLantern.Light"]},
        "children": {"second": {"TestLantern": {"flame": "."}}}
    })");
    Application app;
    auto copy = Instantiate(*Content::LoadTemplate("templates/pair"));
    int heard = 0;
    auto first = copy->GetComponent<TestLantern>();
    auto listening = first->onLit.AddListener([&] { ++heard; });
    first->Light();
    EXPECT_EQ(copy->Find("second")->GetComponent<TestLantern>()->lit, 2);
    EXPECT_EQ(heard, 1);
    // The template's second lantern stays unlit, since the calls in the copy lead to the copy's
    // own nodes.
    auto original =
        Content::LoadTemplate("templates/pair")->root->Find("second")->GetComponent<TestLantern>();
    EXPECT_EQ(original->lit, 0);

    folder.Write("templates/unbound.json", R"({"TestLantern": {"flame": ".", "onLit": [".:Extinguish"]}})");
    try {
        Content::LoadTemplate("templates/unbound");
        ADD_FAILURE() << "a call to nothing was accepted";
    } catch (const ContentError& error) {
        // A list entry appears in the path by its position from zero.
        EXPECT_EQ(error.path, "/TestLantern/onLit/0");
        EXPECT_EQ(error.message, "'.' has no handler 'Extinguish'");
    }
}

TEST(ContentText, AByteOrderMarkIsNoPartOfTheText) {
    ContentFolder folder;
    // EF BB BF is the byte order mark in UTF-8; left in, it would become part of the first
    // column's name. The K ends the last hex escape, whereas a letter from A to F in its place
    // would be read into it.
    folder.Write("texts/marked.csv", "\xEF\xBB\xBFKEY,text\n");
    folder.Write("texts/plain.csv", "KEY,text\n");
    EXPECT_EQ(ReadContentText("texts/marked.csv"), "KEY,text\n");
    EXPECT_EQ(ReadContentText("texts/plain.csv"), "KEY,text\n");
}

TEST(ContentText, AFileCutShortAndPaddedWithZerosIsRefused) {
    ContentFolder folder;
    // The length is given because a string built from the bare literal would end at the first
    // zero. The text takes 9 bytes, so the first zero is the tenth, and the message counts from
    // one.
    folder.Write("texts/cut.csv", std::string("KEY,text\n\0\0\0", 12));
    try {
        ReadContentText("texts/cut.csv");
        ADD_FAILURE() << "read";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.file, "texts/cut.csv");
        EXPECT_EQ(error.message, "holds a NUL byte at byte 10: it is cut short or is no text");
    }
}

TEST(Templates, ANamedFileAndTheRecordsInsideAreHeldToTheirRules) {
    ContentFolder folder;
    // What the two files hold does not matter to the rule, which asks whether a file of that name
    // is there.
    folder.Write("pictures/moon.txt", "(");
    folder.Write("paints/red.json", "{}");
    folder.Write("templates/good.json",
                 R"({"TestSign": {"picture": "moon", "posts": [{"paint": "paints/red"}]}})");
    // One breach of each rule: a picture without a file, a height of zero, a paint without a file,
    // and a paint that exists but outside its folder.
    folder.Write("templates/bad.json", R"({"TestSign": {"picture": "sun", "posts": [
        {"height": 0, "paint": "paints/red"}, {"paint": "paints/blue"}, {"paint": "pictures/moon"}]}})");
    Application app;
    ContentReport report;
    // Collects what it finds instead of throwing at the first problem as LoadTemplate does, so all
    // four lines come from one run. The good template adds none.
    Content::CheckAll(report);
    std::vector<std::string> found;
    for (const auto& issue : report.issues)
        found.push_back(issue.Text());
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "templates/bad.json: /TestSign/picture: no file pictures/sun.txt for 'sun'",
                  "templates/bad.json: /TestSign/posts/0/height: must not be zero",
                  "templates/bad.json: /TestSign/posts/1/paint: no file paints/blue.json for 'paints/blue'",
                  "templates/bad.json: /TestSign/posts/2/paint: no file below paints/ for 'pictures/moon'",
              }));
}

TEST(Templates, CheckingReportsEveryFault) {
    ContentFolder folder;
    folder.Write("templates/good.json", R"({"TestLantern": {"flame": "."}})");
    // Three problems in one component: a zero, a path to no node and an unknown key. With the
    // unknown class in the data file they make the four expected below.
    folder.Write("templates/bad.json", R"({"TestLantern": {"radius": 0, "flame": "x", "colour": 1}})");
    folder.Write("data/broken.json", R"({"type": "NoSuchClass"})");
    Application app;
    ContentReport report;
    Content::CheckAll(report);
    std::vector<std::string> found;
    for (const auto& issue : report.issues)
        found.push_back(issue.Text());
    EXPECT_EQ(found.size(), 4u) << fmt::format("{}", fmt::join(found, "\n"));
    // The template's issues come ahead of the data file's, although "data" sorts before
    // "templates".
    EXPECT_EQ(report.issues[0].file, "templates/bad.json");
    EXPECT_EQ(report.issues.back().file, "data/broken.json");
}

TEST(Templates, CheckingNotesClassesByWhatTheyAreFor) {
    ContentFolder folder;
    folder.Write("templates/lamp.json", R"({"TestStormLantern": {"flame": "."}})");
    Application app;
    ContentReport report;
    Content::CheckAll(report);
    // Adds its notes to the report that CheckAll has just filled from the same content.
    NoteContentClassUses(report);
    // Searches for the whole text anywhere in the list, since other registered classes that this
    // one file leaves out may have notes of their own.
    auto noted = [&](const std::string& note) {
        return std::find(report.notes.begin(), report.notes.end(), note) != report.notes.end();
    };
    EXPECT_TRUE(noted("no content uses TestChime"));
    // The file names only the storm lantern, but that derives from TestLantern, so the base counts
    // as used.
    EXPECT_FALSE(noted("no content uses TestLantern"));
    EXPECT_FALSE(noted("no content uses TestBellows"));
    EXPECT_TRUE(noted("the game does not use TestTelegraph: no wires here"));
    EXPECT_TRUE(
        noted("the engine's TestSextant is used by no content of this game, only by its tests: no ship sails "
              "here"));
    // Notes are information only: an unused class does not make the content wrong.
    EXPECT_TRUE(report.issues.empty());

    // Content that names a class marked as unused contradicts the mark.
    folder.Write("templates/office.json", R"({"TestTelegraph": {}, "TestSextant": {}})");
    // A fresh report, so what the first check found is not counted again.
    ContentReport contradicted;
    Content::CheckAll(contradicted);
    NoteContentClassUses(contradicted);
    ASSERT_EQ(contradicted.issues.size(), 2u);
    std::vector<std::string> paths;
    // For these issues the path holds the name of the class. The names are sorted because the test
    // does not rely on which comes first.
    for (const auto& issue : contradicted.issues)
        paths.push_back(issue.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"TestSextant", "TestTelegraph"}));
}

}  // namespace
