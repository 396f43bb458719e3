/*
 * Feeds mouse, touch and frames to the event system and checks which control takes the pointer,
 * when a button clicks and how long a control stays selected. Down and Up each run a frame, so the
 * expectations after them see what that frame left behind; tests that set input() directly run
 * Frame themselves. The hold links the tests: a press on a control starts it, and a release, a
 * cancelled touch, a hidden canvas or a destroyed object ends it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace cf {
namespace {

struct EventSystemTest : UiFixture, ::testing::Test {};

TEST_F(EventSystemTest, TopmostControlInDrawOrderTakesThePointer) {
    // Later siblings draw over earlier ones; a higher sort order draws over a lower one even when
    // its canvas was created first.
    Canvas& top = AddCanvas("top", 1);
    Canvas& bottom = AddCanvas("bottom", 0);
    Button& under = AddButton(bottom.transform(), "bottom.Under", {0, 0});
    Button& over = AddButton(bottom.transform(), "bottom.Over", {100, 0});
    Button& upper = AddButton(top.transform(), "top.Upper", {-100, 0});
    ClickCounter underClicks, overClicks, upperClicks;
    underClicks.Watch(under);
    overClicks.Watch(over);
    upperClicks.Watch(upper);

    struct Case {
        glm::vec2 point;
        Selectable* expected;
    };
    // A button reaches 100 units from its centre, so under spans -100 to 100, over 0 to 200 and
    // upper -200 to 0. At 50 the later sibling wins, at -50 the higher canvas does, and 150 up
    // lies above all three.
    for (Case c : {Case{{50, 0}, &over},
                   {{-50, 0}, &upper},
                   {{180, 0}, &over},
                   {{-180, 0}, &upper},
                   {{0, 150}, nullptr}})
        EXPECT_EQ(events().ControlAt(Pixel(c.point)), c.expected) << c.point.x;

    Down({50, 0});
    Up();
    Down({-50, 0});
    Up();
    EXPECT_EQ(underClicks.clicks, 0);
    EXPECT_EQ(overClicks.clicks, 1);
    EXPECT_EQ(upperClicks.clicks, 1);
}

TEST_F(EventSystemTest, ButtonFiresOnReleaseOverItselfOnly) {
    Canvas& canvas = AddCanvas("scheme");
    Button& play = AddButton(canvas.transform(), "scheme.Play", {0, 0});
    Button& grow = AddButton(canvas.transform(), "scheme.Grow", {400, 0});
    ClickCounter playClicks, growClicks;
    playClicks.Watch(play);
    growClicks.Watch(grow);

    Down({0, 0});
    EXPECT_EQ(playClicks.clicks, 0) << "a down never fires";
    EXPECT_TRUE(play.isPressed());
    Up();
    EXPECT_EQ(playClicks.clicks, 1);

    // Dragged off onto another button and released there: neither fires.
    Down({0, 0});
    Move({400, 0});
    EXPECT_FALSE(play.isPressed()) << "drawn released while the pointer is off it";
    // A press belongs to the button it began on, so dragging it onto another button does not press
    // that one.
    EXPECT_FALSE(grow.isPressed());
    Up();
    EXPECT_EQ(playClicks.clicks, 1);
    EXPECT_EQ(growClicks.clicks, 0);

    // Dragged off and back before the release: fires.
    Down({0, 0});
    Move({400, 0});
    Move({50, 50});
    EXPECT_TRUE(play.isPressed());
    Up();
    EXPECT_EQ(playClicks.clicks, 2);
}

// What game input (the stick) sees of the selection during each frame's Update.
struct SelectionProbe : Component {
    Selectable* seen = nullptr;
    // Records the selection in the middle of the frame. Reading it after the frame could miss a
    // selection that is dropped late in that same frame.
    void Update() override { seen = scene().system<EventSystem>().currentSelected(); }
};

TEST_F(EventSystemTest, SelectionIsHeldFromDownThroughTheReleaseFrame) {
    Canvas& canvas = AddCanvas("settings");
    Button& hide = AddButton(canvas.transform(), "settings.Hide", {0, 0});
    SelectionProbe& probe = scene->CreateObject("probe").AddComponent<SelectionProbe>();

    Down({300, 300});  // on the ground: nothing selected, the stick may have it
    EXPECT_EQ(probe.seen, nullptr);
    Up();

    Down({0, 0});
    EXPECT_EQ(probe.seen, &hide);
    Move({500, 800});
    EXPECT_EQ(probe.seen, &hide) << "kept while dragged off";
    // The release frame's Update still sees the button, so game input cannot mistake the release
    // for a free pointer. Clearing takes one more frame.
    Up();
    EXPECT_EQ(probe.seen, &hide) << "kept through the release frame";
    Frame();
    EXPECT_EQ(probe.seen, nullptr);
    EXPECT_EQ(events().currentSelected(), nullptr);
}

TEST_F(EventSystemTest, DisabledCanvasReceivesNothing) {
    Canvas& canvas = AddCanvas("win");
    Button& next = AddButton(canvas.transform(), "win.Next", {0, 0});
    ClickCounter clicks;
    clicks.Watch(next);

    canvas.SetEnabled(false);
    Down({0, 0});
    EXPECT_EQ(events().currentSelected(), nullptr);
    Up();
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_EQ(events().FindControl("win.Next"), nullptr);

    // Hidden while held: the hold ends at once and the release does not fire.
    canvas.SetEnabled(true);
    Down({0, 0});
    // The frame run while hidden is what ends the hold. The canvas is enabled again before the
    // release, so the missing click shows that the hold was dropped, not merely that the button
    // was out of sight.
    canvas.SetEnabled(false);
    Frame();
    EXPECT_EQ(events().currentSelected(), nullptr);
    canvas.SetEnabled(true);
    Up();
    EXPECT_EQ(clicks.clicks, 0);
}

TEST_F(EventSystemTest, ShieldsAndRefusingControlsStopThePointerWithoutSelecting) {
    Canvas& status = AddCanvas("info", 0);
    Canvas& panel = AddCanvas("settings", 1);
    Button& gear = AddButton(status.transform(), "info.Settings", {0, 0});
    RectTransform& background = AddElement(panel.transform(), {0, 0}, {1000, 1000});
    ClickCounter clicks;
    clicks.Watch(gear);

    background.gameObject().AddComponent<Image>();
    EXPECT_EQ(events().ControlAt(Pixel({0, 0})), &gear) << "a plain image lets the pointer by";
    // Now the image shields what lies beneath it. No control is found or selected, yet the pointer
    // still counts as over the UI, which tells this press apart from one on the ground.
    background.gameObject().GetComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(events().ControlAt(Pixel({0, 0})), nullptr);
    Down({0, 0});
    EXPECT_TRUE(events().IsPointerOverControl());
    EXPECT_EQ(events().currentSelected(), nullptr);
    Up();
    EXPECT_EQ(clicks.clicks, 0);

    // With the shield gone the gear is on top again. Refusing input does not make it transparent:
    // it still takes the pointer, but is neither selected nor clicked.
    panel.SetEnabled(false);
    gear.interactable = false;
    Down({0, 0});
    EXPECT_EQ(events().currentSelected(), nullptr);
    EXPECT_TRUE(events().IsPointerOverControl());
    Up();
    EXPECT_EQ(clicks.clicks, 0);
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointerAndTheMouseWaitsForThem) {
    Canvas& canvas = AddCanvas("info");
    Button& gear = AddButton(canvas.transform(), "info.Settings", {300, 700});
    ClickCounter clicks;
    clicks.Watch(gear);

    // Finger 0 is not ended anywhere in this test, so it stays down through both presses of finger
    // 1 and is what silences the mouse at the end.
    input().SetTouch(0, TouchPhase::Began, Pixel({-300, -500}));  // steering on the ground
    Frame();
    input().SetTouch(1, TouchPhase::Began, Pixel({300, 700}));
    Frame();
    EXPECT_EQ(events().currentSelected(), &gear);
    input().SetTouch(1, TouchPhase::Ended, Pixel({300, 700}));
    Frame();
    EXPECT_EQ(clicks.clicks, 1);

    // A cancelled touch never clicks.
    input().SetTouch(1, TouchPhase::Began, Pixel({300, 700}));
    Frame();
    input().SetTouch(1, TouchPhase::Canceled, Pixel({300, 700}));
    Frame();
    EXPECT_EQ(clicks.clicks, 1);

    // While a finger touches the screen the mouse is not a pointer.
    input().SetPointer(PointerAction::Down, Pixel({300, 700}));
    Frame();
    EXPECT_EQ(events().currentSelected(), nullptr);
}

TEST_F(EventSystemTest, AMouseReleasedWhileAFingerTouchesLetsGoWithoutClicking) {
    Canvas& canvas = AddCanvas("settings");
    Button& hide = AddButton(canvas.transform(), "settings.Hide", {0, 0});
    Button& sound = AddButton(canvas.transform(), "settings.ToggleSound", {0, 400});
    ClickCounter hideClicks, soundClicks;
    hideClicks.Watch(hide);
    soundClicks.Watch(sound);

    Down({0, 0});
    // The finger arrives while the mouse button is held, so the mouse's release goes unheard. The
    // event system has to drop that hold by itself, or Hide would stay selected and the next
    // release could click it.
    input().SetTouch(0, TouchPhase::Began, Pixel({-300, -500}));
    Frame();
    Up();
    input().SetTouch(0, TouchPhase::Ended, Pixel({-300, -500}));
    Frame();
    EXPECT_EQ(events().currentSelected(), nullptr) << "the release went unheard";
    // The next click is the new control's, not the old hold's.
    Down({0, 400});
    EXPECT_EQ(events().currentSelected(), &sound);
    Up();
    EXPECT_EQ(soundClicks.clicks, 1);
    EXPECT_EQ(hideClicks.clicks, 0);
}

TEST_F(EventSystemTest, FindControlMatchesShownControlsByNameOrPrefixInDrawOrder) {
    Canvas& upgrade = AddCanvas("upgrade");
    Canvas& cheats = AddCanvas("cheats");
    AddButton(upgrade.transform(), "upgrade.Sword", {-300, 0});
    Button& bow = AddButton(upgrade.transform(), "upgrade.Bow", {0, 0});
    Button& cores = AddButton(upgrade.transform(), "upgrade.Cores", {300, 0});
    Button& money = AddButton(cheats.transform(), "cheats.Money.1000", {0, 500});
    // Child 0 is the Sword button, the first one added.
    upgrade.transform().GetChild(0)->gameObject().SetActive(false);

    // The search returns the first match in draw order, whereas a pointer takes the topmost
    // control. A trailing star matches by prefix; without it the whole name has to match.
    EXPECT_EQ(events().FindControl("upgrade.*"), &bow) << "the inactive first option is skipped";
    EXPECT_EQ(events().FindControl("upgrade.Cores"), &cores);
    EXPECT_EQ(events().FindControl("upgrade.Sword"), nullptr);
    EXPECT_EQ(events().FindControl("upgrade.Co"), nullptr) << "no prefix without the star";
    EXPECT_EQ(events().FindControl("cheats.Money.*"), &money);
    EXPECT_EQ(events().FindControl("*"), &bow);
    // Until now both canvases had the same sort order and the one created first was searched
    // first. With -1, cheats draws before upgrade, so its button is found first.
    cheats.sortOrder = -1;
    EXPECT_EQ(events().FindControl("*"), &money);
    EXPECT_EQ(money.ScreenCenter(), Pixel({0, 500}));
}

// A click runs inside the frame's input hook; the first sound or pulse of the game creates its
// system right there, while the scene is walking its systems.
template <int Order>
struct CountingSystem : SceneSystem {
    explicit CountingSystem(Scene& scene) : SceneSystem(scene) {}
    int order() const override { return Order; }
    void BeginFrame() override { ++begun; }
    int begun = 0;
};

TEST_F(EventSystemTest, AClickMayCreateSystemsDuringTheInputHook) {
    Canvas& canvas = AddCanvas("info");
    Button& gear = AddButton(canvas.transform(), "info.Settings", {0, 0});
    // Systems after the event system, filling the list to its capacity of four.
    auto& after = scene->system<CountingSystem<10>>();
    scene->system<CountingSystem<20>>();
    // The click comes in the frame that Up runs. Order -300 sorts ahead of 10 and 20 and the list
    // is full, so inserting at once would shift or reallocate the list under the loop walking it;
    // a system could then run twice or a stale entry be read.
    gear.onClick.add([this] { scene->system<CountingSystem<-300>>(); });
    Down({0, 0});
    Up();
    // findSystem only looks. Calling system here would create a missing one and hide the failure.
    auto* created = scene->findSystem<CountingSystem<-300>>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->begun, 0) << "it joins at the next hook";
    EXPECT_EQ(after.begun, 2) << "every other system ran once in each frame";
    Frame();
    EXPECT_EQ(created->begun, 1);
}

TEST_F(EventSystemTest, DestroyedHeldControlLetsGo) {
    Canvas& canvas = AddCanvas("fail");
    Button& retry = AddButton(canvas.transform(), "fail.Retry", {0, 0});
    Down({0, 0});
    // Destroyed in the middle of a hold. The closing Up has no expectation after it: it only has
    // to run with the pressed button gone.
    scene->Destroy(retry.gameObject());
    Frame();
    EXPECT_EQ(events().currentSelected(), nullptr);
    Up();
}

}  // namespace
}  // namespace cf
