// Sprite trees drawn into textures that only record what they were asked to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

// One recorded draw: the name of the texture asked to draw and the composed spec it received.
struct DrawCall {
    std::string name;
    TDrawSpec spec;
};

// Records every draw instead of drawing; its size is whatever the test says.
class RecordingTexture : public TTexture {
public:
    // The calls vector is borrowed, not owned, and must outlive the texture.
    RecordingTexture(std::string name, std::vector<DrawCall>* calls, int width, int height)
        : name_(std::move(name)), calls_(calls), width_(width), height_(height) {}
    void Draw(const TDrawSpec& spec) override { calls_->push_back({name_, spec}); }
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }

private:
    std::string name_;
    std::vector<DrawCall>* calls_;
    int width_, height_;
};

// Identity placement at (0, 0) with alpha 1, scale 1 and no flags; used as the root spec for the
// draws, bounds and hit tests here.
const TDrawSpec kScreen(TVec2(0, 0), 1.0f, 1.0f, 0);

class SpriteTest : public ::testing::Test {
protected:
    // Each sprite gets its own recording texture carrying its name, so the recorded names give the
    // draw order.
    std::shared_ptr<TSprite> Sprite(const std::string& name, int layer, int width = 10, int height = 10) {
        return TSprite::Create(layer, std::make_shared<RecordingTexture>(name, &calls, width, height));
    }
    // Clears the record first, so the names returned are from this one draw only.
    std::vector<std::string> Drawn(const std::shared_ptr<TSprite>& root, int depth) {
        calls.clear();
        root->Draw(kScreen, depth);
        std::vector<std::string> names;
        for (const DrawCall& c : calls) names.push_back(c.name);
        return names;
    }
    using Names = std::vector<std::string>;

    std::vector<DrawCall> calls;
};

TEST_F(SpriteTest, ChildrenOfNegativeLayersAreDrawnBehindAndEqualLayersInTheOrderAdded) {
    auto parent = Sprite("parent", 0);
    auto five = Sprite("five", 5);
    auto behind = Sprite("behind", -1);
    auto first = Sprite("first zero", 0);
    auto second = Sprite("second zero", 0);
    for (const auto& child : {five, behind, first, second}) parent->AddChild(child);
    auto grandchild = Sprite("grandchild", -3);
    five->AddChild(grandchild);

    struct Case {
        int depth;
        Names drawn;
    };
    // Depth counts levels below the root: 0 draws the root alone, 1 adds its children, and 2
    // reaches the grandchild, as does -1, which sets no limit. Children on negative layers come
    // before their parent and the rest come after it, in ascending layer order. The grandchild, at
    // layer -3, comes just before its own parent, five.
    const Case cases[] = {
        {0, {"parent"}},
        {1, {"behind", "parent", "first zero", "second zero", "five"}},
        {-1, {"behind", "parent", "first zero", "second zero", "grandchild", "five"}},
        {2, {"behind", "parent", "first zero", "second zero", "grandchild", "five"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Drawn(parent, c.depth), c.drawn) << "depth " << c.depth;

    // A layer change re-sorts the siblings; a sprite made invisible takes its children along.
    five->SetLayer(-2);
    // Setting first to the layer it already has keeps it ahead of second zero, so an equal layer
    // does not send it to the back of its equals.
    first->SetLayer(0);
    EXPECT_EQ(Drawn(parent, -1), (Names{"grandchild", "five", "behind", "parent", "first zero", "second zero"}));
    five->SetVisible(false);
    EXPECT_EQ(Drawn(parent, -1), (Names{"behind", "parent", "first zero", "second zero"}));
    // An invisible root draws nothing, itself included.
    parent->SetVisible(false);
    EXPECT_EQ(Drawn(parent, -1), Names{});
}

TEST_F(SpriteTest, AChildIsInOneListAtATime) {
    auto a = Sprite("a", 0), b = Sprite("b", 0), child = Sprite("child", 1), other = Sprite("other", 0);
    a->AddChild(child);
    a->AddChild(child);
    EXPECT_EQ(a->GetChildren().size(), 1u) << "adding a child twice changes nothing";
    // Adding the child to b takes it out of a's list and makes b its parent.
    b->AddChild(child);
    EXPECT_TRUE(a->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), b.get());
    // RemoveChild reports whether the sprite was in this list: false for a former child and for a
    // sprite never added.
    EXPECT_FALSE(a->RemoveChild(child)) << "not a's child any more";
    EXPECT_FALSE(b->RemoveChild(other));
    EXPECT_EQ(b->GetChildren().size(), 1u);
    EXPECT_TRUE(b->RemoveChild(child));
    EXPECT_EQ(child->GetParent(), nullptr);

    b->AddChild(child);
    b->AddChild(other);
    // RemoveAllChildren clears each child's parent link as well as the list.
    b->RemoveAllChildren();
    EXPECT_TRUE(b->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(other->GetParent(), nullptr);

    // A parent that goes lets go of its children; one held elsewhere lives on without a parent.
    auto temporary = Sprite("temporary", 0);
    // The weak pointer watches the child without owning it, so its expiry shows the list held the
    // only reference.
    std::weak_ptr<TSprite> onlyInList;
    {
        auto inList = Sprite("in list", 0);
        onlyInList = inList;
        temporary->AddChild(inList);
        temporary->AddChild(other);
    }
    // Dropping temporary, its last owner, releases its list. "in list" expires, while other, still
    // held by the test, is left without a parent.
    temporary.reset();
    EXPECT_TRUE(onlyInList.expired());
    EXPECT_EQ(other->GetParent(), nullptr);
}

TEST_F(SpriteTest, ASpriteUnderItselfIsRefused) {
    LogCapture log;
    auto a = Sprite("a", 0), b = Sprite("b", 0), c = Sprite("c", 0);
    a->AddChild(b);
    b->AddChild(c);
    // These attempts add a to itself, add a under its grandchild c, and add a under its own child
    // b; all are refused with the log line, and the tree stays a, b, c.
    a->AddChild(a);
    c->AddChild(a);
    b->AddChild(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(c->GetChildren().empty());
    EXPECT_EQ(b->GetChildren().size(), 1u);
    EXPECT_TRUE(log.Has("TSprite::AddChild: a sprite cannot become a child of itself or of its own descendant"));
    // Drawing the whole tree still visits each sprite once, in parent-first order.
    EXPECT_EQ(Drawn(a, -1), (Names{"a", "b", "c"}));
}

// A spec at (x, y) with scale 1 and the given blend mode, where -1 takes the parent's mode when
// composed.
TDrawSpec Spec(float x, float y, float alpha, uint32_t flags, int blend) {
    TDrawSpec spec(TVec2(x, y), alpha, 1.0f, flags);
    spec.blendMode = blend;
    return spec;
}

TEST(DrawSpecTest, ChildSpecComposesUnderItsParent) {
    TDrawSpec turned = Spec(100, 50, 1.0f, 0, -1);
    turned.matrix.Rotate(float(M_PI / 2));
    TDrawSpec dressed = Spec(0, 0, 1.0f, 0, -1);
    dressed.anchor = TVec2(5, 5);
    dressed.colour = TColor(1.0f, 0.0f, 0.0f, 1.0f);
    dressed.source = TRect(1, 1, 2, 2);
    struct Case {
        const char* name;
        TDrawSpec parent, child;
        TVec2 origin;  // where the child's (0, 0) lands
        float alpha;
        uint32_t flags;
        int blend;
    };
    // The parent, turned, sits at (100, 50) rotated a quarter. The child's offset (10, 0) turns to
    // (0, 10) and lands at (100, 60). For flags, bits 1 and 2 are XORed with the parent's (1 ^ 2 =
    // 3), while bits 4 and 8 come only from the child.
    const Case cases[] = {
        {"the child's transform first, then the parent's", turned, Spec(10, 0, 1.0f, 0, -1), {100, 60}, 1.0f, 0, -1},
        {"alphas multiply", Spec(0, 0, 0.5f, 0, -1), Spec(0, 0, 0.5f, 0, -1), {0, 0}, 0.25f, 0, -1},
        {"mirrored twice is not mirrored", Spec(0, 0, 1, 1, -1), Spec(0, 0, 1, 1, -1), {0, 0}, 1, 0, -1},
        {"mirror bits toggle, the others are the child's", Spec(0, 0, 1, 2 | 4 | 8, -1), Spec(0, 0, 1, 1, -1), {0, 0}, 1,
         3, -1},
        {"the child keeps its own source and anchor bits", Spec(0, 0, 1, 0, -1), Spec(0, 0, 1, 4 | 8, -1), {0, 0}, 1, 12,
         -1},
        {"blend mode inherited", Spec(0, 0, 1, 0, 2), Spec(0, 0, 1, 0, -1), {0, 0}, 1, 0, 2},
        {"blend mode of its own", Spec(0, 0, 1, 0, 2), Spec(0, 0, 1, 0, 3), {0, 0}, 1, 0, 3},
        {"anchor, colour and source are the child's", dressed, Spec(0, 0, 1, 0, -1), {0, 0}, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDrawSpec composed = c.child.ComposedWith(c.parent);
        // The child's origin is found by multiplying (0, 0), as a row vector on the left, by the
        // composed matrix.
        const TVec2 origin = TVec2(0, 0) * composed.matrix;
        EXPECT_NEAR(origin.x, c.origin.x, 1e-4);
        EXPECT_NEAR(origin.y, c.origin.y, 1e-4);
        EXPECT_FLOAT_EQ(composed.alpha, c.alpha);
        EXPECT_EQ(composed.flags, c.flags);
        EXPECT_EQ(composed.blendMode, c.blend);
        EXPECT_EQ(composed.anchor, c.child.anchor);
        EXPECT_EQ(composed.colour, c.child.colour);
        EXPECT_EQ(composed.source, c.child.source);
    }
}

TEST(DrawSpecTest, MadeFromPositionAlphaScaleAndFlags) {
    const TDrawSpec plain(TVec2(3, 4), 0.5f, 1.0f, 9);
    // The matrix is row-major with the translation in the last row, (3, 4), and the scale on the
    // diagonal. The defaults are opaque white, a zero anchor, an empty source and blend -1.
    EXPECT_EQ(plain.matrix, TMat3(1, 0, 0, 0, 1, 0, 3, 4, 1));
    EXPECT_FLOAT_EQ(plain.alpha, 0.5f);
    EXPECT_EQ(plain.flags, 9u);
    EXPECT_EQ(plain.colour, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(plain.anchor, TVec2(0, 0));
    EXPECT_EQ(plain.source, TRect(0, 0, 0, 0));
    EXPECT_EQ(plain.blendMode, -1);
    const TDrawSpec scaled(TVec2(3, 4), 1.0f, 2.0f, 0);
    EXPECT_EQ(scaled.matrix, TMat3(2, 0, 0, 0, 2, 0, 3, 4, 1));
}

TEST(ColourTest, IntegerChannelsCountIn255ths) {
    struct Case {
        TColor colour;
        float r, g, b, a;
    };
    const Case cases[] = {
        {TColor(255, 128, 0, 255), 1.0f, 128 / 255.0f, 0.0f, 1.0f},
        {TColor(1, 1, 1, 1), 1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 1 / 255.0f},
        {TColor(-1, 510, 0, 0), float(4294967295.0 / 255.0), 2.0f, 0.0f, 0.0f},
        {TColor(1.0f, 1, 1, 1), 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.colour.r, c.r);
        EXPECT_FLOAT_EQ(c.colour.g, c.g);
        EXPECT_FLOAT_EQ(c.colour.b, c.b);
        EXPECT_FLOAT_EQ(c.colour.a, c.a);
    }
}

// Composed from the root down, the origin is 1 + 100 + 10 = 111 and 1 + 50 + 20 = 71. The alpha is
// 0.5 cubed, 0.125. Mirror bit 1 toggles twice back to 0, and the child inherits blend 2 from the
// parent.
TEST_F(SpriteTest, DrawingComposesDownTheTree) {
    auto parent = Sprite("parent", 0);
    auto child = Sprite("child", 1);
    parent->AddChild(child);
    parent->GetDrawSpec() = Spec(100, 50, 0.5f, 1, 2);
    child->GetDrawSpec() = Spec(10, 20, 0.5f, 1, -1);
    parent->Draw(Spec(1, 1, 0.5f, 0, -1), -1);
    // Two draws, the parent's first and then the child's at layer 1, so calls[1] is the child.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(TVec2(0, 0) * calls[1].spec.matrix, TVec2(111, 71));
    EXPECT_FLOAT_EQ(calls[1].spec.alpha, 0.125f);
    EXPECT_EQ(calls[1].spec.flags, 0u);
    EXPECT_EQ(calls[1].spec.blendMode, 2);
}

TEST_F(SpriteTest, BoundingRectangleCoversTheTexturesOfTheTree) {
    auto none = TSprite::Create(0, nullptr);
    // A sprite with no texture yields an inverted rectangle, so it adds nothing to a union.
    EXPECT_EQ(none->GetBoundingRect(kScreen, -1), TRect(10000000, 10000000, -10000000, -10000000));

    auto parent = Sprite("parent", 0, 10, 20);
    parent->GetDrawSpec() = Spec(100, 100, 1, 0, -1);
    // A 10 x 20 texture is centred on its position: 100 - 5 = 95 and 100 - 10 = 90.
    EXPECT_EQ(parent->GetBoundingRect(kScreen, -1), TRect(95, 90, 105, 110));

    auto child = Sprite("child", 0, 4, 4);
    child->GetDrawSpec() = Spec(50, 0, 1, 0, -1);
    child->SetVisible(false);
    parent->AddChild(child);
    // The child's 4 x 4 box centred on (150, 100) reaches x 152. Depth -1 includes it although
    // invisible, while depth 0 leaves it out.
    EXPECT_EQ(parent->GetBoundingRect(kScreen, -1), TRect(95, 90, 152, 110)) << "invisible children count";
    EXPECT_EQ(parent->GetBoundingRect(kScreen, 0), TRect(95, 90, 105, 110));

    struct Case {
        const char* name;
        TDrawSpec spec;
        TRect bounds;
    };
    TDrawSpec source = Spec(100, 100, 1, TDrawSpec::kUseSource, -1);
    source.source = TRect(2, 3, 8, 7);
    TDrawSpec anchored = Spec(100, 100, 1, TDrawSpec::kUseAnchor, -1);
    anchored.anchor = TVec2(1, 2);
    TDrawSpec turned = Spec(100, 100, 1, 0, -1);
    turned.matrix = TMat3(0, 1, 0, -1, 0, 0, 100, 100, 1);  // a quarter turn, exactly
    TDrawSpec huge = Spec(0, 0, 1, 0, -1);
    huge.matrix.Scale(1e30f);
    TDrawSpec broken = Spec(std::numeric_limits<float>::quiet_NaN(), 0, 1, 0, -1);
    const int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    // A source rectangle of 6 x 4 replaces the texture size. An anchor at (1, 2) puts the top-left
    // corner at 99, 98 instead of centring. A quarter turn swaps 10 x 20 to 20 x 10. Coordinates
    // beyond int32 clamp to its limits, and a NaN position gives a zero rectangle.
    const Case cases[] = {
        {"a source rectangle's own size", source, TRect(97, 98, 103, 102)},
        {"placed by the anchor", anchored, TRect(99, 98, 109, 118)},
        {"turned a quarter", turned, TRect(90, 95, 110, 105)},
        {"past the integer range", huge, TRect(kMin, kMin, kMax, kMax)},
        {"not a number", broken, TRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = Sprite("sprite", 0, 10, 20);
        sprite->GetDrawSpec() = c.spec;
        EXPECT_EQ(sprite->GetBoundingRect(kScreen, -1), c.bounds);
    }
}

TEST_F(SpriteTest, HitTestWithoutAThresholdAsksOnlyTheBoundingRectangle) {
    auto sprite = Sprite("sprite", 0, 10, 20);
    sprite->GetDrawSpec() = Spec(100, 100, 1, 0, -1);
    struct Case {
        TPoint point;
        bool hit;
    };
    // Without a threshold only the bounding rectangle is tested, inclusive at left and top and
    // exclusive at right and bottom: (95, 90) and (104, 109) hit, (105, 100), (100, 110) and (94,
    // 100) miss.
    const Case cases[] = {{{95, 90}, true}, {{104, 109}, true}, {{105, 100}, false}, {{100, 110}, false}, {{94, 100}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(sprite->HitTest(c.point, kScreen, -1, -1), c.hit) << c.point.x << "," << c.point.y;
    sprite->SetVisible(false);
    EXPECT_FALSE(sprite->HitTest({100, 100}, kScreen, -1, -1));
    // An invisible sprite and a sprite without a texture never hit.
    EXPECT_FALSE(TSprite::Create(0, nullptr)->HitTest({0, 0}, kScreen, -1, -1));
}

TEST_F(SpriteTest, LiveSpritesAreCounted) {
    // Counted relative to the figure at the start, so sprites still alive from elsewhere do not
    // affect it.
    const int before = TSprite::GetLiveCount();
    {
        auto a = Sprite("a", 0);
        auto b = Sprite("b", 0);
        a->AddChild(b);
        EXPECT_EQ(TSprite::GetLiveCount(), before + 2);
    }
    // Both sprites leave the count once their last owners go out of scope, the child held by its
    // parent's list included.
    EXPECT_EQ(TSprite::GetLiveCount(), before);
}

}  // namespace
