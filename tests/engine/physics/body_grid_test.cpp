/*
 * Checks the grid against plain box-to-box tests: boxes go in under an id, are moved and removed,
 * and each query's ids are compared with a list worked out by hand or by the overlap helper. The
 * grid is handed the old box again on every move and removal, so the tests carry the last box of
 * an id along with it. Results are sorted before comparing, which leaves the grid free to report
 * in whatever order it likes.
 */
#include "engine/physics/body_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>

using namespace engine;

namespace {

using Box = BodyGrid::Box;

// Bounds are inclusive on all three axes, so boxes that merely touch overlap. A comparison with
// NaN is false, so a box with NaN in any bound overlaps nothing, while infinite bounds compare as
// usual.
bool Overlap(const Box& a, const Box& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max)) && glm::all(glm::lessThanEqual(b.min, a.max));
}

// Sorts but does not remove duplicates: an id reported twice, say from two squares, stays twice in
// the list and fails the comparison.
std::vector<std::uint32_t> Found(const BodyGrid& grid, const Box& box) {
    std::vector<std::uint32_t> found;
    grid.Query(box, found);
    std::sort(found.begin(), found.end());
    return found;
}

Box Around(glm::vec3 at, glm::vec3 half) {
    return {at - half, at + half};
}

}  // namespace

TEST(BodyGrid, AQueryFindsEachOverlappingBoxOnceWhateverItsSizeAndPlace) {
    BodyGrid grid;
    const std::vector<Box> boxes = {
        Around({1, 0, 1}, glm::vec3(0.4f)),       // inside one square
        Around({4, 0, 4}, glm::vec3(0.4f)),       // on the corner of four
        Around({0, 0, 0}, {30, 0.1f, 30}),        // a ground piece over too many squares
        Around({-7.5f, 0, -3}, glm::vec3(0.4f)),  // below zero
        Around({3e9f, 0, -3e9f}, glm::vec3(1)),   // far out, where the squares end
        Around({1, 5, 1}, glm::vec3(0.4f)),       // above the first, out of a low query's reach
    };
    // Ids are the positions in the list above, so the expected lists below name boxes by index.
    for (std::uint32_t id = 0; id < boxes.size(); ++id)
        grid.Insert(id, boxes[id]);
    struct Case {
        Box query;
        std::vector<std::uint32_t> expected;
    };
    // The first box ends at 1 + 0.4 = 1.4, so a query from 1.4 touches it and one from 1.41 misses
    // it. Near 3e9 neighbouring floats lie 256 apart, so adding 1 or 2 changes nothing: the far
    // box and its query shrink to the same point in x and z. Box 5 begins at y 4.6, which is why
    // the queries around the origin need a half size of 100 to reach it.
    const Case cases[] = {
        {Around({1, 0, 1}, glm::vec3(1)), {0, 2}},
        {Around({4, 0, 4}, glm::vec3(0.1f)), {1, 2}},
        {{{1.4f, 0, 1.4f}, {2, 0, 2}}, {0, 2}},  // touching counts
        {{{1.41f, 0, 1.41f}, {2, 0, 2}}, {2}},
        {Around({-7, 0, -3}, glm::vec3(1)), {2, 3}},
        {Around({3e9f, 0, -3e9f}, glm::vec3(2)), {4}},
        {Around({0, 0, 0}, glm::vec3(100)), {0, 1, 2, 3, 5}},
        {Around({0, 0, 0}, glm::vec3(1e10f)), {0, 1, 2, 3, 4, 5}},
        {Around({100, 0, 100}, glm::vec3(1)), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(grid, c.query), c.expected) << c.query.min.x << " " << c.query.max.x;
}

TEST(BodyGrid, MovedAndRemovedBoxesAreFoundWhereTheyAreNow) {
    BodyGrid grid;
    Box walker = Around({1, 0, 1}, glm::vec3(0.4f));
    grid.Insert(7, walker);
    grid.Insert(8, Around({2, 0, 2}, glm::vec3(0.4f)));
    // A step within its square, one into the next squares, one that makes it huge, one back.
    for (const Box& next : {Around({1.5f, 0, 1}, glm::vec3(0.4f)), Around({5, 0, 9}, glm::vec3(0.4f)),
                            Around({5, 0, 9}, glm::vec3(40)), Around({-1, 0, -1}, glm::vec3(0.4f))}) {
        // The grid gets both the box it last knew and the new one, so the local copy may change
        // only after the call. Of the four places only the huge box, from -35 to 45 in x and -31
        // to 49 in z, overlaps body 8.
        grid.Move(7, walker, next);
        walker = next;
        EXPECT_EQ(Found(grid, walker),
                  (Overlap(walker, Around({2, 0, 2}, glm::vec3(0.4f))) ? std::vector<std::uint32_t>{7, 8}
                                                                       : std::vector<std::uint32_t>{7}));
        EXPECT_EQ(Found(grid, Around({100, 0, 100}, glm::vec3(1))), std::vector<std::uint32_t>{})
            << "nothing is left behind";
    }
    grid.Remove(7, walker);
    // Half a size of 50 covers every place the walker has been, the huge one included, so an entry
    // left in any square would show up here.
    EXPECT_EQ(Found(grid, Around({0, 0, 0}, glm::vec3(50))), std::vector<std::uint32_t>{8});
}

TEST(BodyGrid, AgreesWithTestingEveryBoxThroughACrowdsComingsAndGoings) {
    // A fixed seed makes a failing step number repeatable with the same build; the standard leaves
    // the distributions' exact output to the library.
    std::mt19937 random(11);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto anyBox = [&] {
        // One box in ten is large, so both ways of keeping a box are mixed in one grid.
        const float size = uniform(0, 1) < 0.1f ? uniform(5, 60) : uniform(0.1f, 1.5f);
        return Around({uniform(-40, 40), uniform(-2, 2), uniform(-40, 40)}, {size, uniform(0.1f, 2), size});
    };
    BodyGrid grid;
    std::map<std::uint32_t, Box> boxes;
    std::uint32_t next = 0;
    for (int step = 0; step < 4000; ++step) {
        const float what = uniform(0, 1);
        // A fifth of the steps insert, a tenth remove and the rest move, so the crowd grows by
        // about 400 over the run. An empty map must insert, because size() - 1 below would wrap
        // round. Ids are never reused.
        if (boxes.empty() || what < 0.2f) {
            boxes[next] = anyBox();
            grid.Insert(next, boxes[next]);
            ++next;
        } else {
            auto it = boxes.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, boxes.size() - 1)(random));
            if (what < 0.3f) {
                grid.Remove(it->first, it->second);
                boxes.erase(it);
            } else {
                // Nine moves in ten are small steps of at most 0.3 per axis, which often stay in
                // the same squares; the tenth jumps up to 30.
                const glm::vec3 step3 = uniform(0, 1) < 0.9f
                                            ? glm::vec3(uniform(-0.3f, 0.3f), 0, uniform(-0.3f, 0.3f))
                                            : glm::vec3(uniform(-30, 30), 0, uniform(-30, 30));
                const Box moved{it->second.min + step3, it->second.max + step3};
                grid.Move(it->first, it->second, moved);
                it->second = moved;
            }
        }
        const Box query = anyBox();
        std::vector<std::uint32_t> expected;
        // The map walks its ids in ascending order, so this list is already sorted like the one
        // from Found.
        for (const auto& [id, box] : boxes)
            if (Overlap(box, query)) expected.push_back(id);
        ASSERT_EQ(Found(grid, query), expected) << "step " << step;
    }
}

TEST(BodyGrid, ABoxWithCoordinatesThatAreNoNumbersOrBeyondEveryScaleIsKeptMovedAndRemovedWithoutHarm) {
    // A body thrown by a fault to nowhere: it overlaps nothing, and the others are still found.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Box neighbour = Around({1, 0, 1}, glm::vec3(0.4f));
    // The two boxes with NaN overlap nothing; the other three do overlap the neighbour. In the
    // last one each bound is finite, but its width of 6e38 is beyond the largest float, about
    // 3.4e38, and becomes infinite.
    const Box strange[] = {
        {glm::vec3(nan), glm::vec3(nan)}, {{nan, 0, 0.5f}, {1.5f, 1, nan}},  // half of it is no number
        {{-inf, 0, -inf}, {inf, 1, inf}}, {{1, 0, 1}, {inf, 1, 1.5f}},      {{-3e38f, 0, 1}, {3e38f, 1, 2}},
    };
    for (const Box& box : strange) {
        SCOPED_TRACE(testing::Message() << box.min.x << " " << box.max.x);
        BodyGrid grid;
        grid.Insert(8, neighbour);
        grid.Insert(9, box);
        const std::vector<std::uint32_t> both =
            Overlap(box, neighbour) ? std::vector<std::uint32_t>{8, 9} : std::vector<std::uint32_t>{8};
        EXPECT_EQ(Found(grid, neighbour), both);
        std::vector<std::uint32_t> ignored;
        // The ids are not compared: asking with such a box only has to come back.
        grid.Query(box, ignored);
        // Into the world and back to nowhere.
        grid.Move(9, box, Around({1, 0, 1}, glm::vec3(0.2f)));
        EXPECT_EQ(Found(grid, neighbour), (std::vector<std::uint32_t>{8, 9}));
        grid.Move(9, Around({1, 0, 1}, glm::vec3(0.2f)), box);
        EXPECT_EQ(Found(grid, neighbour), both);
        grid.Remove(9, box);
        EXPECT_EQ(Found(grid, Around({0, 0, 0}, glm::vec3(1e10f))), std::vector<std::uint32_t>{8})
            << "nothing is left behind";
    }
}
