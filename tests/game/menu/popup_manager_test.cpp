/*
 * Exercises the popup manager through Show, Hide and Cached, and its static type table through
 * Info and CacheSlotName. The fixture hands the manager a spawner that builds counting popups by
 * template name, so reuse, placement and refusals can be read from the counters and the canvas. A
 * later test leaves that spawner out and registers a template as a resource, so that Show goes
 * through the pool itself. The table test needs no engine. A popup's type, template, class and
 * cache slot are four separate things that the table ties together.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/pool/Pool.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "game/menu/UIPopUpManager.h"

using PopUpType = UIPopUpManager::PopUpType;

namespace {

// A popup of any class that counts its Show and Hide calls and remembers its show type.
class TestPopUp : public UIPopUp {
 public:
  explicit TestPopUp(std::string cls) : cls_(std::move(cls)) {}
  const char* PopUpClass() const override { return cls_.c_str(); }
  void Show() override {
    ++shows;
    UIPopUp::Show();
  }
  void Hide() override {
    ++hides;
    UIPopUp::Hide();
  }
  void SetCurrentShowType(int t) override { showType = t; }
  int shows = 0;
  int hides = 0;
  int showType = -1;

 private:
  std::string cls_;
};

class PopUps : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = eng::GameObject::Create("Main_UI_Canvas");
    eng::GameObject::Create("Main_Panel", canvas);
    manager = eng::GameObject::Create("UIPopUpManager")->AddComponent<UIPopUpManager>();
    manager->Main_UI_Canvas = canvas;
    // The pool knows a template for every type; each spawn makes a new object of the template's
    // component class.
    manager->SpawnFromPool = [this](const std::string& templateName) -> eng::GameObject* {
      if (missing.count(templateName)) return nullptr;
      ++spawns[templateName];
      eng::GameObject* g = eng::GameObject::Create(templateName);
      g->SetActive(false);
      std::string cls = templateName;
      // Several types can name one template, as 12 and 13 do; the loop runs on after a match, so
      // the last one gives the class.
      for (int t = 0; t < UIPopUpManager::kTypeCount; ++t)
        if (templateName == UIPopUpManager::Info(t)->templateName) cls = UIPopUpManager::Info(t)->componentClass;
      // A size of its own, so that the zero offsets checked later come from the manager's layout
      // and not from how the object was made.
      g->AddComponent<eng::RectTransform>()->setSizeDelta({300, 200});
      g->AddComponent<TestPopUp>(wrongClass.count(templateName) ? "Other" : cls);
      return g;
    };
    engine.Step(1.0 / 60);
  }
  TestPopUp* show(int t) { return static_cast<TestPopUp*>(manager->Show(t)); }
  int lastIndex() const { return canvas->transform().childCount() - 1; }

  eng::Engine engine;
  eng::GameObject* canvas = nullptr;
  UIPopUpManager* manager = nullptr;
  std::map<std::string, int> spawns;
  // Presence of the key decides, not its value: an entry set to false still counts as missing, so
  // a test undoes it with erase.
  std::map<std::string, bool> missing;
  std::map<std::string, bool> wrongClass;
};

TEST_F(PopUps, ShowMakesOneObjectReusedAtItsDepthAsLastChild) {
  TestPopUp* first = show(20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().parent(), &canvas->transform());
  EXPECT_TRUE(first->IsOpen());
  TestPopUp* other = show(0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->transform().GetSiblingIndex(), lastIndex());

  // Hidden, then shown again: the same object, laid out again and in front of the other popup.
  first->Hide();
  // Scale, position and offsets are all disturbed while the popup is hidden; the next Show has to
  // restore each of them.
  first->transform().setLocalScale({2, 2, 2});
  first->transform().setLocalPosition({5, 5, 5});
  first->gameObject()->GetComponent<eng::RectTransform>()->setOffsetMin({4, 4});
  TestPopUp* again = show(20);
  EXPECT_EQ(again, first);
  EXPECT_EQ(spawns["Main_SpinnerInformation"], 1);
  EXPECT_EQ(again->shows, 2);
  EXPECT_EQ(again->transform().GetSiblingIndex(), lastIndex());
  EXPECT_EQ(again->transform().localPosition().z, -300.0f);
  EXPECT_EQ(again->transform().localPosition().x, 0.0f);
  EXPECT_EQ(again->transform().localScale().x, 1.0f);
  // It covers its anchors exactly.
  auto* rect = again->gameObject()->GetComponent<eng::RectTransform>();
  EXPECT_EQ(rect->offsetMin().x, 0.0f);
  EXPECT_EQ(rect->offsetMin().y, 0.0f);
  EXPECT_EQ(rect->offsetMax().x, 0.0f);
  EXPECT_EQ(rect->offsetMax().y, 0.0f);

  // An open popup shown again runs its Show again.
  show(20);
  EXPECT_EQ(first->shows, 3);
}

TEST_F(PopUps, DepthGroups) {
  // The types sit on the edges of the groups: 20 and 72 lie at -300, 74 and 82 at -200, while 73
  // between them and 83 after them are at 0.
  const std::pair<int, float> cases[] = {{0, 0},     {20, -300}, {21, -300}, {69, -300}, {70, -300},
                                         {72, -300}, {73, 0},    {74, -200}, {82, -200}, {83, 0}};
  for (auto [type, z] : cases) {
    UIPopUp* p = manager->Show(type);
    ASSERT_NE(p, nullptr) << type;
    EXPECT_EQ(p->transform().localPosition().z, z) << type;
  }
}

TEST_F(PopUps, OutOfRangeGivesNothing) {
  size_t before = canvas->transform().childCount();
  // 83 is the highest type, so 84 is the first number past the table. Neither a spawn nor a canvas
  // child may result.
  EXPECT_EQ(manager->Show(84), nullptr);
  EXPECT_EQ(manager->Show(-1), nullptr);
  EXPECT_TRUE(spawns.empty());
  EXPECT_EQ(static_cast<size_t>(canvas->transform().childCount()), before);
  manager->Hide(84);  // nothing to do, nothing breaks
}

TEST_F(PopUps, ChestTypesShareOneObject) {
  TestPopUp* inGame = show(12);
  ASSERT_NE(inGame, nullptr);
  EXPECT_EQ(inGame->showType, 0);
  EXPECT_EQ(inGame->shows, 1);
  TestPopUp* shop = show(13);
  EXPECT_EQ(shop, inGame);
  EXPECT_EQ(spawns["Result_Chest"], 1);
  EXPECT_EQ(shop->showType, 1);
  EXPECT_EQ(shop->shows, 1);  // the shop's caller shows it once the chest list is filled
  EXPECT_EQ(manager->Cached(PopUpType::Result_Chest_Shop), manager->Cached(PopUpType::Result_Chest));
  // Hiding by the shop type reaches the object made under type 12, since both look in the same
  // slot.
  manager->Hide(13);
  EXPECT_EQ(inGame->hides, 1);
}

TEST_F(PopUps, MissingTemplateOrWrongClassIsReportedAndGivesNothing) {
  missing["Main_Notice"] = true;
  EXPECT_EQ(manager->Show(PopUpType::Main_Notice), nullptr);
  EXPECT_NE(manager->LastReport().find("Main_Notice"), std::string::npos);
  // Here the template spawns, but its popup answers with the class name Other, so it is refused by
  // class and not for want of a template.
  wrongClass["Main_BanUser"] = true;
  EXPECT_EQ(manager->Show(PopUpType::Main_BanUser), nullptr);
  EXPECT_NE(manager->LastReport().find("Main_BanUser"), std::string::npos);
  // Once the popup exists it is made on the next Show.
  missing.erase("Main_Notice");
  EXPECT_NE(manager->Show(PopUpType::Main_Notice), nullptr);
}

TEST_F(PopUps, HideOnlyForHandledTypes) {
  for (int t : {0, 3, 47, 83}) show(t);
  for (int t : {0, 3, 47, 83, 5}) manager->Hide(t);  // 5 was never shown
  EXPECT_FALSE(static_cast<TestPopUp*>(manager->Cached(PopUpType::Main_Notice))->IsOpen());
  // For these types Hide leaves the popup alone: it stays open and its own Hide is not called.
  // Type 5, hidden without being shown, has to pass quietly.
  for (PopUpType t : {PopUpType::Main_UserInformation, PopUpType::Main_SpinnerBuy, PopUpType::Main_AttendanceCheck}) {
    auto* p = static_cast<TestPopUp*>(manager->Cached(t));
    EXPECT_TRUE(p->IsOpen()) << static_cast<int>(t);
    EXPECT_EQ(p->hides, 0);
  }
}

TEST(PopUpPool, TemplatesComeFromTheUIPool) {
  eng::Engine engine;
  eng::Resources::Register("Main_LogOut", [](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create("Main_LogOut", parent);
    g->AddComponent<TestPopUp>("Main_LogOut");
    return g;
  });
  eng::GameObject* canvas = eng::GameObject::Create("Main_UI_Canvas");
  auto* manager = eng::GameObject::Create("UIPopUpManager")->AddComponent<UIPopUpManager>();
  manager->Main_UI_Canvas = canvas;
  UIPopUp* p = manager->Show(PopUpType::Main_LogOut);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->transform().parent(), &canvas->transform());
  EXPECT_EQ(manager->Show(PopUpType::Main_LogOut), p);
  EXPECT_EQ(eng::PoolManager::Pools(UIPopUpManager::kPoolName).InstanceCount("Main_LogOut"), 1);
  EXPECT_EQ(manager->Show(PopUpType::Main_FriendFail), nullptr);  // no template yet
  eng::Resources::Unregister("Main_LogOut");
}

TEST(PopUpTable, FamiliesAndCacheSlots) {
  // Shared component classes of the families, and the declared order of the cache.
  EXPECT_STREQ(UIPopUpManager::Info(28)->componentClass, "Main_Shop_ChestBox_AType");
  EXPECT_STREQ(UIPopUpManager::Info(53)->componentClass, "Main_Shop_ChestBox_AType");
  // Chest-slot value: 30 + 3 (id - 1004) + (n - 1), and 54 + ... for the second range.
  EXPECT_STREQ(UIPopUpManager::Info(30 + 3 * 2 + 1)->name, "Main_Shop_ChestBox_BType1006_2");
  // Index 68 is id 1108 with n = 3, because the second range counts from 1104; the line above is
  // 37, id 1006 with n = 2.
  EXPECT_STREQ(UIPopUpManager::Info(54 + 3 * 4 + 2)->name, "Main_Shop_ChestBox_BType1108_3");
  EXPECT_STREQ(UIPopUpManager::Info(45)->componentClass, "Main_Mail_RewardGold");
  EXPECT_STREQ(UIPopUpManager::Info(50)->componentClass, "Main_ShopConnect");
  EXPECT_STREQ(UIPopUpManager::Info(13)->templateName, "Result_Chest");
  // The argument is a slot, not a type. Types 12 and 13 share a slot, so the two numberings cannot
  // match throughout.
  EXPECT_STREQ(UIPopUpManager::CacheSlotName(13), "main_LoginError");
  EXPECT_STREQ(UIPopUpManager::CacheSlotName(21), "main_AuraInformation");
  EXPECT_STREQ(UIPopUpManager::CacheSlotName(64), "main_RewardBox");
  EXPECT_STREQ(UIPopUpManager::CacheSlotName(82), "main_AttendanceCheck");
  std::map<int, int> perSlot;
  for (int t = 0; t < UIPopUpManager::kTypeCount; ++t) ++perSlot[UIPopUpManager::Info(t)->cacheSlot];
  // 84 types in 83 slots: 12 and 13 are the one pair that shares, and a wrong slot number
  // elsewhere would merge two others and lower the count.
  EXPECT_EQ(perSlot.size(), 83u);
  EXPECT_EQ(perSlot[UIPopUpManager::Info(12)->cacheSlot], 2);
}

}  // namespace
