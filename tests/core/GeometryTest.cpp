/*
 * Checks the vector and box arithmetic against values worked out by hand: length, normalizing,
 * sums, distance, ranges, containment and overlap. Several tests walk a table of cases with
 * non-fatal checks, so one bad row does not hide the later ones. EXPECT_FLOAT_EQ stands where a
 * result may be rounded; EXPECT_EQ on vectors and boxes goes through their own operator==, which
 * is itself under test here. Edges count as inside throughout, for a point in a box as for two
 * boxes that touch.
 */
#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/Box.h"
#include "engine/core/Vector.h"

namespace zv {
// Readable failure messages; internal so other test files may print their own way.
static void PrintTo(const Vector& v, std::ostream* os) {
    *os << "(" << v.getX() << ", " << v.getY() << ")";
}
} // namespace zv

namespace {

using zv::Box;
using zv::Vector;

TEST(Vector, DefaultIsZeroAndComponentsAreSettable) {
    Vector v;
    EXPECT_TRUE(v.isZero());
    v.setXY(2, -3);
    EXPECT_EQ(v, Vector(2, -3));
    // y is still -3 here, so isZero must look at both components.
    v.setX(0);
    EXPECT_FALSE(v.isZero());
    v.setY(0);
    EXPECT_TRUE(v.isZero());
}

TEST(Vector, MagnitudeIsEuclideanLength) {
    struct Case {
        Vector v;
        float magnitude;
    };
    const Case cases[] = {
        {Vector(3, 4), 5},
        {Vector(-3, -4), 5},
        {Vector(0, 0), 0},
        {Vector(0, -2.5f), 2.5f},
        {Vector(1, 1), std::sqrt(2.0f)},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.v.getMagnitude(), c.magnitude) << ::testing::PrintToString(c.v);
}

TEST(Vector, NormalizeMakesUnitLength) {
    Vector v(3, 4);
    v.normalize();
    // 3/5 and 4/5 have no exact binary form, so these checks leave room for rounding. The vector
    // (0, -7) below gives 0/7 and -7/7, which are exact, and plain equality will do.
    EXPECT_FLOAT_EQ(v.getX(), 0.6f);
    EXPECT_FLOAT_EQ(v.getY(), 0.8f);

    Vector down(0, -7);
    down.normalize();
    EXPECT_EQ(down, Vector(0, -1));
}

TEST(Vector, NormalizeOfZeroStaysZero) {
    Vector v;
    v.normalize();
    EXPECT_EQ(v, Vector(0, 0));
    // Dividing by a zero length would give 0/0, which is NaN.
    EXPECT_FALSE(std::isnan(v.getX()) || std::isnan(v.getY()));
}

TEST(Vector, ScaleAndArithmetic) {
    Vector v(1.5f, -2);
    v.scale(2);
    EXPECT_EQ(v, Vector(3, -4));

    EXPECT_EQ(Vector(1, 2) + Vector(3, -5), Vector(4, -3));
    EXPECT_EQ(Vector(1, 2) - Vector(3, -5), Vector(-2, 7));

    Vector sum(1, 1);
    Vector& result = (sum += Vector(2, 3));
    // Comparing addresses shows that += hands back its left operand itself, which chained calls
    // rely on.
    EXPECT_EQ(&result, &sum);
    EXPECT_EQ(sum, Vector(3, 4));
}

TEST(Vector, EqualityIsExactAndNaNIsNeverEqual) {
    EXPECT_TRUE(Vector(1, 2) == Vector(1, 2));
    EXPECT_FALSE(Vector(1, 2) != Vector(1, 2));
    // The gap of about 0.0001 is far wider than the float spacing near 2, so a tolerant comparison
    // would fail here.
    EXPECT_TRUE(Vector(1, 2) != Vector(1, 2.0001f));
    EXPECT_TRUE(Vector(1, 2) != Vector(2, 1));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One object is compared with itself, so an operator== that took a shortcut on equal addresses
    // would fail.
    Vector with_nan(nan, 0);
    EXPECT_FALSE(with_nan == with_nan);
    EXPECT_TRUE(with_nan != with_nan);
}

TEST(Distance, IsEuclideanAndSymmetric) {
    struct Case {
        Vector a;
        Vector b;
        float expected;
    };
    const Case cases[] = {
        {Vector(0, 0), Vector(3, 4), 5},
        {Vector(-1, -1), Vector(2, 3), 5},
        {Vector(7, 7), Vector(7, 7), 0},
        {Vector(0, 2), Vector(0, -3), 5},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(zv::distance(c.a, c.b), c.expected);
        EXPECT_FLOAT_EQ(zv::distance(c.b, c.a), c.expected);
    }
}

TEST(Box, DefaultIsEmptyAtOriginAndEqualityComparesAllFields) {
    Box empty;
    EXPECT_EQ(empty.getCorner(), Vector(0, 0));
    EXPECT_EQ(empty.getHorizontal(), 0);
    EXPECT_EQ(empty.getVertical(), 0);

    // Each unequal box below differs from this one in a single field, so leaving any field out of
    // operator== shows up.
    const Box box(Vector(1, 2), 3, 4);
    EXPECT_TRUE(box == Box(Vector(1, 2), 3, 4));
    EXPECT_FALSE(box == Box(Vector(1, 3), 3, 4));
    EXPECT_FALSE(box == Box(Vector(1, 2), 4, 4));
    EXPECT_FALSE(box == Box(Vector(1, 2), 3, 5));

    Box changed = box;
    changed.setCorner(Vector(5, 6));
    changed.setHorizontal(7);
    changed.setVertical(8);
    EXPECT_EQ(changed, Box(Vector(5, 6), 7, 8));
}

TEST(IsInRange, IncludesBothEnds) {
    struct Case {
        float value;
        bool expected;
    };
    const Case cases[] = {{-1, true}, {0, true}, {1, true}, {-1.001f, false}, {1.001f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(zv::isInRange(c.value, -1, 1), c.expected) << c.value;
}

TEST(BoxContainsPoint, CountsEdgesAsInside) {
    const Box box(Vector(1, 2), 3, 4); // x 1..4, y 2..6
    struct Case {
        const char* name;
        Vector point;
        bool expected;
    };
    // Each miss breaks one limit by 0.01 while the other coordinate stays inside, so all four
    // limits are tested separately.
    const Case cases[] = {
        {"inside", Vector(2, 3), true},
        {"top-left corner", Vector(1, 2), true},
        {"far corner", Vector(4, 6), true},
        {"on the right edge", Vector(4, 3), true},
        {"on the bottom edge", Vector(2, 6), true},
        {"left of it", Vector(0.99f, 3), false},
        {"right of it", Vector(4.01f, 3), false},
        {"above it", Vector(2, 1.99f), false},
        {"below it", Vector(2, 6.01f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::boxContainsPoint(box, c.point), c.expected) << c.name;
}

TEST(BoxesIntersect, OverlapsAndTouchesCountBothWays) {
    const Box a(Vector(0, 0), 2, 2);
    struct Case {
        const char* name;
        Box b;
        bool expected;
    };
    // The crossing box spans x -1..3 and y 0.5..1.5: neither box has a corner inside the other, so
    // a check of corners alone would miss it. "Apart on y" ends at -3 + 2.99 = -0.01, just short
    // of the top edge at 0.
    const Case cases[] = {
        {"overlapping", Box(Vector(1, 1), 2, 2), true},
        {"identical", a, true},
        {"inside the other", Box(Vector(0.5f, 0.5f), 1, 1), true},
        {"sharing the right edge", Box(Vector(2, 0), 2, 2), true},
        {"sharing the bottom edge", Box(Vector(0, 2), 2, 2), true},
        {"sharing only a corner", Box(Vector(2, 2), 1, 1), true},
        {"sharing only the top-left corner", Box(Vector(-1, -1), 1, 1), true},
        {"zero-size point on the edge", Box(Vector(2, 1), 0, 0), true},
        {"crossing without corners inside", Box(Vector(-1, 0.5f), 4, 1), true},
        {"apart on x", Box(Vector(2.01f, 0), 2, 2), false},
        {"apart on y", Box(Vector(0, -3), 2, 2.99f), false},
        {"overlapping on x only", Box(Vector(1, 5), 2, 2), false},
        {"overlapping on y only", Box(Vector(-5, 1), 2, 2), false},
    };
    // Both orders are tried because a one-sided check, such as looking for corners of one box in
    // the other, could answer differently when swapped.
    for (const Case& c : cases) {
        EXPECT_EQ(zv::boxesIntersect(a, c.b), c.expected) << c.name;
        EXPECT_EQ(zv::boxesIntersect(c.b, a), c.expected) << c.name << " (swapped)";
    }
}

} // namespace
