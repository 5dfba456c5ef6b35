// Object attributes as "key:value," text: which groups a serialization
// writes (delta, "ALL", selection), what reading applies, the faults of
// outside text, and round trips into a fresh object.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LogManager.h"
#include "engine/effects/Particle.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/match.h"
#include "support/TempFile.h"
#include "world/WorldFixture.h"

namespace zv::test::world {
namespace {

// Every group's first key, in writing order.
const std::vector<std::string> GROUP_KEYS = {
    "id:",          "is_active:",   "is_visible:",      "event_count:",    "box-corner-x:",
    "pos-x:",       "type:",        "sprite_name:",     "altitude:",       "solidness:",
    "no_soft:",     "x_direction:", "speed:",           "x_acceleration:", "shape:",
    "follow_path:", "path:",        "avoid_collisions:"};

// The world, the resource manager with one 3 x 2 sprite "ship" of four
// frames, and the log at the serializers' trace level.
class SerializeTest : public WorldFixture {
  protected:
    // The base set-up comes first because the log and the world must be running. Level 20 lets
    // through the trace lines some tests look for, and the resource manager has to be started
    // before it can load. If loading fails, the test body is skipped.
    void SetUp() override {
        WorldFixture::SetUp();
        LogManager::getInstance().setLogLevel(20);
        resources.startUp();
        ASSERT_EQ(resources.loadSprite(sprite_file.path(), "ship"), 0);
    }
    void TearDown() override {
        // Objects go before their sprites, as at the engine's shut-down.
        WorldFixture::TearDown();
        resources.shutDown();
    }

    // A new object with every flag lowered.
    Probe* quiet() {
        auto p_o = new Probe;
        // Without this the object's first delta would hold all 18 groups instead of only what the
        // test changes.
        p_o->clearModified();
        return p_o;
    }

    ResourceManager& resources = ResourceManager::getInstance();
    // Four frames of 3 x 2, so eight rows of three characters. As a member the file exists before
    // SetUp() reads it and outlives the load.
    TempFile sprite_file{"4\n3\n2\n4\nred\nabc\ndef\nghi\njkl\nmno\npqr\nstu\nvwx\n"};
};

// Where each group's first key stands in the text, -1 if it is absent.
std::vector<long> keyPositions(const std::string& text) {
    // For a key at the start the result is 0, otherwise it is the place of the comma before the
    // key. That is enough to compare order, and the comma keeps "path:" from matching inside
    // "follow_path:".
    std::vector<long> positions;
    for (const std::string& key : GROUP_KEYS) {
        // Keys begin the text or follow a comma ("path:" is inside "follow_path:").
        const std::size_t at = text.rfind(key, 0) == 0 ? 0 : text.find("," + key);
        // The positions are signed so that -1 can stand for an absent key.
        positions.push_back(at == std::string::npos ? -1 : static_cast<long>(at));
    }
    return positions;
}

TEST_F(SerializeTest, NewObject_FirstDeltaWritesAll18GroupsInOrderThenNothing) {
    auto p_o = new Object;
    const std::string first = p_o->serialize();
    const std::vector<long> positions = keyPositions(first);
    for (std::size_t i = 0; i < GROUP_KEYS.size(); i++) {
        EXPECT_GE(positions[i], 0) << GROUP_KEYS[i];
        // Each key must come after the one before it, which makes the order of GROUP_KEYS the
        // required writing order.
        if (i > 0) {
            EXPECT_GT(positions[i], positions[i - 1]) << GROUP_KEYS[i];
        }
    }
    // The last item ends in a comma like the others, so texts can be joined without adding one.
    EXPECT_NE(first.find(",avoid_collisions:false,"), std::string::npos);
    EXPECT_TRUE(log.contains("Object::serialize(): attr is ''"));

    // Writing a group lowers its flag, so a second delta straight afterwards has nothing left to
    // write.
    EXPECT_EQ(p_o->serialize(), "");
    EXPECT_FALSE(p_o->isModified());
    // Flags are traced from 0 upwards. A line for 17, the last of the 18, shows that none of them
    // was still raised.
    EXPECT_TRUE(log.contains("Object::isModified(): 17 is false"));
}

TEST_F(SerializeTest, Delta_AfterOneSetterWritesThatGroupAndLowersItsFlag) {
    // Left empty, written stands for the id case, whose text depends on the id the object happens
    // to get.
    const struct {
        const char* name;
        std::function<void(Object&)> set;
        std::string written;
        ObjectAttribute flag;
    } cases[] = {
        {"position", [](Object& o) { o.setPosition(Vector(3.5f, 2)); }, "pos-x:3.5,pos-y:2,",
         ObjectAttribute::POSITION},
        {"type", [](Object& o) { o.setType("ship"); }, "type:ship,", ObjectAttribute::TYPE},
        {"altitude", [](Object& o) { o.setAltitude(3); }, "altitude:3,", ObjectAttribute::ALTITUDE},
        {"solidness", [](Object& o) { o.setSolidness(SOFT); }, "solidness:1,",
         ObjectAttribute::SOLIDNESS},
        {"box", [](Object& o) { o.setBox(Box(Vector(-1.5f, -1), 3, 2)); },
         "box-corner-x:-1.5,box-corner-y:-1,box-horizontal:3,box-vertical:2,",
         ObjectAttribute::BOX},
        {"acceleration", [](Object& o) { o.setAcceleration(Vector(0, 0.5f)); },
         "x_acceleration:0,y_acceleration:0.5,", ObjectAttribute::ACCELERATION},
        {"events", [](Object& o) { o.registerInterest("wave"); },
         "event_count:1,event_name[0]:wave,", ObjectAttribute::EVENTS},
        {"path",
         [](Object& o) {
             // Each node is written as "x y|", and the index of the next node follows as an item
             // of its own.
             o.setPath(Path({Vector(1, 2), Vector(3.5f, 4)}));
         },
         "path:1 2|3.5 4|,path_index:0,", ObjectAttribute::PATH},
        {"no soft", [](Object& o) { o.setNoSoft(); }, "no_soft:true,", ObjectAttribute::NO_SOFT},
        {"avoid collisions", [](Object& o) { o.setAvoidCollisions(); }, "avoid_collisions:true,",
         ObjectAttribute::AVOID_COLLISIONS},
        {"id", [](Object& o) { o.setId(o.getId() + 1000); }, "", ObjectAttribute::ID},
    };
    for (const auto& c : cases) {
        Probe* p_o = quiet();
        c.set(*p_o);
        std::string written = c.written;
        if (written.empty()) written = "id:" + std::to_string(p_o->getId()) + ",";
        // The whole text is compared, so a setter that raised a second flag would fail here.
        EXPECT_EQ(p_o->serialize(), written) << c.name;
        EXPECT_FALSE(p_o->isModified(c.flag)) << c.name;
        // The empty second delta shows that the flag was lowered by the writing itself.
        EXPECT_EQ(p_o->serialize(), "") << c.name;
    }
    // Velocity raises two groups: direction is written before speed.
    Probe* p_o = quiet();
    // The length of (3, 4) is 5, so the direction is written as 0.6 and 0.8.
    p_o->setVelocity(Vector(3, 4));
    EXPECT_EQ(p_o->serialize(), "x_direction:0.6,y_direction:0.8,speed:5,");
}

// A selection looks for each group's word, with its comma, inside attr and writes the group
// whether or not its flag is raised. Case matters, and "ALL," with a comma is no word of any
// group.
TEST_F(SerializeTest, Selection_WritesGroupsWhoseWordOccursInAttr) {
    const struct {
        std::string attr;
        std::string written;
    } cases[] = {
        // Table order, whatever the order in attr.
        {"SPEED,POSITION,", "pos-x:3.5,pos-y:2,speed:0.25,"},
        {"SPEED,", "speed:0.25,"},
        // The word "PATH," occurs inside "FOLLOW_PATH,".
        {"FOLLOW_PATH,", "follow_path:false,path:,path_index:0,"},
        {"AVOID_COLLISIONS,", "avoid_collisions:false,"},
        {"ALL,", ""},
        {"position,", ""},
        {"NOSUCH,", ""},
    };
    for (const auto& c : cases) {
        Probe* p_o = quiet();
        // Position, direction and speed are raised before the selection, to show that raised
        // groups which are not selected stay out of the text.
        p_o->setPosition(Vector(3.5f, 2));
        p_o->setVelocity(Vector(0, 0.25f));
        EXPECT_EQ(p_o->serialize(c.attr), c.written) << c.attr;
        EXPECT_FALSE(log.mentions("missing trailing")) << c.attr;
    }
}

TEST_F(SerializeTest, Delta_WritesRaisedGroupsInTableOrderAndSelectionKeepsTheOthers) {
    Probe* p_o = quiet();
    p_o->setPosition(Vector(3.5f, 2));
    p_o->setVelocity(Vector(0, 0.25f));
    // Writes the direction only to lower its flag, which leaves position and speed raised.
    p_o->serialize("DIRECTION,");

    // Selecting one group lowers that group's flag alone. The position stays raised for a later
    // delta.
    EXPECT_EQ(p_o->serialize("SPEED,"), "speed:0.25,");
    EXPECT_TRUE(p_o->isModified(ObjectAttribute::POSITION));
    EXPECT_FALSE(p_o->isModified(ObjectAttribute::SPEED));

    // Setting the same velocity again still raises the speed flag, unlike the setters that compare
    // first, so the delta below contains the speed once more.
    p_o->setVelocity(Vector(0, 0.25f));
    p_o->serialize("DIRECTION,");
    EXPECT_EQ(p_o->serialize(), "pos-x:3.5,pos-y:2,speed:0.25,");
}

TEST_F(SerializeTest, Attr_WithoutTrailingCommaWarnsAndSelectsNothing) {
    Probe* p_o = quiet();
    p_o->setPosition(Vector(3.5f, 2));
    // "POSITION" does not contain "POSITION,", so nothing is selected. It does not fall back to a
    // delta either, and the flag stays up.
    EXPECT_EQ(p_o->serialize("POSITION"), "");
    EXPECT_TRUE(
        log.contains("Object::serialize(): Warning! Attribute 'POSITION' missing trailing ','"));
    EXPECT_TRUE(p_o->isModified(ObjectAttribute::POSITION));

    log.clear();
    // "ALL" is the one word that is complete without a trailing comma.
    p_o->serialize("ALL");
    EXPECT_FALSE(log.mentions("missing trailing"));
}

TEST_F(SerializeTest, IsModified_TracesEachFlagUpToTheFirstRaised) {
    Probe* p_o = quiet();
    // The solidness flag has index 9, so the trace must show 8 as false, 9 as true and then stop.
    p_o->setSolidness(SOFT);
    // Tracing is on for the whole test, so earlier lines are dropped to leave only those of the
    // call below.
    log.clear();
    EXPECT_TRUE(p_o->isModified());
    EXPECT_TRUE(log.contains("Object::isModified(): 8 is false"));
    EXPECT_TRUE(log.contains("Object::isModified(): 9 is true"));
    EXPECT_FALSE(log.contains("Object::isModified(): 10 is false"));
}

TEST_F(SerializeTest, Deserialize_AppliesCompleteGroupsAndReportsIncompleteOnes) {
    // The expected position and box are those after reading. In most cases they are the defaults,
    // because a group with a missing or refused key is dropped as a whole.
    const struct {
        std::string text;
        Vector position;
        Box box;
        std::string line;
    } cases[] = {
        {"pos-x:3,", Vector(1, 1), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
         "Object::deserialize(): position not complete, so ignoring."},
        {"pos-y:3,", Vector(1, 1), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
         "Object::deserialize(): position not complete, so ignoring."},
        {"pos-x:3,pos-y:-4.5,", Vector(3, -4.5f), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
         "Object::deserialize(): pos-y is -4.50"},
        // Box values are read as the floats they are written as.
        {"box-corner-x:-0.5,box-corner-y:-0.5,box-horizontal:2.7,box-vertical:1,", Vector(1, 1),
         Box(Vector(-0.5f, -0.5f), 2.7f, 1), "Object::deserialize(): box-horizontal is 2.70"},
        {"box-corner-x:1,box-corner-y:1,box-horizontal:2,", Vector(1, 1),
         Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
         "Object::deserialize(): box not complete, so ignoring."},
        // Not finite: refused, so the group is incomplete.
        {"pos-x:nan,pos-y:1,", Vector(1, 1), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
         "Object::deserialize(): Warning! pos-x 'nan' is not a finite number. Ignored."},
        {"pos-x:1,pos-y:1e39,", Vector(1, 1), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
         "Object::deserialize(): Warning! pos-y '1e39' is not a finite number. Ignored."},
    };
    for (const auto& c : cases) {
        // Several cases expect the same line, which must come from this case and not from an
        // earlier one.
        log.clear();
        auto p_o = new Probe;
        // Text that is refused in part is reported in the log only. The result stays 0.
        EXPECT_EQ(p_o->deserialize(c.text), 0);
        EXPECT_EQ(p_o->getPosition(), c.position) << c.text;
        EXPECT_EQ(p_o->getBox(), c.box) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
    }
}

TEST_F(SerializeTest, Deserialize_DirectionThenSpeedAndAccelerationKeysAlone) {
    auto p_o = new Probe;
    // Direction and speed are both given, so each is stored as it stands.
    p_o->deserialize("x_direction:1,y_direction:0,speed:0.5,");
    EXPECT_EQ(p_o->getDirection(), Vector(1, 0));
    EXPECT_EQ(p_o->getSpeed(), 0.5f);

    // Acceleration keys work singly: only y changes and x stays 0. The infinite speed is refused,
    // which leaves 0.5.
    p_o->deserialize("y_acceleration:-2,speed:inf,");
    EXPECT_EQ(p_o->getAcceleration(), Vector(0, -2));
    EXPECT_EQ(p_o->getSpeed(), 0.5f);

    // Finite parts whose length is not.
    p_o->deserialize("x_direction:3e38,y_direction:3e38,");
    // Both parts fit in a float, but their length is about 4.2e38, above the largest float of
    // about 3.4e38. The group is dropped and the speed stays 0.5.
    EXPECT_EQ(p_o->getSpeed(), 0.5f);

    // A direction without a speed is a velocity; with one, it is taken as
    // written.
    p_o->deserialize("x_direction:3,y_direction:4,");
    // Without a speed item, (3, 4) is split as setVelocity() would split it: length 5, direction
    // (0.6, 0.8).
    EXPECT_EQ(p_o->getDirection(), Vector(0.6f, 0.8f));
    EXPECT_EQ(p_o->getSpeed(), 5);
    p_o->deserialize("x_direction:0.6000001,y_direction:0.8,speed:2,");
    // The last digit survives because a direction that comes with a speed is not scaled to length
    // 1 again.
    EXPECT_EQ(p_o->getDirection(), Vector(0.6000001f, 0.8f));
    EXPECT_EQ(p_o->getSpeed(), 2);
}

TEST_F(SerializeTest, Deserialize_EmptyStringAppliesNothingFromAnEarlierParse) {
    auto p_o = new Probe;
    // Lets the parser see a full text first. If the empty string below reused those items, the
    // object would move to (9, 9), change its type and lose its interest.
    match("pos-x:9,pos-y:9,type:other,event_count:0,", "");
    p_o->registerInterest("wave");
    EXPECT_EQ(p_o->deserialize(""), 0);
    EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
    EXPECT_EQ(p_o->getType(), "(Undefined)");
    // The interest would be gone if the earlier event_count:0 had been applied.
    EXPECT_EQ(p_o->serialize("EVENTS,"), "event_count:1,event_name[0]:wave,");
}

TEST_F(SerializeTest, Deserialize_EventCountReplacesTheInterests) {
    // The second text is what the object writes afterwards, which shows both which interests it
    // holds and how they are numbered.
    const struct {
        std::string text;
        std::string events_written;
    } cases[] = {
        {"event_count:2,event_name[0]:zv-step,event_name[1]:zv-keyboard,",
         "event_count:2,event_name[0]:zv-step,event_name[1]:zv-keyboard,"},
        {"event_count:0,", "event_count:0,"},
        {"event_count:-5,event_name[0]:wave,", "event_count:0,"},
        // The count claims more than the text holds: only names present count.
        {"event_count:2000000000,event_name[1]:zv-step,", "event_count:1,event_name[0]:zv-step,"},
        // Names that no manager takes are left out.
        {"event_count:2,event_name[0]:zv-collision,event_name[1]:wave,",
         "event_count:1,event_name[0]:wave,"},
        // No event_count: the interests stay.
        {"event_name[0]:zv-step,", "event_count:2,event_name[0]:wave,event_name[1]:zv-mouse,"},
    };
    // Each object starts with "wave" and "zv-mouse", so the result shows whether the text replaced
    // them. A negative count acts like 0 and clears them. Where event_name[1] is the only name
    // present it is registered and written back as event_name[0].
    for (const auto& c : cases) {
        auto p_o = new Probe;
        p_o->registerInterest("wave");
        p_o->registerInterest("zv-mouse");
        p_o->deserialize(c.text);
        EXPECT_EQ(p_o->serialize("EVENTS,"), c.events_written) << c.text;
        // Takes the object's registrations out of the managers before the next case.
        remove({p_o});
    }
}

TEST_F(SerializeTest, Deserialize_HeldEventsReadAgainStayRegisteredOnce) {
    auto p_o = new Probe("o");
    // Registered for "wave" after o. If reading dropped and renewed o's interests, o would end up
    // behind this object in the delivery order.
    auto p_other = new Probe("other");
    for (Probe* p : {p_o, p_other})
        p->registerInterest("wave");
    p_o->registerInterest("zv-mouse");
    // Registering raised the events flag. It is lowered so that the check below sees what reading
    // does.
    p_o->clearModified();
    // A mirror reads the same events with every full state.
    for (int i = 0; i < 3; i++)
        p_o->deserialize("event_count:2,event_name[0]:wave,event_name[1]:zv-mouse,");
    // The flag goes up although the interests are the same as before.
    EXPECT_TRUE(p_o->isModified(ObjectAttribute::EVENTS));
    EXPECT_EQ(p_o->serialize("EVENTS,"),
              "event_count:2,event_name[0]:wave,event_name[1]:zv-mouse,");
    Event wave;
    wave.setType("wave");
    // The journal is static and shared between probes, so earlier entries would spoil the
    // comparison.
    Probe::journal.clear();
    // Two deliveries, one for each object: three readings have not registered o three more times.
    // The journal order also shows that o kept its place.
    EXPECT_EQ(WorldManager::getInstance().onEvent(&wave), 2);
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"o wave", "other wave"}));
    // The same names in another order are registered again in that order.
    p_o->deserialize("event_count:2,event_name[0]:zv-mouse,event_name[1]:wave,");
    EXPECT_EQ(p_o->serialize("EVENTS,"),
              "event_count:2,event_name[0]:zv-mouse,event_name[1]:wave,");
    remove({p_o, p_other});
}

TEST_F(SerializeTest, Deserialize_NeverRegistersMoreThanAnObjectHolds) {
    // Names 150 events, 50 more than an object can hold.
    std::string text = "event_count:150,";
    for (int i = 0; i < 150; i++)
        text += "event_name[" + std::to_string(i) + "]:e" + std::to_string(i) + ",";
    auto p_o = new Probe;
    p_o->deserialize(text);
    // The first 100 names are kept, so the last one written is event_name[99].
    const std::string events = p_o->serialize("EVENTS,");
    EXPECT_EQ(events.rfind("event_count:100,", 0), 0u);
    EXPECT_NE(events.find("event_name[99]:e99,"), std::string::npos);
    // Reading stops at the limit by itself. If it went on, registerInterest() would log a refusal
    // for each of the 50 names left over.
    EXPECT_FALSE(log.mentions("maximum (100) reached"));
}

TEST_F(SerializeTest, Deserialize_PathReadsTheWrittenNodesBack) {
    // The object's path before each reading. It has three nodes that differ from those in the
    // cases, so any node left over would show.
    const Path written({Vector(1, 2), Vector(3.5f, 4), Vector(-1e6f, 0.25f)});
    // A path is read up to its first malformed node and keeps what came before: "1 2|3|4 5|" gives
    // only (1, 2), although "4 5" would be a good node. An empty line means that no complaint may
    // be logged.
    const struct {
        std::string text;
        std::vector<Vector> nodes;
        int index;
        std::string line;
    } cases[] = {
        {"path:1 2|3.5 4|,path_index:1,", {Vector(1, 2), Vector(3.5f, 4)}, 1, ""},
        // follow_path: is no path: item, wherever it stands.
        {"follow_path:true,path:7 8|,", {Vector(7, 8)}, 0, ""},
        {"path:1 2|3|4 5|,", {Vector(1, 2)}, 0, "Object::deserialize(): malformed node 3|4 5|."},
        {"path:1 2|nan 1|,", {Vector(1, 2)}, 0, "Object::deserialize(): malformed node nan 1|."},
        {"path:1 2|x y|,", {Vector(1, 2)}, 0, "Object::deserialize(): malformed node x y|."},
        // A NUL inside a node ends neither the node nor the log line.
        {std::string("path:1 2|3 4\0 9|,", 17),
         {Vector(1, 2)},
         0,
         "Object::deserialize(): malformed node 3 4\\x00 9|."},
        // Text after the last '|' is no node.
        {"path:1 2|3 4,", {Vector(1, 2)}, 0, ""},
        // An index out of range starts the path from its first node.
        {"path:1 2|,path_index:5,", {Vector(1, 2)}, 0, ""},
        // A walked path keeps its index just past the end.
        {"path:1 2|,path_index:1,", {Vector(1, 2)}, 1, ""},
        {"path:,path_index:0,", {}, 0, ""},
        // Blanks and colons as match reads them around keys and values.
        {" pa th : : 7\t 8 |,", {Vector(7, 8)}, 0, ""},
        // The first path item counts, as for every key.
        {"path:1 2|,path:3 4|,", {Vector(1, 2)}, 0, ""},
    };
    for (const auto& c : cases) {
        log.clear();
        auto p_o = new Probe;
        // Each case starts from the same full path, so even "path:," has something to clear.
        p_o->setPath(written);
        p_o->deserialize(c.text);
        const Path path = p_o->getPath();
        EXPECT_EQ(path.getNodes(), c.nodes) << c.text;
        EXPECT_EQ(path.getIndex(), c.index) << c.text;
        if (!c.line.empty()) {
            EXPECT_TRUE(log.contains(c.line)) << c.text;
            EXPECT_TRUE(log.contains("\tNot added.")) << c.text;
        }
        // Checks both directions: a malformed node is reported when one is expected and is not
        // mentioned otherwise.
        EXPECT_EQ(log.mentions("malformed node"), !c.line.empty()) << c.text;
    }

    // Memory and time in proportion to the text.
    std::string long_path = "path:";
    // 100000 nodes in a single item. Reading that copied the remaining text for each node would
    // take time growing with the square of its length.
    for (int i = 0; i < 100000; i++)
        long_path += std::to_string(i) + " -1|";
    auto p_long = new Probe;
    p_long->deserialize(long_path);
    EXPECT_EQ(p_long->getPath().getNodeCount(), 100000);
    EXPECT_EQ(p_long->getPath().getNodes().back(), Vector(99999, -1));

    // No path item at all (follow_path alone) leaves the path.
    auto p_o = new Probe;
    p_o->setPath(written);
    // "follow_path:" contains "path:" but is a different key, so the three nodes must stay. An
    // empty "path:," item, in contrast, clears them.
    p_o->deserialize("follow_path:false,");
    EXPECT_EQ(p_o->getPath().getNodes(), written.getNodes());
}

TEST_F(SerializeTest, Deserialize_ShapeNeedsAllFourItems) {
    auto p_o = new Probe;
    const Shape before = p_o->getShape();
    // The opacity is missing, so none of the other three values may be applied.
    p_o->deserialize("shape:1,size:4.5,color:Red,");
    EXPECT_EQ(p_o->getShape().getType(), before.getType());

    // All four keys are present, but the refused size makes the group incomplete again.
    p_o->deserialize("shape:1,size:nan,color:Red,opacity:7,");
    EXPECT_EQ(p_o->getShape().getType(), before.getType());

    // A colour is read as a name or as its number. An unknown name gives BLACK and does not drop
    // the shape.
    const struct {
        std::string color;
        Color read;
    } colors[] = {{"Red", RED}, {"3", YELLOW}, {"White", WHITE}, {"Unknowncolor", BLACK}};
    for (const auto& c : colors) {
        p_o->deserialize("shape:2,size:4.5,color:" + c.color + ",opacity:300,");
        EXPECT_EQ(p_o->getShape().getType(), TRIANGLE);
        EXPECT_EQ(p_o->getShape().getSize(), 4.5f);
        EXPECT_EQ(p_o->getShape().getColor(), c.read) << c.color;
        // Opacity is kept in one byte, so 300 wraps round to 44.
        EXPECT_EQ(p_o->getShape().getOpacity(), 300 % 256);
    }
}

TEST_F(SerializeTest, Deserialize_AnimationTakesKnownSpritesAndKeepsUnknownOnes) {
    auto p_o = new Probe;
    // A slowdown count of -1 is not an error: it is the value that freezes the animation.
    p_o->deserialize("sprite_name:ship,sprite_index:2,sprite_slowdown_count:-1,");
    Animation animation = p_o->getAnimation();
    EXPECT_EQ(animation.getSprite(), resources.getSprite("ship"));
    EXPECT_EQ(animation.getIndex(), 2);
    EXPECT_EQ(animation.getSlowdownCount(), Animation::FROZEN);

    // The new name is taken even though no such sprite is loaded, while the sprite and index in
    // use stay. The object can still be drawn, and it writes the name it was given.
    p_o->deserialize("sprite_name:nosuch,");
    animation = p_o->getAnimation();
    EXPECT_TRUE(log.contains("Animation::Match(): Sprite 'nosuch' not found"));
    EXPECT_EQ(animation.getSprite(), resources.getSprite("ship"));
    EXPECT_EQ(animation.getName(), "nosuch");
    EXPECT_EQ(animation.getIndex(), 2);
}

TEST_F(SerializeTest, Animation_WritesItsItemsWhenSelectedOrModified) {
    Animation animation;
    animation.setSprite(resources.getSprite("ship"));
    animation.setIndex(3);
    EXPECT_EQ(animation.serialize(), "sprite_name:ship,sprite_index:3,sprite_slowdown_count:0,");
    // An animation has a change flag of its own, apart from the object's, and writing lowers it.
    EXPECT_FALSE(animation.isModified());
    EXPECT_EQ(animation.serialize(), "");
    // The selection names another group, so the animation adds nothing. With "ANIMATION," it
    // writes its items although the flag is down.
    EXPECT_EQ(animation.serialize("TYPE,"), "");
    EXPECT_EQ(animation.serialize("ANIMATION,"),
              "sprite_name:ship,sprite_index:3,sprite_slowdown_count:0,");

    // An object's delta holds the items only when both flags are raised.
    Probe* p_o = quiet();
    p_o->setSprite("ship");
    // Lowers the object's flag and the animation's flag together.
    p_o->serialize();
    // Putting back the same animation raises the object's flag but not the animation's own, so the
    // delta below stays empty.
    p_o->setAnimation(p_o->getAnimation(), false);
    EXPECT_TRUE(p_o->isModified(ObjectAttribute::ANIMATION));
    EXPECT_EQ(p_o->serialize(), "");
}

TEST_F(SerializeTest, Deserialize_BadInputLeavesAValidObject) {
    // Each text is unreadable, out of range or aimed at keys that are not checked below, so the
    // object must keep its defaults for all the values that are.
    const std::string texts[] = {
        "junk",
        ",,::,,",
        "id:-3,altitude:99,solidness:7,shape:9,size:1,color:1,opacity:1,",
        "x_direction:inf,y_direction:-inf,speed:nan,x_acceleration:1e400,",
        "is_active:false,is_visible:maybe,type:,sprite_index:-7,",
        // 64 KB of separators, and of one item again and again.
        std::string(65536, ','),
        [] {
            // Each item is 4 characters long, so this gives 16384 items that all share one key.
            std::string items;
            while (items.size() < 65536)
                items += "x:y,";
            return items;
        }(),
    };
    for (const std::string& text : texts) {
        auto p_o = new Probe;
        EXPECT_EQ(p_o->deserialize(text), 0) << text;
        // A bad text is not reported through the result, so the attributes themselves have to be
        // compared with the starting values.
        EXPECT_EQ(p_o->getPosition(), Vector(1, 1)) << text;
        EXPECT_EQ(p_o->getSpeed(), 0) << text;
        EXPECT_EQ(p_o->getAcceleration(), Vector()) << text;
        EXPECT_EQ(p_o->getAltitude(), 2) << text;
        EXPECT_EQ(p_o->getSolidness(), HARD) << text;
    }
}

// Gives the source object values that differ from the defaults, so an attribute that was not
// written or not read cannot pass by chance.
TEST_F(SerializeTest, RoundTrip_AllReadIntoAFreshObjectGivesTheSameAttributes) {
    auto p_from = new Probe;
    p_from->setPosition(Vector(12.25f, -3));
    p_from->setVelocity(Vector(0.3f, -0.4f));
    p_from->setAcceleration(Vector(0.01f, 0));
    p_from->setType("Saucer");
    p_from->setAltitude(MAX_ALTITUDE);
    p_from->setSolidness(SOFT);
    p_from->setNoSoft();
    p_from->setAvoidCollisions();
    p_from->registerInterest("zv-step");
    p_from->registerInterest("wave");
    p_from->setSprite("ship");
    Animation animation = p_from->getAnimation();
    animation.setIndex(2);
    animation.setSlowdownCount(1);
    // False keeps this call from touching the box. The box is set after it, and after setSprite(),
    // which would replace it with the sprite's own.
    p_from->setAnimation(animation, false);
    p_from->setBox(Box(Vector(-1.25f, -0.75f), 2.5f, 1.5f));
    Shape shape;
    shape.setType(SQUARE);
    shape.setSize(6.5f);
    shape.setColor(CYAN);
    shape.setOpacity(128);
    p_from->setShape(shape);
    p_from->setPath(Path({Vector(20, 1), Vector(20.5f, -7.125f), Vector(0, 0)}));
    // The world is not updated in this test, so the object does not start walking and its position
    // and path index stay as set.
    p_from->setFollowPath(true);

    auto p_to = new Probe;
    // "ALL" writes every group whatever the flags say, which is what a fresh reader needs.
    p_to->deserialize(p_from->serialize("ALL"));
    EXPECT_EQ(p_to->getId(), p_from->getId());
    EXPECT_EQ(p_to->getPosition(), p_from->getPosition());
    EXPECT_EQ(p_to->getSpeed(), p_from->getSpeed());
    // The direction comes from a division by the speed, so it is compared with a small tolerance.
    EXPECT_NEAR(p_to->getDirection().getX(), p_from->getDirection().getX(), 1e-6);
    EXPECT_NEAR(p_to->getDirection().getY(), p_from->getDirection().getY(), 1e-6);
    EXPECT_EQ(p_to->getAcceleration(), p_from->getAcceleration());
    EXPECT_EQ(p_to->getType(), "Saucer");
    EXPECT_EQ(p_to->getAltitude(), MAX_ALTITUDE);
    EXPECT_EQ(p_to->getSolidness(), SOFT);
    EXPECT_TRUE(p_to->getNoSoft());
    EXPECT_TRUE(p_to->getAvoidCollisions());
    // The order of the interests is kept as well, not just which ones there are.
    EXPECT_EQ(p_to->serialize("EVENTS,"),
              "event_count:2,event_name[0]:zv-step,event_name[1]:wave,");
    EXPECT_EQ(p_to->getAnimation().getSprite(), resources.getSprite("ship"));
    EXPECT_EQ(p_to->getAnimation().getIndex(), 2);
    EXPECT_EQ(p_to->getAnimation().getSlowdownCount(), 1);
    EXPECT_EQ(p_to->getBox(), p_from->getBox());
    EXPECT_EQ(p_to->getShape().getType(), SQUARE);
    EXPECT_EQ(p_to->getShape().getSize(), 6.5f);
    EXPECT_EQ(p_to->getShape().getColor(), CYAN);
    EXPECT_EQ(p_to->getShape().getOpacity(), 128);
    EXPECT_EQ(p_to->getPath().getNodes(), p_from->getPath().getNodes());
    EXPECT_EQ(p_to->getPath().getIndex(), p_from->getPath().getIndex());
    EXPECT_TRUE(p_to->getFollowPath());
    // Read values raise the flags their setters raise; the reader's own
    // text, written again, reads the same.
    EXPECT_EQ(p_to->serialize("ALL"), p_from->serialize("ALL"));
}

// Text a player types, and text made to look like more items.
const std::string AWKWARD_TEXTS[] = {
    "Score: 10",
    "Lives, left",
    "Space Ship",
    "Player 1",
    "my ship",
    "100%",
    "%41",
    "tab\there",
    "line\r\n",
    "caf\xc3\xa9 \xe2\x9c\x93",
    std::string("nul\0in", 6),
    "Bob,altitude:4,solidness:2",
    "x:,::,y",
    "",
    "Saucer",
};

// Text values are written with escapes, and a percent sign has to be escaped too: "%41" written as
// it stands would be read back as "A". Blanks need the same care, because the parser drops them
// from raw text.
TEST_F(SerializeTest, RoundTrip_EveryTextAttributeComesBackByteForByte) {
    for (const std::string& text : AWKWARD_TEXTS) {
        SCOPED_TRACE(text);
        auto p_from = new Probe;
        p_from->setType(text);
        Animation animation;
        animation.setName(text);
        p_from->setAnimation(animation, false);
        // The added "!" keeps the event name from being empty when the text is empty.
        ASSERT_EQ(p_from->registerInterest(text + "!"), 0);
        const std::string written = p_from->serialize("ALL");

        auto p_to = new Probe;
        p_to->deserialize(written);
        EXPECT_EQ(p_to->getType(), text);
        EXPECT_EQ(p_to->getAnimation().getName(), text);
        // Comparing the written events covers the registered name, which is compared here in its
        // escaped form.
        EXPECT_EQ(p_to->serialize("EVENTS,"), p_from->serialize("EVENTS,"));
        // Writing again must give the same bytes, so a text passed on several times does not
        // collect more escapes.
        EXPECT_EQ(p_to->serialize("ALL"), written);
        // Both objects carry the same id and interests, so they are removed before the next text
        // is tried.
        remove({p_from, p_to});
    }
    // Plain words are written as they always were.
    Probe* p_o = quiet();
    p_o->setType("Saucer");
    EXPECT_EQ(p_o->serialize(), "type:Saucer,");
}

// Values that reach the text must not become items of their own: these
// arrived as altitude 4 and SPECTRAL when text was written raw.
TEST_F(SerializeTest, Deserialize_TextValuesCannotInjectItems) {
    auto p_from = new Probe;
    // Written raw, this would read as a type "Bob" followed by an altitude and a solidness item.
    p_from->setType("Bob,altitude:4,solidness:2");
    Animation animation;
    animation.setName("x,sprite_index:7");
    p_from->setAnimation(animation, false);
    const std::string written = p_from->serialize("TYPE,ANIMATION,");
    // A comma becomes %2C and a colon %3A, their ASCII codes in hexadecimal, so the only real
    // separators left are those of the items themselves.
    EXPECT_EQ(written, "type:Bob%2Caltitude%3A4%2Csolidness%3A2,sprite_name:x%2Csprite_index%3A7,"
                       "sprite_index:0,sprite_slowdown_count:0,");

    auto p_to = new Probe;
    p_to->deserialize(written);
    EXPECT_EQ(p_to->getType(), "Bob,altitude:4,solidness:2");
    EXPECT_EQ(p_to->getAltitude(), 2);
    EXPECT_EQ(p_to->getSolidness(), HARD);
    // Still 0, the index the animation wrote, and not the 7 hidden in its name.
    EXPECT_EQ(p_to->getAnimation().getIndex(), 0);
}

TEST_F(SerializeTest, RoundTrip_FloatsComeBackExactly) {
    // Numbers that six digits cannot carry, along with very small and very large ones. 12345678
    // written as 1.23457e+07 would come back as 12345700.
    const float numbers[] = {100000.5f, 12345678, 0.1234567f, 1.0f / 3, -7.0e-20f, 3.0e38f};
    for (float number : numbers) {
        SCOPED_TRACE(number);
        auto p_from = new Probe;
        p_from->setPosition(Vector(number, -number));
        // A box height should not be negative, so the one negative number is replaced by 1 here.
        p_from->setBox(Box(Vector(number, 0.1f), 0.3f, number > 0 ? number : 1));
        p_from->setAcceleration(Vector(number, 0));
        p_from->setPath(Path({Vector(number, number)}));
        auto p_to = new Probe;
        p_to->deserialize(p_from->serialize("ALL"));
        EXPECT_EQ(p_to->getPosition(), p_from->getPosition());
        EXPECT_EQ(p_to->getBox(), p_from->getBox());
        EXPECT_EQ(p_to->getAcceleration(), p_from->getAcceleration());
        EXPECT_EQ(p_to->getPath().getNodes(), p_from->getPath().getNodes());
        EXPECT_EQ(p_to->serialize("ALL"), p_from->serialize("ALL"));
        remove({p_from, p_to});
    }
    // A velocity keeps the last bits of its direction too.
    auto p_from = new Probe;
    p_from->setVelocity(Vector(0.3f, -0.7f));
    auto p_to = new Probe;
    p_to->deserialize(p_from->serialize("ALL"));
    // Exact equality, as the direction is written with enough digits and is not scaled again when
    // a speed comes with it.
    EXPECT_EQ(p_to->getDirection(), p_from->getDirection());
    EXPECT_EQ(p_to->getSpeed(), p_from->getSpeed());

    // The six-digit form written before still reads.
    p_to->deserialize("pos-x:1.23457e+06,pos-y:0.333333,");
    // 1.23457e+06 is 1234570. The digits lost when it was written stay lost, but the form is
    // accepted.
    EXPECT_EQ(p_to->getPosition(), Vector(1234570, 0.333333f));
}

TEST_F(SerializeTest, RoundTrip_CustomShapeColourKeepsItsBytes) {
    auto p_from = new Probe;
    Shape shape;
    shape.setType(SQUARE);
    // Setting the three bytes directly makes the colour CUSTOM, so it has no name to be written
    // by.
    shape.setColor(200, 100, 50);
    p_from->setShape(shape);
    const std::string written = p_from->serialize("SHAPE,");
    // In hexadecimal 200 is c8, 100 is 64 and 50 is 32, hence #c86432.
    EXPECT_NE(written.find(",color:#c86432,"), std::string::npos) << written;

    auto p_to = new Probe;
    p_to->deserialize(written);
    const Shape read = p_to->getShape();
    EXPECT_EQ(read.getColor(), CUSTOM);
    EXPECT_EQ(read.getRed(), 200);
    EXPECT_EQ(read.getGreen(), 100);
    EXPECT_EQ(read.getBlue(), 50);
}

TEST_F(SerializeTest, Deserialize_IdsOutsideTheReadRangeAreRefusedAndLaterIdsStayFresh) {
    // The first is too big for an int. The second is the largest int, and counting on from it
    // would overflow. The third is 2 to the power of 30, which is already outside the range, and
    // the last is negative.
    const std::string refused[] = {"99999999999999", "2147483647", "1073741824", "-5"};
    for (const std::string& id : refused) {
        SCOPED_TRACE(id);
        log.clear();
        auto p_o = new Probe;
        const int before = p_o->getId();
        p_o->deserialize("id:" + id + ",");
        EXPECT_EQ(p_o->getId(), before);
        EXPECT_TRUE(log.mentions("Warning!"));
        auto p_next = new Probe;
        // A refused id must not push the counter either, so the next object simply gets the
        // following number.
        EXPECT_EQ(p_next->getId(), before + 1);
        remove({p_o, p_next});
    }
}

// A copy kept in step carries its original's id, even beside that original.
TEST_F(SerializeTest, Deserialize_IdOfAnotherLiveObjectIsSharedAndNeverHandedOutAgain) {
    auto p_original = new Probe;
    auto p_copy = new Probe;
    // The copy had the next id after the original and takes the lower one without a warning:
    // reading does not require ids to be unique.
    p_copy->deserialize(p_original->serialize("ID,"));
    EXPECT_EQ(p_copy->getId(), p_original->getId());
    EXPECT_FALSE(log.mentions("Warning!"));
    // Sharing an id must not make one object replace the other in the world.
    EXPECT_EQ(world.getAllObjects().getCount(), 2);

    // With the original at n, the copy moves to n + 50 and takes the counter along, so the next
    // object gets n + 51.
    p_copy->deserialize("id:" + std::to_string(p_copy->getId() + 50) + ",");
    auto p_later = new Probe;
    EXPECT_EQ(p_later->getId(), p_original->getId() + 51);
}

TEST_F(SerializeTest, Deserialize_TextAfterANumberIsIgnoredWithAWarning) {
    auto p_o = new Probe;
    // The tab in "5\t6" is dropped before the number is read, which gives 56 with no warning. "3x"
    // and "1.5.5" are read as far as they form a number, giving 3 and 1.5, and the rest is
    // reported.
    p_o->deserialize("altitude:3x,pos-x:5\t6,pos-y:1.5.5,");
    EXPECT_EQ(p_o->getAltitude(), 3);
    EXPECT_EQ(p_o->getPosition(), Vector(56, 1.5f));
    EXPECT_TRUE(log.contains(
        "Object::deserialize(): Warning! altitude '3x': ignored 'x' after the number"));
    EXPECT_TRUE(log.contains(
        "Object::deserialize(): Warning! pos-y '1.5.5': ignored '.5' after the number"));
}

// An object sped beyond what a float holds stops short of infinity, and
// what it writes can still be read.
TEST_F(SerializeTest, World_NeverMovesAnObjectToANonFinitePosition) {
    auto p_o = new Probe;
    // The direction (1, 1) comes with a speed and is not scaled, so each step adds 3e38 on both
    // axes.
    p_o->deserialize("speed:3e38,x_direction:1,y_direction:1,");
    ASSERT_EQ(p_o->getSpeed(), 3e38f);
    // The first step reaches about 3e38, which a float still holds. The second would give 6e38,
    // beyond the float range, so from there on the move is refused with a warning.
    for (int step = 0; step < 5; step++)
        world.update();
    EXPECT_TRUE(std::isfinite(p_o->getPosition().getX()));
    EXPECT_TRUE(std::isfinite(p_o->getPosition().getY()));
    EXPECT_TRUE(log.mentions("WorldManager::moveObject(): Warning! Object"));
    const std::string written = p_o->serialize("ALL");
    // Reading refuses infinite values, so one written here would lose the whole position group.
    EXPECT_EQ(written.find("inf"), std::string::npos) << written;
}

TEST_F(SerializeTest, Particle_WarnsAndWritesOnlyItsObjectPart) {
    // Back from the trace level set in SetUp(): the warnings must appear at level 1 too.
    LogManager::getInstance().setLogLevel(1);
    auto p_particle = new Particle(2, 10, 255, 1, 2, 3);
    // The warning does not stop the writing. The part every object has is still returned.
    const std::string text = p_particle->serialize("TYPE,");
    EXPECT_EQ(text, "type:Particle,");
    EXPECT_TRUE(
        log.contains("Particle::serialize(): Warning!  Particles attributes are not serialized."));
    // Reading also warns and then applies the object part, so the particle moves. Its lifetime of
    // 10 is not touched.
    EXPECT_EQ(p_particle->deserialize("pos-x:5,pos-y:6,"), 0);
    EXPECT_EQ(p_particle->getPosition(), Vector(5, 6));
    EXPECT_TRUE(log.contains("Particle::deserialize(): Warning! Cannot deserialize particles."));
    EXPECT_EQ(p_particle->getLifetime(), 10);
}

} // namespace
} // namespace zv::test::world
