// The shipped UI test screen, loaded from content through the scene loader and played with the
// scripted pointer: content events on buttons, the store-like grid in its scroll view.
#include "UiContent.h"
#include "tests/support/UiFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

// Members are built in this order and destroyed in reverse: db reads the folder that content
// creates, so content must come before it and outlive it.
class UiContentTest : public ::testing::Test {
protected:
    Engine engine;
    UiContent content;
    AssetDatabase db{content.Dir()};

    UiContentTest() {
        // The size is set before the scene loads. It is static state that would carry over into
        // the next test, so the destructor puts the defaults back.
        Screen::SetSize(1080, 1920);
        db.InstallSceneLoading();
        SceneManager::LoadScene(UiContent::SCREEN);
        engine.Frame(FRAME);
    }
    ~UiContentTest() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    template <typename T> T& Get(const char* path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go->GetComponent<T>();
    }
    void Play(const std::vector<PointerSample>& samples) {
        InputState::QueuePointer(samples);
        // The <= runs one frame more than there are samples: two samples give three frames.
        for (size_t i = 0; i <= samples.size(); ++i)
            engine.Frame(FRAME);
    }
    static Vector2 Centre(const RectTransform& rect) {
        Vector3 c[4];
        rect.GetWorldCorners(c);
        // Corners 0 and 2 are opposite ends of a diagonal, so their mean is the middle.
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
};

TEST_F(UiContentTest, SpritesLoadFromThePngFiles) {
    auto* coin = db.Find<Sprite>("ui/sprites/Coin");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->Texture(), nullptr);
    EXPECT_EQ(coin->PixelRect(), Rect(0, 0, 96, 96));
}

TEST_F(UiContentTest, ContentEventsRunWhenTheButtonIsTapped) {
    auto& sound = Get<Toggle>("TestScreen/Safe/Sound/Box");
    auto& bar = Get<Image>("TestScreen/Safe/Progress/Bar");
    ASSERT_TRUE(sound.IsOn());
    ASSERT_FLOAT_EQ(bar.FillAmount(), 0.4f);
    // One tap has to run both content calls: the toggle goes from on to off and the bar from 0.4
    // to full.
    Play(InputState::Tap(Centre(Get<RectTransform>("TestScreen/Safe/Buy"))));
    EXPECT_FALSE(sound.IsOn()) << "the button's first content call";
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f) << "and its second";

    Play(InputState::Tap(Centre(Get<RectTransform>("TestScreen/Safe/Sound/Box"))));
    EXPECT_TRUE(sound.IsOn());
    auto& locked = Get<Button>("TestScreen/Safe/Locked");
    EXPECT_FALSE(locked.IsInteractable());
}

TEST_F(UiContentTest, StoreGridGrowsAndScrolls) {
    auto& content = Get<RectTransform>("TestScreen/Safe/Scroll/Content");
    EXPECT_EQ(content.transform().ChildCount(), 13u);
    // Twelve cells fill four rows and the 13th opens a fifth, so the height is 50 + 1300 for the
    // cells + 100 for the gaps = 1450.
    EXPECT_FLOAT_EQ(content.Size().y, 25 * 2 + 5 * 260 + 4 * 25) << "13 cells in 3 columns are 5 rows";
    Vector2 last = Centre(Get<RectTransform>("TestScreen/Safe/Scroll/Content/Cell 13"));
    Vector2 first = Centre(Get<RectTransform>("TestScreen/Safe/Scroll/Content/Cell 1"));
    EXPECT_NEAR(last.x, first.x, 0.01f) << "the 13th cell starts the fifth row";
    // From row 1 to row 5 there are four steps of 260 + 25, 1140 in all.
    EXPECT_NEAR(first.y - last.y, 4 * 285, 0.01f);

    auto& scroll = Get<ScrollRect>("TestScreen/Safe/Scroll");
    Vector2 from = Centre(Get<RectTransform>("TestScreen/Safe/Scroll"));
    // The pointer moves 300 up and the check asks for more than 250, so it does not depend on an
    // exact match.
    Play(InputState::Drag(from, from + Vector2(0, 300), 6));
    EXPECT_GT(scroll.ContentPosition().y, 250.0f);
    EXPECT_EQ(scroll.ContentPosition().x, 0.0f) << "a vertical list does not move sideways";
}

} // namespace
} // namespace uitest
