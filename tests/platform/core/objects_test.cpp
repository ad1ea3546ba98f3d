// Handles, copying templates, messages up the hierarchy, persistent objects.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace eng;

namespace {

// Tests the engine's objects through small components: handles that empty themselves, copies of
// object trees, messages sent by method name, scene loads, transforms, and the random numbers
// beside them. The components only carry what a test looks at, such as references to be copied or
// a list of who was called. Destroying an object and loadScene() merely queue the work, so the
// tests step the engine before they look at the result.
struct Holder : Behaviour<Holder> {
  Ref<GameObject> target;
  Ref<Holder> peer;
  std::vector<Ref<GameObject>> many;
  int value = 0;
};

struct Listener : Behaviour<Listener> {
  std::vector<std::string>* heard = nullptr;
  // The pointer is used unchecked, so a test has to set it before it sends a message.
  void Hello() { heard->push_back(object().name()); }
  void Count(int n) { heard->push_back(object().name() + std::to_string(n)); }
  // Messages are looked up by these names, and Count is sent with an int to match its parameter.
  static const MethodTable& methodTable() {
    static const MethodTable t{method("Hello", &Listener::Hello), method("Count", &Listener::Count)};
    return t;
  }
};

struct Single : Behaviour<Single> {
  static inline Single* Instance = nullptr;
  void awake() override {
    // A later duplicate leaves here, before it can take over Instance or make itself persistent.
    if (Instance && Instance != this) {
      engine().destroy(&object());
      return;
    }
    Instance = this;
    engine().dontDestroyOnLoad(object());
  }
  void onDestroy() override {
    // The comparison matters when a duplicate is destroyed: without it, its end would clear the
    // Instance that still belongs to the survivor.
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace

TEST(Handles, ReadEmptyOnceTheTargetIsDestroyedEvenIfTheSlotIsReused) {
  Engine engine;
  GameObject& a = engine.create("a");
  Holder& h = a.add<Holder>();
  Ref<GameObject> objRef(a);
  Ref<Holder> compRef(h);
  // A handle converted to the base type has to go empty along with the one it was made from.
  Ref<Component> base = compRef;
  engine.destroy(&a);
  engine.step(0.1);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(base);
  GameObject& b = engine.create("b");  // likely reuses a freed slot
  // The new object gets a Holder as well, so that a freed component slot may be reused too, not
  // just an object slot.
  b.add<Holder>();
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
}

TEST(Handles, DestroyingOneComponentLeavesTheObject) {
  Engine engine;
  GameObject& a = engine.create("a");
  Ref<Holder> h(a.add<Holder>());
  engine.destroy(h.get());
  engine.step(0.1);
  EXPECT_FALSE(h);
  EXPECT_EQ(a.components().size(), 0u);
}

TEST(Copying, RepointsReferencesInsideTheTreeAndKeepsOutsideOnes) {
  Engine engine;
  GameObject& outside = engine.create("outside");
  GameObject& tmpl = engine.create("template");
  GameObject& child = engine.create("child", &tmpl);
  Holder& root = tmpl.add<Holder>();
  Holder& inner = child.add<Holder>();
  root.target = Ref<GameObject>(child);
  root.peer = Ref<Holder>(inner);
  // Three kinds of target in one list: a child inside the tree, an object outside it, and the root
  // itself. In the copy they become the copied child, the same outside object and the copied root.
  root.many = {Ref<GameObject>(child), Ref<GameObject>(outside), Ref<GameObject>(tmpl)};
  root.value = 7;
  // This points back up at the root, so the references form a ring, and neither object can be
  // copied with its links complete before the other exists.
  inner.peer = Ref<Holder>(root);
  inner.target = Ref<GameObject>(outside);

  GameObject& copy = engine.instantiate(tmpl);
  Holder* croot = copy.get<Holder>();
  GameObject* cchild = copy.child(0);
  ASSERT_TRUE(croot && cchild);
  Holder* cinner = cchild->get<Holder>();
  EXPECT_EQ(croot->value, 7);
  EXPECT_EQ(croot->target.get(), cchild);
  EXPECT_EQ(croot->peer.get(), cinner);
  EXPECT_EQ(croot->many[0].get(), cchild);
  EXPECT_EQ(croot->many[1].get(), &outside);
  EXPECT_EQ(croot->many[2].get(), &copy);
  EXPECT_EQ(cinner->peer.get(), croot);
  EXPECT_EQ(cinner->target.get(), &outside);
  EXPECT_EQ(root.target.get(), &child) << "the template is untouched";
}

TEST(Copying, CopyOfAnInactiveTemplateStaysInactiveAndKeepsDisabledComponents) {
  Engine engine;
  GameObject& tmpl = engine.create("t");
  Holder& h = tmpl.add<Holder>();
  // The component's switch and the object's are separate, and the copy has to keep both.
  h.setEnabled(false);
  tmpl.setActive(false);
  GameObject& copy = engine.instantiate(tmpl);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_FALSE(copy.get<Holder>()->enabled());
}

TEST(Messages, GoUpTheHierarchyAndSkipInactiveObjects) {
  Engine engine;
  std::vector<std::string> heard;
  GameObject& top = engine.create("top");
  GameObject& mid = engine.create("mid", &top);
  GameObject& low = engine.create("low", &mid);
  {
    Engine::Batch batch(engine);
    for (GameObject* o : {&top, &mid, &low}) o->add<Listener>().heard = &heard;
  }
  low.sendMessageUpwards("Count", 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"low3", "mid3", "top3"}));
  heard.clear();
  low.sendMessageUpwards("NobodyHasThis");
  EXPECT_TRUE(heard.empty());
  // Only the top is switched off, but that makes low inactive in the hierarchy, so even the object
  // the message starts from hears nothing.
  top.setActive(false);
  low.sendMessageUpwards("Hello");
  EXPECT_TRUE(heard.empty()) << "inactive objects receive nothing";
}

TEST(Persistence, SingleObjectsSurviveLoadsAndLaterDuplicatesRemoveThemselves) {
  Engine engine;
  engine.registerScene("S", [](Engine& e, Scene&) { e.create("single").add<Single>(); });
  engine.loadSceneNow("S");
  Single* first = Single::Instance;
  ASSERT_NE(first, nullptr);
  // The first step carries out the load, whose new Single asks in awake to be destroyed; the
  // second leaves time for that to happen before the count.
  engine.loadScene("S");
  engine.step(0.1);
  engine.step(0.1);
  EXPECT_EQ(Single::Instance, first);
  EXPECT_EQ(engine.findObjectsOfType<Single>().size(), 1u);
  EXPECT_EQ(first->object().scene(), &engine.persistentScene());
  engine.destroy(&first->object());
  engine.step(0.1);
  // Instance is static and outlives the engine, so it must be empty again for whatever runs next
  // in this process.
  EXPECT_EQ(Single::Instance, nullptr);
}

TEST(Scenes, LoadHappensAtTheEndOfTheFrameAndUnknownNamesAreRefused) {
  Engine engine;
  LogCapture log(engine.log());
  engine.registerScene("A", [](Engine& e, Scene&) { e.create("inA"); });
  engine.registerScene("B", [](Engine& e, Scene&) { e.create("inB"); });
  engine.loadSceneNow("A");
  // This load is only queued, unlike loadSceneNow above, so A is still the active scene on the
  // next line.
  engine.loadScene("B");
  EXPECT_EQ(engine.activeSceneName(), "A");
  engine.step(0.1);
  EXPECT_EQ(engine.activeSceneName(), "B");
  EXPECT_EQ(engine.findPath("inA"), nullptr);
  EXPECT_NE(engine.findPath("inB"), nullptr);
  // An unknown name must leave the running scene alone: B stays active and the log says why.
  engine.loadScene("Nope");
  engine.step(0.1);
  EXPECT_EQ(engine.activeSceneName(), "B");
  EXPECT_TRUE(log.contains("Scene 'Nope' cannot be loaded: there is no scene of that name"));
}

TEST(Transforms, WorldPoseFollowsParentsAndEulerOrderIsZThenXThenY) {
  Engine engine;
  GameObject& p = engine.create("p");
  GameObject& c = engine.create("c", &p);
  p.transform().localPosition = {1, 0, 0};
  p.transform().setEulerAngles({0, 90, 0});
  // The yaw turns the child's (0, 0, 1) into (1, 0, 0), and the parent's own (1, 0, 0) is added,
  // which makes x = 2 and z = 0.
  c.transform().localPosition = {0, 0, 1};
  const glm::vec3 pos = c.transform().position();
  EXPECT_NEAR(pos.x, 2.0f, 1e-5f);  // forward of a +90 yaw is +X
  EXPECT_NEAR(pos.z, 0.0f, 1e-5f);
  // Three different angles, so that swapped axes or another order of turning would show when they
  // are read back.
  c.transform().setEulerAngles({30, 40, 50});
  const glm::vec3 e = c.transform().eulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 40, 1e-3);
  EXPECT_NEAR(e.z, 50, 1e-3);
  p.transform().setEulerAngles({10, 0, 0});
  EXPECT_LT(p.transform().forward().y, 0.0f) << "positive pitch turns forward down";
}

TEST(RandomNumbers, SameSeedSameSequenceAndInclusiveRange) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
  Random r(7);
  // The two start at the wrong ends of the range, so the draws themselves have to move them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  // About 20 of the 20000 values should fall within 0.001 of each end, and the fixed seed makes
  // the outcome the same on every run.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}
