// Input: the wheel, the right button and hover in design units; keys to
// the top-most listener first with consumption; touches keeping their ids;
// text fields (byte limit, submit, Tab between fields); the test driver's
// list rows, gestures and modifiers.
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/controls.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/list_view.h"
#include "engine/testing/test_driver.h"
#include "engine/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds a listener that writes each event to the log as "who:event x,y", with the coordinates cut
// to whole numbers. Every handler returns consume, so one flag decides whether listeners further
// down hear the event. The log is captured by reference and must outlive the listener, while who
// is copied into each handler.
std::shared_ptr<MouseListener> Recorder(std::vector<std::string>& log, const std::string& who, bool consume) {
    auto l = std::make_shared<MouseListener>();
    auto at = [](const MouseEvent& e) {
        return std::to_string(int(e.location.x)) + "," + std::to_string(int(e.location.y));
    };
    l->onWheel = [&log, who, consume, at](const MouseEvent& e) {
        log.push_back(who + ":wheel " + std::to_string(int(e.wheelY)) + " " + at(e));
        return consume;
    };
    l->onButtonDown = [&log, who, consume, at](const MouseEvent& e) {
        log.push_back(who + ":down " + std::to_string(int(e.button)) + " " + at(e));
        return consume;
    };
    l->onButtonUp = [&log, who, consume, at](const MouseEvent& e) {
        log.push_back(who + ":up " + std::to_string(int(e.button)) + " " + at(e));
        return consume;
    };
    l->onHover = [&log, who, consume, at](const MouseEvent& e) {
        log.push_back(who + ":hover " + at(e));
        return consume;
    };
    return l;
}

// The name matters as much as the place: the driver finds the field by it when a test types.
std::shared_ptr<TextField> Field(const std::string& name, Vec2 at) {
    auto f = TextField::create();
    f->setName(name);
    f->setTextAreaSize({300, 40});
    f->setPosition(at);
    return f;
}

} // namespace

TEST(Input, WheelRightButtonAndHoverReachTheListenersInDesignUnits) {
    TestDriver driver;
    Scene* scene = driver.run();
    std::vector<std::string> log;
    auto map = Node::create();
    map->setMouseListener(Recorder(log, "map", false));
    scene->addChild(map);
    driver.wheel({640, 360}, 2);
    driver.rightClick({100, 200});
    driver.hover({300, 400});
    // Button 3 is SDL's right button. One rightClick gives both a down and an up, and the wheel's
    // 2 arrives unscaled.
    EXPECT_EQ(log, (std::vector<std::string>{"map:wheel 2 640,360", "map:down 3 100,200", "map:up 3 100,200",
                                             "map:hover 300,400"}));
}

TEST(Input, TheTopMostMouseListenerMayConsume) {
    TestDriver driver;
    Scene* scene = driver.run();
    std::vector<std::string> log;
    auto map = Node::create();
    map->setMouseListener(Recorder(log, "map", false));
    scene->addChild(map);
    // Added after the map, so it lies on top and is asked first; its true return ends the event's
    // way before the map's listener.
    auto dialog = Node::create();
    dialog->setMouseListener(Recorder(log, "dialog", true));
    scene->addChild(dialog);
    driver.wheel({10, 10}, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:wheel -1 10,10"}));
    dialog->setVisible(false); // a hidden node takes nothing
    log.clear();
    driver.wheel({10, 10}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"map:wheel 1 10,10"}));
}

TEST(Input, TheWheelScrollsTheListUnderThePointerFirst) {
    TestDriver driver;
    Scene* scene = driver.run();
    std::vector<std::string> log;
    scene->setMouseListener(Recorder(log, "scene", false));
    auto list = ListView::create();
    list->setContentSize({200, 100});
    list->setPosition(100, 100);
    // Ten rows of 40 make 400 units in a list 100 high, which leaves 300 to scroll through.
    for (int i = 0; i < 10; ++i) {
        auto row = Button::create();
        row->setContentSize({200, 40});
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);
    driver.frames(1);
    driver.wheel({150, 150}, -2); // down: later rows, over a button of the list
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 2 * ListView::kWheelStep);
    // A positive wheel goes back towards the first rows: two steps down less one step up leaves
    // one.
    driver.wheel({150, 150}, 1);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), ListView::kWheelStep);
    // Nothing was logged so far because the list used up both wheel events before the scene's
    // listener was asked.
    EXPECT_TRUE(log.empty());
    driver.wheel({900, 600}, 1); // off the list
    EXPECT_EQ(log, (std::vector<std::string>{"scene:wheel 1 900,600"}));
}

TEST(Input, AKeyConsumedByAModalDialogNeverReachesTheScreenBelow) {
    TestDriver driver;
    Scene* scene = driver.run();
    std::vector<std::string> log;
    auto screen = Node::create();
    auto screenKeys = std::make_shared<KeyboardListener>();
    screenKeys->onKeyPressed = [&](KeyCode k, KeyMods) {
        log.push_back("screen:" + std::to_string(k));
        return false;
    };
    screen->setKeyboardListener(screenKeys);
    scene->addChild(screen);
    auto dialog = Node::create();
    auto dialogKeys = std::make_shared<KeyboardListener>();
    // A weak reference shows whether the dialog is really destroyed, without keeping it alive
    // itself.
    std::weak_ptr<Node> watch = dialog;
    // The handler holds a raw pointer on purpose. A shared one would make a ring of dialog,
    // listener, handler and dialog again, and the dialog would never be freed. The log entry is
    // written before removeFromParent, since that call gives up the tree's hold on the dialog that
    // owns this handler.
    dialogKeys->onKeyPressed = [&log, raw = dialog.get()](KeyCode k, KeyMods mods) {
        log.push_back("dialog:" + std::to_string(k) + (mods & KMOD_CTRL ? "+ctrl" : ""));
        if (k != SDLK_ESCAPE) return false;
        raw->removeFromParent(); // Escape closes the dialog, from its own handler
        return true;
    };
    dialog->setKeyboardListener(dialogKeys);
    screen->addChild(dialog); // a son of the screen, drawn above it
    // Dropping the local references leaves the tree as the dialog's owner; with either one kept,
    // the check that watch has expired would test nothing or fail.
    dialog.reset();
    dialogKeys.reset();

    // The dialog logs this key but returns false, so the screen hears it as well, after the
    // dialog.
    driver.key(SDLK_a, KMOD_LCTRL);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:" + std::to_string(SDLK_a) + "+ctrl",
                                             "screen:" + std::to_string(SDLK_a)}));
    log.clear();
    driver.key(SDLK_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:" + std::to_string(SDLK_ESCAPE)}));
    EXPECT_TRUE(watch.expired());
    log.clear();
    // With the dialog gone the same key now reaches the screen, which proves that the first Escape
    // was held back by the dialog and not lost.
    driver.key(SDLK_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"screen:" + std::to_string(SDLK_ESCAPE)}));
}

TEST(Input, TwoTouchesKeepTheirIdsFromBeganToEnded) {
    TestDriver driver;
    Scene* scene = driver.run();
    std::vector<std::string> log;
    std::map<int, Vec2> starts;
    auto l = std::make_shared<TouchListener>();
    // The start is stored at "began" and compared at every later event, so a touch that swapped
    // its id or lost its start on the way would fail here. ASSERT_EQ returns from the function it
    // stands in, which is why this lambda must return void.
    auto note = [&](const char* what, const std::vector<Touch>& ts) {
        ASSERT_EQ(ts.size(), 1u); // one changed touch per event, as documented
        for (auto& t : ts) {
            log.push_back(std::string(what) + std::to_string(t.id));
            if (std::string(what) == "began") starts[t.id] = t.location;
            EXPECT_EQ(t.startLocation, starts[t.id]);
        }
    };
    l->onTouchesBegan = [&](const std::vector<Touch>& t) { note("began", t); };
    l->onTouchesMoved = [&](const std::vector<Touch>& t) { note("moved", t); };
    l->onTouchesEnded = [&](const std::vector<Touch>& t) { note("ended", t); };
    scene->setTouchListener(l);
    // The fingers start 100 apart around x 640, so at 590 and 690, and end 300 apart. Two steps
    // give two pairs of "moved" events, one event for each finger.
    driver.pinch({640, 360}, 100, 300, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"began1", "began2", "moved1", "moved2", "moved1", "moved2", "ended1",
                                             "ended2"}));
    EXPECT_FLOAT_EQ(starts[1].x, 590);
    EXPECT_FLOAT_EQ(starts[2].x, 690);
}

TEST(TextFields, ByteLimitCutsOnACharacterBoundaryBesidesTheCharacterLimit) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto f = Field("TextField_name", {640, 360});
    // Both limits hold at once and the tighter one wins: bytes decide for the first two inputs,
    // characters for the third.
    f->setMaxBytes(5);
    f->setMaxLength(4);
    scene->addChild(f);
    driver.type("TextField_name", "a\xC3\xA9\xE2\x82\xAC"); // a, e-acute (2 bytes), euro (3 bytes)
    EXPECT_EQ(f->getString(), "a\xC3\xA9"); // the euro would make 6 bytes
    // The text already has 3 bytes, so b and c fill it to 5 and d is dropped.
    driver.type("TextField_name", "bcd");
    // The literal is split because a hex escape takes in every hex digit after it, and b and c are
    // hex digits.
    EXPECT_EQ(f->getString(), "a\xC3\xA9" "bc"); // 5 bytes
    // Zero lifts the byte limit, yet zz is still refused, since the text already counts 4
    // characters.
    f->setMaxBytes(0);
    driver.type("TextField_name", "zz");
    EXPECT_EQ(f->getString(), "a\xC3\xA9" "bc"); // 4 characters
    f->setMaxLength(0);
    driver.type("TextField_name", "zz");
    EXPECT_EQ(f->getString(), "a\xC3\xA9" "bczz");
}

TEST(TextFields, EnterSubmitsAndTabMovesBetweenTheFieldsOfTheScreen) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto screen = Node::create();
    scene->addChild(screen);
    auto user = Field("TextField_user", {640, 500});
    auto pass = Field("TextField_pass", {640, 400});
    // Placed between the two visible fields in the tree, so Tab would stop here if it did not skip
    // hidden fields.
    auto hidden = Field("TextField_hidden", {640, 300});
    hidden->setVisible(false);
    pass->setPasswordEnabled(true);
    screen->addChild(user);
    screen->addChild(hidden);
    screen->addChild(pass);
    // A dialog with its own keyboard listener is another screen: Tab stays
    // out of its fields.
    auto dialog = Node::create();
    dialog->setKeyboardListener(std::make_shared<KeyboardListener>());
    dialog->addChild(Field("TextField_other", {640, 100}));
    screen->addChild(dialog);

    std::vector<std::string> submitted;
    pass->addSubmitListener([&](TextField* f) { submitted.push_back(f->getString()); });
    // Typing through the driver leaves the field attached, and Tab starts from there.
    driver.type("**/TextField_user", "alice");
    EXPECT_TRUE(user->isAttached());
    driver.key(SDLK_TAB);
    EXPECT_TRUE(pass->isAttached());
    EXPECT_FALSE(user->isAttached());
    // Text sent to the Director goes to whichever field has the focus, so this also shows that Tab
    // moved the typing and not just the flag.
    Director::Instance().textInput("secret");
    driver.key(SDLK_TAB); // wraps around
    EXPECT_TRUE(user->isAttached());
    driver.key(SDLK_TAB, KMOD_LSHIFT); // back
    EXPECT_TRUE(pass->isAttached());
    // Enter hands the text to the submit listener and then releases the field.
    driver.key(SDLK_RETURN);
    EXPECT_EQ(submitted, (std::vector<std::string>{"secret"}));
    EXPECT_FALSE(pass->isAttached());
    EXPECT_EQ(user->getString(), "alice");
}

TEST(Input, AltEnterTogglesFullScreenAndNeverReachesTheFieldOrTheListeners) {
    TestDriver driver;
    Scene* scene = driver.run();
    auto field = Field("TextField_user", {640, 500});
    scene->addChild(field);
    std::vector<std::string> submitted;
    field->addSubmitListener([&](TextField* f) { submitted.push_back(f->getString()); });
    int keysHeard = 0;
    auto keys = std::make_shared<KeyboardListener>();
    // The comma expression counts the key and returns true, so a leaked key would show up in
    // keysHeard.
    keys->onKeyPressed = [&](KeyCode, KeyMods) { return ++keysHeard, true; };
    scene->setKeyboardListener(keys);

    Director& d = Director::Instance();
    EXPECT_FALSE(d.isFullscreen());
    driver.key(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(d.isFullscreen());
    driver.type("**/TextField_user", "bob");
    driver.key(SDLK_KP_ENTER, KMOD_RALT); // the focused field is not submitted
    EXPECT_FALSE(d.isFullscreen());
    EXPECT_TRUE(submitted.empty());
    EXPECT_TRUE(field->isAttached());
    driver.key(SDLK_RETURN); // a plain Enter still submits
    EXPECT_EQ(submitted, (std::vector<std::string>{"bob"}));
    // The plain Enter before this submitted the field and so released it. This press therefore has
    // no focused field to meet, and the scene's listener must still hear nothing.
    driver.key(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(keysHeard, 0);
    EXPECT_TRUE(d.isFullscreen());
    d.setWindowTitle("Marchfold - test");
    EXPECT_EQ(d.getWindowTitle(), "Marchfold - test");
}

TEST(TestDriver, ReadsTheTextAndColourOfAWidgetInARowNotInItsTemplate) {
    TestDriver driver;
    Scene* scene = driver.run();
    // The template and its copies hold a label of the same name, so a lookup has to go through the
    // row's index to read the right one.
    auto tmpl = Panel::create();
    tmpl->setName("Panel_row");
    tmpl->setContentSize({200, 40});
    auto label = Text::create("template", "Consolas", 18);
    label->setName("Text_name");
    tmpl->addChild(label);
    tmpl->setVisible(false);
    scene->addChild(tmpl);
    auto list = ListView::create();
    list->setName("ListView_rooms");
    list->setContentSize({200, 200});
    scene->addChild(list);
    for (int i = 0; i < 3; ++i) {
        NodePtr row = tmpl->clone();
        // The clone takes over the template's hidden state, so each row has to be shown.
        row->setVisible(true);
        auto* t = FindAs<Text>(row.get(), "Text_name");
        t->setString("room " + std::to_string(i));
        // Red grows by 10 a row, so row 2 has 20 and cannot be mistaken for a neighbour.
        t->setTextColor({Uint8(10 * i), 20, 30});
        list->pushBackCustomItem(row);
    }
    EXPECT_EQ(driver.textOf("**/Text_name"), "template");
    EXPECT_EQ(driver.itemCount("ListView_rooms"), 3u);
    EXPECT_EQ(driver.textOf("ListView_rooms[2]/Text_name"), "room 2");
    EXPECT_EQ(driver.textOf("**/ListView_rooms[1]/Text_name"), "room 1");
    EXPECT_EQ(driver.textColorOf("ListView_rooms[2]/Text_name"), Color3B(20, 20, 30));
    // Row indices start at 0, so three rows end at 2 and index 3 finds nothing.
    EXPECT_EQ(driver.find("ListView_rooms[3]/Text_name"), nullptr);
}

TEST(Layouts, TheGameRegistersNodeKindsALayoutDeclares) {
    TestDriver driver;
    struct Map : Node {
        float zoom = 1;
    };
    // "Panel" is a kind the engine already has, and the game may not replace it.
    EXPECT_FALSE(RegisterNodeKind("Panel", [](const LayoutElement&) { return Node::create(); }));
    // The factory reads just its own attribute. Name, position, size and children come from the
    // layout parser, as the checks below show for a node the factory left bare.
    ASSERT_TRUE(RegisterNodeKind("WarMap", [](const LayoutElement& e) {
        auto m = std::make_shared<Map>();
        m->zoom = e.num("zoom", 1);
        return m;
    }));
    NodePtr root = ParseLayout(R"(<Layout width="1280" height="720">
        <WarMap name="map" x="10" y="20" width="400" height="300" zoom="1.3">
          <Text name="Text_label" text="on the map"/>
        </WarMap>
      </Layout>)",
                               "kinds.csb");
    ASSERT_TRUE(root);
    auto* m = FindAs<Map>(root.get(), "map");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->zoom, 1.3f);
    EXPECT_EQ(m->getPosition(), Vec2(10, 20));
    EXPECT_EQ(m->getContentSize(), Size(400, 300));
    EXPECT_NE(FindAs<Text>(root.get(), "map/Text_label"), nullptr);
    // A null factory takes the kind out again, so the registration does not stay behind for later
    // tests.
    EXPECT_TRUE(RegisterNodeKind("WarMap", nullptr));
    NodePtr again = ParseLayout(R"(<Layout><WarMap name="map"/></Layout>)", "kinds2.csb");
    ASSERT_TRUE(again);
    // An unknown element is left out, but the layout around it still loads.
    EXPECT_EQ(again->getChildrenCount(), 0u); // unknown once removed
}

TEST(Clock, TheDriverMovesTheEngineClock) {
    TestDriver driver(5000.0);
    EXPECT_DOUBLE_EQ(Clock::Now(), 5000.0);
    driver.advance(2.0f);
    EXPECT_NEAR(Clock::Now(), 5002.0, 0.05);
}

namespace {
// Launching succeeds without setting up a scene, so the loop feeds its input to the scene the
// driver is already running.
struct NoLaunch : Application {
    bool applicationDidFinishLaunching() override { return true; }
};

// SDL copies the event into its queue, so a local one is enough. SDL_PushEvent returns 1 when the
// event was queued, 0 when a filter dropped it and a negative number on failure, so just 1 will
// do.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// SDL gives finger positions as fractions of the window from 0 to 1, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
} // namespace

// The back end's events, as the application loop turns them into input:
// fingers with large ids become touches 1 and 2 and keep them; the mouse's
// right button, hover and wheel arrive in design units.
TEST(Input, TheApplicationLoopKeepsFingerIdsAndMapsTheMouse) {
    TestDriver driver;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Events already waiting in SDL's queue would otherwise end up in the log and upset the exact
    // comparison.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Scene* scene = driver.run();
    std::vector<std::string> log;
    auto touches = std::make_shared<TouchListener>();
    // Makes one handler for each phase. It keeps the pointer to the word and not a copy, which
    // holds because string literals live for the whole program.
    auto note = [&](const char* what) {
        return [&log, what](const std::vector<Touch>& ts) {
            for (auto& t : ts)
                log.push_back(std::string(what) + std::to_string(t.id) + "@" + std::to_string(int(t.location.x)) +
                              "," + std::to_string(int(t.location.y)));
        };
    };
    touches->onTouchesBegan = note("began");
    touches->onTouchesMoved = note("moved");
    touches->onTouchesEnded = note("ended");
    scene->setTouchListener(touches);
    scene->setMouseListener(Recorder(log, "mouse", false));

    // 0.25 of 1280 is x 320, and half of 720 is y 360 from either edge.
    Push(Finger(SDL_FINGERDOWN, 900000001, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    // A quarter from the top is three quarters from the bottom: y is 0.75 * 720 = 540.
    Push(Finger(SDL_FINGERMOTION, 900000001, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERUP, 900000001, 0.5f, 0.25f));
    // The other finger keeps number 2 although number 1 was lifted before it. 0.1 of the width is
    // x 128, and 0.9 of the height is y 648.
    Push(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f)); // takes the free number 1
    Push(Finger(SDL_FINGERUP, 42, 0.75f, 0.5f));
    Push(Finger(SDL_FINGERUP, 5, 0.1f, 0.1f));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20; // 20 from the top: 700 in design units
    Push(motion);
    // No position is set on this event; the log shows it at 100,700, where the motion before it
    // left the pointer.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    Push(wheel);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 300;
    // 620 from the top is 720 - 620 = 100 in design units.
    right.button.y = 620;
    Push(right);
    NoLaunch app;
    // One pass of the loop has to deliver all ten queued events, in the order they were pushed.
    app.run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"began1@320,360", "began2@960,360", "moved1@640,540", "ended1@640,540",
                                             "began1@128,648", "ended2@960,360", "ended1@128,648",
                                             "mouse:hover 100,700", "mouse:wheel -1 100,700",
                                             "mouse:down 3 300,100"}));
}
