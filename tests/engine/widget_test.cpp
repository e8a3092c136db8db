/*
 * The tests feed made-up touches, keys and text to widgets in a running scene and check the events
 * and state that follow. Input enters through TestDriver, which finds a widget by name or takes a
 * screen point, or straight through Director when single fingers matter. A touch that no widget
 * takes goes on to the scene's touch listener. The driver comes first in each test, since its
 * run() supplies the scene the widgets are added to.
 */
#include "engine/controls.h"
#include "engine/layout.h"
#include "engine/list_view.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {
// A screen with a button over a map that listens to raw touches.
struct Fixture {
    // Members are initialised in the order they are declared, so the driver must stand before
    // scene, which calls run() on it. Destruction runs backwards, so the fixture lets go of its
    // button before the driver ends.
    TestDriver driver;
    Scene* scene = driver.run();
    std::vector<TouchEventType> events;
    int clicks = 0;
    std::shared_ptr<Button> button = Button::create();

    Fixture() {
        button->setName("Button_ok");
        button->setContentSize({100, 40});
        button->setPosition(200, 200);
        // Both handlers hold this, so a Fixture must not be copied or moved while its button can
        // still receive touches.
        button->addTouchEventListener([this](Widget*, TouchEventType t) { events.push_back(t); });
        button->addClickEventListener([this](Widget*) { ++clicks; });
        scene->addChild(button);
    }
};

// Rows are 40 high in a box of 100, so two and a half are visible. Tags count up from 100, which
// lets a test follow the order. With touchRows false the rows leave touches to the list; with true
// they receive touch events of their own.
std::shared_ptr<ListView> MakeList(Scene* scene, int rows, bool touchRows) {
    auto list = ListView::create();
    list->setName("ListView_select");
    list->setContentSize({200, 100});
    list->setPosition(100, 100);
    for (int i = 0; i < rows; ++i) {
        auto row = Panel::create();
        row->setContentSize({200, 40});
        row->setTag(100 + i);
        row->setTouchEnabled(touchRows);
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);
    return list;
}
} // namespace

TEST(Widgets, ButtonClickOnlyWhenReleasedOverItAndEnabled) {
    Fixture f;
    EXPECT_TRUE(f.driver.tap("Button_ok"));
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));

    f.events.clear();
    // The touch begins on the button and is released far outside it, so the last event is Canceled
    // instead of Ended and the click count stays at 1.
    f.driver.drag({200, 200}, {600, 600});
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.events.back(), TouchEventType::Canceled);

    f.button->setEnabled(false);
    f.driver.tap("Button_ok");
    EXPECT_EQ(f.clicks, 1);
    f.button->setEnabled(true);
    f.button->setVisible(false);
    // Looking the hidden button up by name already fails, so the touch at its old place is sent as
    // well to show that hit testing skips it too.
    EXPECT_FALSE(f.driver.tap("Button_ok"));
    f.driver.tapAt({200, 200});
    EXPECT_EQ(f.clicks, 1);
}

TEST(Widgets, HandlerMayRemoveItsOwnButton) {
    Fixture f;
    std::weak_ptr<Node> watch = f.button;
    f.button->addClickEventListener([&](Widget* w) { w->removeFromParent(); });
    // With the fixture's reference gone, the removal inside the click handler takes the button out
    // of the scene while its own touch is still being handled. It has to outlive the handler and
    // then be freed, which the expired weak pointer shows.
    f.button.reset();
    f.driver.tap("Button_ok");
    EXPECT_TRUE(watch.expired());
}

TEST(Widgets, TouchesNoWidgetTakesReachTheListeners) {
    Fixture f;
    std::vector<Vec2> began, ended;
    auto l = std::make_shared<TouchListener>();
    l->onTouchesBegan = [&](const std::vector<Touch>& t) { began.push_back(t[0].location); };
    l->onTouchesEnded = [&](const std::vector<Touch>& t) { ended.push_back(t[0].location); };
    f.scene->setTouchListener(l);
    f.driver.tapAt({200, 200}); // the button takes it
    EXPECT_TRUE(began.empty());
    f.driver.tapAt({900, 500});
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_FLOAT_EQ(began[0].x, 900);
}

TEST(Widgets, TwoFingersAtOnceEachGoWhereTheyBegan) {
    Fixture f;
    std::vector<int> mapTouches;
    auto l = std::make_shared<TouchListener>();
    l->onTouchesMoved = [&](const std::vector<Touch>& t) { mapTouches.push_back(t[0].id); };
    // Ends are recorded as negative ids, so one list shows both the kind and the order of events:
    // {2, -2} means finger 2 moved and then ended, and finger 1 never got here.
    l->onTouchesEnded = [&](const std::vector<Touch>& t) { mapTouches.push_back(-t[0].id); };
    f.scene->setTouchListener(l);
    Director& d = Director::Instance();
    d.touchBegan(1, {200, 200}); // on the button
    d.touchBegan(2, {900, 500}); // on the map
    d.touchMoved(2, {950, 500});
    // The two fingers are interleaved on purpose. Each stays with the target it began on, so
    // finger 1 still clicks the button although finger 2 moved in between.
    d.touchMoved(1, {205, 200});
    d.touchEnded(1, {205, 200});
    d.touchEnded(2, {950, 520});
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(mapTouches, (std::vector<int>{2, -2}));
}

TEST(Widgets, TextFieldTypesAndNeverShowsAPassword) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto field = TextField::create();
    field->setName("TextField_1");
    field->setTextAreaSize({300, 40});
    field->setPosition(640, 360);
    field->setMaxLength(6);
    field->setPasswordEnabled(true);
    scene->addChild(field);
    // The literal is split because a hex escape swallows every hex digit after it: without the
    // break, the c of "cret" would become part of the escape. Dropping the two control characters
    // leaves "secret!!", and the limit of 6 cuts that to "secret".
    ASSERT_TRUE(driver.type("TextField_1", "se\x01" "cret\n!!"));
    EXPECT_EQ(field->getString(), "secret"); // control characters dropped, cut at 6
    EXPECT_EQ(driver.textOf("TextField_1"), "******");
    driver.key(SDLK_BACKSPACE);
    EXPECT_EQ(field->getString(), "secre");
    driver.key(SDLK_RETURN);
    EXPECT_FALSE(field->isAttached());
    // Return detached the field, so text arriving now must not reach it.
    Director::Instance().textInput("x");
    EXPECT_EQ(field->getString(), "secre");
    // UTF-8 is cut by characters, not bytes.
    field->setString("");
    field->setPasswordEnabled(false);
    driver.type("TextField_1", "\xC3\xA9t\xC3\xA9");
    driver.key(SDLK_BACKSPACE);
    // Backspace removes both bytes of the last é, which takes the text from five bytes to three.
    EXPECT_EQ(field->getString(), "\xC3\xA9t");
}

TEST(Widgets, CheckBoxAndSlider) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto box = CheckBox::create();
    box->setName("CheckBox_0");
    box->setContentSize({40, 40});
    box->setPosition(100, 100);
    std::vector<CheckBoxEventType> seen;
    box->addEventListener([&](CheckBox*, CheckBoxEventType t) { seen.push_back(t); });
    scene->addChild(box);
    driver.tap("CheckBox_0");
    driver.tap("CheckBox_0");
    EXPECT_EQ(seen, (std::vector<CheckBoxEventType>{CheckBoxEventType::Selected, CheckBoxEventType::Unselected}));

    auto slider = Slider::create();
    slider->setContentSize({200, 20});
    slider->setPosition(640, 300); // spans x 540 to 740
    int changes = 0;
    slider->addEventListener([&](Slider*, SliderEventType) { ++changes; });
    scene->addChild(slider);
    driver.drag({560, 300}, {690, 300});
    // The value follows the finger's place on the bar: (690 - 540) / 200 is 75 percent.
    EXPECT_EQ(slider->getPercent(), 75);
    EXPECT_GT(changes, 0);
}

TEST(ListViews, ItemsStackFromTheTopAndTapSelects) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto list = MakeList(scene, 5, false);
    std::vector<long> ends;
    list->addEventListener([&](ListView* l, ListViewEventType t) {
        if (t == ListViewEventType::OnSelectedItemEnd) ends.push_back(l->getCurSelectedIndex());
    });
    driver.frames(1);
    // The list spans y 100 to 200; the first row is at its top.
    Node* first = list->getItem(0);
    // y grows upwards, so (0, 40) is the top left corner of a row 40 high and must meet the list's
    // upper edge at 200.
    EXPECT_FLOAT_EQ(first->convertToWorldSpace({0, 40}).y, 200);
    driver.tapAt({150, 190});
    driver.tapAt({150, 150});
    // Row 0 covers y 160 to 200 and row 1 covers 120 to 160, so the taps at 190 and 150 select 0
    // and 1.
    EXPECT_EQ(ends, (std::vector<long>{0, 1}));
    // Five rows of 40 make 200, and the box shows 100 of them, which leaves 100 to scroll.
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 100);
}

TEST(ListViews, InsertPutsAnItemBeforeAPositionAndRemoveKeepsTheOrder) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto list = MakeList(scene, 3, false);
    auto extra = Panel::create();
    extra->setContentSize({200, 40});
    extra->setTag(7);
    list->insertCustomItem(extra, 1);
    // The list is read afresh at each call, so the same lambda serves before and after a change.
    auto tags = [&] {
        std::vector<int> t;
        for (Node* n : list->getItems()) t.push_back(n->getTag());
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int>{100, 7, 101, 102}));
    list->removeItem(0);
    EXPECT_EQ(tags(), (std::vector<int>{7, 101, 102}));
    EXPECT_EQ(list->getIndex(extra.get()), 0);
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
}

TEST(ListViews, DragScrollsCancelsTheRowTouchAndReportsTheBottomOnce) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto list = MakeList(scene, 5, true);
    std::vector<TouchEventType> rowEvents;
    // getItem hands out a plain Node. The cast holds because MakeList fills the list with Panels.
    static_cast<Widget*>(list->getItem(0))->addTouchEventListener([&](Widget*, TouchEventType t) { rowEvents.push_back(t); });
    int bottoms = 0, ends = 0;
    list->addScrollViewEventListener([&](ListView*, ScrollEventType t) {
        if (t == ScrollEventType::ScrollToBottom) ++bottoms;
    });
    list->addEventListener([&](ListView*, ListViewEventType t) {
        if (t == ListViewEventType::OnSelectedItemEnd) ++ends;
    });
    driver.frames(1);
    driver.drag({150, 190}, {150, 240});
    EXPECT_EQ(rowEvents.back(), TouchEventType::Canceled);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(list->getScrollOffset(), 50, 8.5);
    // From about 50, a drag of 290 would go far past the end. The offset stops at 100, and the
    // bottom is reported once, although the finger keeps moving after reaching it.
    driver.drag({150, 110}, {150, 400});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 100);
    EXPECT_EQ(bottoms, 1);
    // Scrolled to the bottom, the first row lies above the list's box, where
    // it is clipped: a tap there does not reach it.
    driver.frames(1);
    std::size_t seen = rowEvents.size();
    EXPECT_GT(list->getItem(0)->convertToWorldSpace({0, 0}).y, 200);
    driver.tapAt({150, 230});
    EXPECT_EQ(rowEvents.size(), seen);
}
