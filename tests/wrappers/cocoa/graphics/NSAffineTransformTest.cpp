/*
 * Checks the affine transform wrapper by its matrix and by mapped points and sizes, with small
 * numbers that can be followed by hand. Absent transforms, a missing graphics context and the
 * retain counts of wrapped objects are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/objc/Classes.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/graphics/NSAffineTransform.h"
#include "wrappers/cocoa/graphics/NSBezierPath.h"

using Cocoa::NSAffineTransform;
using Cocoa::NSBezierPath;
using framework::New;
using Matrix = NSAffineTransform::TransformMatrix;

namespace {

TEST(NSAffineTransform, MatrixStartsAtIdentityAndRoundTrips) {
    // The last two values are the translation, tX and tY.
    Matrix identity{1, 0, 0, 1, 0, 0};
    EXPECT_EQ(New<NSAffineTransform>()->Matrix(), identity);
    auto made = NSAffineTransform::Create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Matrix(), identity);
    Matrix six{1, 2, 3, 4, 5, 6};
    made->Matrix(six);
    EXPECT_EQ(made->Matrix(), six);
    // Six values of 8 bytes, the layout of Cocoa's own struct on 64-bit.
    static_assert(sizeof(Matrix) == 48);
}

TEST(NSAffineTransform, RotationsScalingsAndTranslationMapPoints) {
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (auto rotate : {+[](NSAffineTransform& t) { t.RotateByDegrees(90); },
                        +[](NSAffineTransform& t) { t.RotateByRadians(M_PI / 2); }}) {
        NSAffineTransform transform;
        rotate(transform);
        Cocoa::NSPoint mapped = transform.Transform(Cocoa::NSPoint{1, 0});
        // The cosine of a quarter turn is not exactly 0 in floating point, hence the tolerance.
        EXPECT_NEAR(mapped.x, 0, 1e-6);
        EXPECT_NEAR(mapped.y, 1, 1e-6);
    }
    NSAffineTransform one, two;
    one.Scale(2);
    two.Scale(2, 2);
    EXPECT_EQ(one.Matrix(), two.Matrix());
    Cocoa::NSSize size = one.Transform(Cocoa::NSSize{3, 4});
    EXPECT_EQ(size.width, 6);
    EXPECT_EQ(size.height, 8);
    // The move is measured in the already doubled space: 1.5 becomes 3 and -2 becomes -4.
    one.Translate(1.5f, -2.0f);
    EXPECT_EQ(one.Matrix().tX, 3);
    EXPECT_EQ(one.Matrix().tY, -4);
    // The inverse takes (3, -4), where the origin had gone, back to the origin.
    one.Invert();
    Cocoa::NSPoint back = one.Transform(Cocoa::NSPoint{3, -4});
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(NSAffineTransform, AbsentTransformsChangeNothing) {
    NSAffineTransform transform;
    Matrix six{1, 2, 3, 4, 5, 6};
    transform.Matrix(six);
    // Both forms of absence: a null Ref, and a wrapper around nil.
    for (const framework::Ref<NSAffineTransform>& absent :
         {framework::Ref<NSAffineTransform>(), New<NSAffineTransform>(nullptr, false)}) {
        transform.Append(absent);
        transform.Prepend(absent);
        EXPECT_EQ(transform.InitWithTransform(absent), nullptr);
        EXPECT_EQ(transform.Matrix(), six);
    }
    auto scale = New<NSAffineTransform>();
    scale->Scale(2);
    // Appending scales after the existing transform, so the translation doubles too, from 5, 6 to
    // 10, 12. Prepending would leave it at 5, 6.
    transform.Append(scale);
    EXPECT_EQ(transform.Matrix(), (Matrix{2, 4, 6, 8, 10, 12}));
    // The same object is initialised again: its matrix is replaced and the answer wraps the same
    // id.
    auto taken = transform.InitWithTransform(scale);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->id(), transform.id());
    EXPECT_EQ(transform.Matrix(), scale->Matrix());
    transform.Concat();  // without a current context: nothing is sent
    transform.Set();
}

TEST(NSAffineTransform, TransformingAPathAnswersANewWrapper) {
    auto path = New<NSBezierPath>(objc::send<objc::Id>(objc::lookUpClass("NSBezierPath"), "bezierPath"), false);
    NSAffineTransform transform;
    transform.Scale(2);
    auto moved = transform.Transform(path);
    ASSERT_NE(moved, nullptr);
    // Only the wrappers are compared here, not the points of the path.
    EXPECT_NE(moved, path);
}

TEST(Ownership, TransformAndPathWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({
        {"NSAffineTransform", [] { return ownership::made("NSAffineTransform"); },
         ownership::wrapAs<NSAffineTransform>()},
        {"NSBezierPath", [] { return ownership::made("NSBezierPath"); }, ownership::wrapAs<NSBezierPath>()},
    });
}

}  // namespace
