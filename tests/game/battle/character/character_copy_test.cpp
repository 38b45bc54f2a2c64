// Character copies made in an offline room: creation per room type and player type, the display,
// the team slot, the shield, the menu preview, the effect anchors and refused data.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/pool/Pool.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "realtime/RoomSession.h"

using D = CharacterData;
using PT = GameCharacter::PlayerType;
using Team = RoomTypes::Team;

// Runs a real session in offline mode, so instantiate goes through the registry and
// CharacterNetwork as in a room. Members are built in the order written and destroyed in reverse,
// so the session and context outlive the objects that were given them.
class OfflineCharacters : public ::testing::Test {
 protected:
  eng::Engine engine;
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  NetRegistry registry{session, {}};
  TestContext ctx{"Game"};
  CharacterNetwork net{ctx};
  GameCharacterManager* manager = nullptr;

  // The templates, the context's room and the network attachment are in place before the room is
  // joined. Each session request is followed by service(), and the room is checked only after the
  // second one.
  void SetUp() override {
    RegisterCharacterTemplates();
    ctx.room = &session;
    ctx.profile = AnnProfile();
    net.Attach(registry);
    ASSERT_TRUE(session.setOfflineMode(true));
    session.service();
    ASSERT_TRUE(session.joinRandomRoom());
    session.service();
    ASSERT_TRUE(session.inRoom());
    manager = ctx.root->AddComponent<GameCharacterManager>();
    manager->context = &ctx;
  }

  // Returns null when the session refuses to instantiate. A refused data layout still gives an
  // object, so a non-null result does not mean that the creation finished.
  GameCharacter* makeBot(rt::ValueArray data) {
    rt::InstantiateOptions o;
    // Lies far from the start position inside botData, which shows which of the two a copy ended
    // up using: the free-for-all bot stands at (3, 1, 4), the team battle bot at (1000, 0, 0).
    o.position = {1000, 0, 0};
    // Bot data is accepted on an object owned by the room; the same layout on a player's object is
    // reported and refused.
    o.roomObject = true;
    o.data = std::move(data);
    rt::NetObject* obj = session.instantiate(CharacterNetwork::kBotTemplate, o);
    return obj ? net.Character(obj->viewId()) : nullptr;
  }
  static rt::ValueArray botData() {
    D::BotInput b;
    b.position = {3, 1, 4};
    b.nickName = "Bolt";
    b.levels.attack = 2;
    b.skin = 80003;
    b.rank = 5;
    return D::MakeBot(b);
  }
  // n frames of 0.1 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.1);
  }
};

TEST_F(OfflineCharacters, OwnCharacterOfAFreeForAllRoom) {
  // The aura has to be in the profile before the character is made, since its 8 life is part of
  // the expected 136.
  ctx.profile.aura = {"Aura_10001", 0};
  GameCharacter* gc = manager->MakeMyGameCharacter();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(manager->gameCharacter.get(), gc);
  EXPECT_EQ(gc->gameObject()->name(), "Player_" + std::to_string(gc->ViewID()));
  EXPECT_EQ(gc->transform().parent(), &ctx.characterPos->transform());
  EXPECT_EQ(gc->transform().localPosition(), eng::Vector3(0, 0, 0));
  EXPECT_EQ(gc->currentPlayerType, PT::Player);
  EXPECT_EQ(gc->currentStateType, GameCharacter::StateType::Idle);
  // Comes from entry 3 of the profile's upgrade levels, which is set apart from the others so that
  // a mixed-up index shows.
  EXPECT_EQ(gc->goldLevel, 6);
  EXPECT_EQ(gc->NickName, "Ann");
  EXPECT_EQ(gc->ClanName, "Owls");
  EXPECT_EQ(gc->LadderScore, 120);
  EXPECT_EQ(ctx.matchLadderScore, 120);

  // Attack level 3 on row 0 (10 + 2) plus the spinner at level 3 (2 + 2 x 0.4 = 2.8, cut to 2);
  // life 100 plus spinner 20 + 2 x 4 = 28 plus the aura's 8.
  EXPECT_EQ(gc->currentDamagePower, 14);
  EXPECT_EQ(gc->maxEnergy, 136);
  EXPECT_EQ(gc->currentEnergy, 136);

  GameCharacterStatusInfo& bar = *gc->StatusInfo;
  EXPECT_EQ(bar.Name->text(), "Ann");
  EXPECT_EQ(bar.Name_clan->text(), "Owls");
  // The bar shows the profile's level plus one, so level 4 reads "5".
  EXPECT_EQ(bar.LevelCount->text(), "5");
  EXPECT_FLOAT_EQ(bar.EnergyBar->value(), 1.0f);
  EXPECT_EQ(bar.StarCount->text(), "0");
  EXPECT_EQ(bar.ProgressBarHighlight->color(), GameCharacterStatusInfo::kNormal);
  EXPECT_FALSE(bar.NoWifiShown());
  // The nickname replaces "{0}" in the localized UserJoinRoom text of the context.
  EXPECT_EQ(ctx.messages, std::vector<std::string>{"Ann joined the battle!"});
  EXPECT_EQ(ctx.rankTexts.back(), "Ann:0");
  EXPECT_EQ(ctx.playerCountRefreshes, 1);
  EXPECT_EQ(ctx.colliders.size(), 1u);
  EXPECT_TRUE(ctx.friends.empty());  // nobody else is here; the own player is never recorded

  // The model of skin 80000 with the marker shown, the aura on the spinner's anchor, the status
  // bar raised above it, every part prepared once.
  ASSERT_TRUE(gc->Spinner);
  // The profile names the item row "Spinner_80000"; the model's name is the prefab given in that
  // row.
  EXPECT_EQ(gc->Spinner->name(), "Skin_80000");
  ASSERT_TRUE(gc->spinnerInfo);
  EXPECT_TRUE(gc->spinnerInfo->groundDecal->activeSelf());
  // A count of 1 shows that the marker was baked, and not a second time during creation.
  EXPECT_EQ(gc->spinnerInfo->groundDecal->GetComponent<eng::ProjectedDecal>()->bakeCount(), 1);
  ASSERT_TRUE(gc->AuraParts);
  EXPECT_EQ(gc->AuraParts->name(), "Aura_6001");
  EXPECT_EQ(gc->AuraParts->transform().position(), gc->spinnerInfo->AuraPartsRootPos->transform().position());
  // A bot without an aura keeps the bar at 12.0, so the aura raises it by 4.2 here.
  EXPECT_FLOAT_EQ(bar.transform().localPosition().y, 16.2f);
  EXPECT_TRUE(gc->isUpRotate);
  EXPECT_EQ(gc->gameCharacterMovements->initCount, 1);
  EXPECT_EQ(gc->gameCharacterTransformationController->initCount, 1);

  // The shield holds 7 s.
  EXPECT_TRUE(gc->isShield);
  EXPECT_TRUE(gc->gameCharacterEffectController->fx_Shield->isPlaying());
  // 69 frames are 6.9 s and two more make 7.1 s. Checking a tenth on either side of 7 s keeps
  // rounding of the summed frame times from deciding the result.
  frames(69);
  EXPECT_TRUE(gc->isShield);
  frames(2);
  EXPECT_FALSE(gc->isShield);
  EXPECT_FALSE(gc->gameCharacterEffectController->fx_Shield->gameObject()->activeSelf());
}

TEST_F(OfflineCharacters, BotOfAFreeForAllRoom) {
  GameCharacter* bot = makeBot(botData());
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->currentPlayerType, PT::AI);
  EXPECT_EQ(bot->gameObject()->name(), "AI_" + std::to_string(bot->ViewID()));
  EXPECT_EQ(bot->transform().parent(), &ctx.aiPlayerPos->transform());
  EXPECT_EQ(bot->transform().position(), eng::Vector3(3, 1, 4));
  EXPECT_EQ(bot->NickName, "Bolt");
  EXPECT_EQ(bot->StatusInfo->Name->text(), "Bolt");
  // The bot layout carries no clan item, so the name stays empty.
  EXPECT_EQ(bot->ClanName, "");
  EXPECT_EQ(bot->RankLevel, 5);
  EXPECT_EQ(bot->Spinner->name(), "Skin_80003");
  EXPECT_FALSE(bot->spinnerInfo->groundDecal->activeSelf());
  EXPECT_FALSE(bot->AuraParts);
  EXPECT_FLOAT_EQ(bot->StatusInfo->transform().localPosition().y, 12.0f);  // where the template puts it
  ASSERT_TRUE(bot->gameCharacter_AI);
  EXPECT_TRUE(bot->gameCharacter_AI->LoopTimer.Active());
  EXPECT_TRUE(ctx.friends.empty());  // bots are not recorded

  // A nameless bot is "NoName".
  rt::ValueArray nameless = botData();
  // A default value takes the place of the string. Creation goes on with a substitute name,
  // whereas a level item of the wrong type stops it.
  nameless[D::B_NickName] = rt::Value();
  GameCharacter* other = makeBot(nameless);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->NickName, "NoName");
}

TEST_F(OfflineCharacters, TeamBattleCreationChoosesATeamAndASize) {
  ctx.roomType = RoomTypes::RoomType::Team10v10;
  // The order is level count, measure, maximum size. It is set before creation because the size is
  // worked out while the character is made.
  ctx.balance->CharacterSize = {20, 0.5f, 2.0f};
  GameCharacter* gc = manager->MakeMyGameCharacter_Team10vs10();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->CurrentTeam, Team::Red);
  // Slot 0 is the first of Red's slots 0 to 2; Blue has 3 to 5.
  EXPECT_EQ(gc->PlayerNum, 0);
  EXPECT_EQ(gc->StatusInfo->ProgressBarHighlight->color(), GameCharacterStatusInfo::kRed);
  EXPECT_TRUE(gc->StatusInfo->TeamRed->activeSelf());
  // The context records the request for a start position, which is how the test sees that the own
  // character asked for one.
  EXPECT_EQ(ctx.placed.back(), gc->gameObject()->name());
  // Level 3 + 6 x 1 = 9: 9 / 20 x 0.5 + 1 = 1.225; camera (0.225 x 8) + 10.
  EXPECT_FLOAT_EQ(gc->transform().localScale().x, 1.225f);
  EXPECT_FLOAT_EQ(ctx.cameraSize, 11.8f);
  // The free-for-all creation refreshes the player count once; this path does not.
  EXPECT_EQ(ctx.playerCountRefreshes, 0);
  EXPECT_EQ(gc->currentStateType, GameCharacter::StateType::Idle);

  ctx.ownTeam = Team::Blue;
  GameCharacter* bot = makeBot(botData());
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->transform().position(), eng::Vector3(1000, 0, 0));  // the start position is ignored
  // A team battle bot starts with this timer running, where the free-for-all test looks for
  // LoopTimer.
  EXPECT_TRUE(bot->gameCharacter_AI->StartMove_Team10vs10Timer.Active());
  EXPECT_EQ(bot->CurrentTeam, Team::Blue);
  // 3 is the lowest slot of Blue, so the slot agrees with the chosen team.
  EXPECT_EQ(bot->PlayerNum, 3);
}

TEST_F(OfflineCharacters, TeamSlotsSetTheTeamAndItsColour) {
  GameCharacter* gc = manager->MakeMyGameCharacter();
  ASSERT_NE(gc, nullptr);
  struct Case {
    Team before;
    int slot;
    Team after;
    eng::Color colour;
  };
  // Slots 0 to 2 give Red and 3 to 5 give Blue. A slot outside 0 to 5 leaves the team as it was:
  // slot 6 on a Blue character stays Blue, and -1 on a Red one stays Red. The colour follows the
  // resulting team, not the slot.
  const Case cases[] = {
      {Team::None, -1, Team::None, GameCharacterStatusInfo::kNormal},
      {Team::None, 0, Team::Red, GameCharacterStatusInfo::kRed},
      {Team::None, 2, Team::Red, GameCharacterStatusInfo::kRed},
      {Team::None, 3, Team::Blue, GameCharacterStatusInfo::kBlue},
      {Team::None, 5, Team::Blue, GameCharacterStatusInfo::kBlue},
      {Team::Blue, 6, Team::Blue, GameCharacterStatusInfo::kBlue},
      {Team::Red, -1, Team::Red, GameCharacterStatusInfo::kRed},
  };
  for (const Case& c : cases) {
    gc->CurrentTeam = c.before;
    // Applies the slot even though this room is free-for-all; it is SetTeam, tested below, that
    // looks at the room type.
    gc->PunRPC_SetTeam(c.slot);
    // The number is stored as given, also when it lies outside the team slots.
    EXPECT_EQ(gc->PlayerNum, c.slot);
    EXPECT_EQ(gc->CurrentTeam, c.after) << c.slot;
    EXPECT_EQ(gc->StatusInfo->ProgressBarHighlight->color(), c.colour) << c.slot;
    EXPECT_EQ(gc->StatusInfo->TeamBlue->activeSelf(), c.after == Team::Blue);
    EXPECT_EQ(gc->StatusInfo->TeamRed->activeSelf(), c.after == Team::Red);
  }
  // In a free-for-all room SetTeam changes nothing; levels 0 and 9 show 1 and 10.
  gc->PlayerNum = -1;
  gc->SetTeam(4);
  EXPECT_EQ(gc->PlayerNum, -1);
  gc->SetLevel(0);
  EXPECT_EQ(gc->StatusInfo->LevelCount->text(), "1");
  gc->SetLevel(9);
  EXPECT_EQ(gc->StatusInfo->LevelCount->text(), "10");
}

TEST_F(OfflineCharacters, RefusedDataLeavesAReportAndAHalfBuiltCopy) {
  // A level item of another type ends the creation at that item.
  rt::ValueArray wrong = botData();
  // Life is read after attack, so the attack level from botData is already set when this item
  // fails.
  wrong[D::B_Life] = rt::Value(1.5f);
  GameCharacter* bot = makeBot(wrong);
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->attackLevel, 2);  // read before the bad item
  // Idle is reached at the end of a full creation, so None marks a copy that stopped part way.
  EXPECT_EQ(bot->currentStateType, GameCharacter::StateType::None);
  ASSERT_EQ(ctx.reports.size(), 1u);
  EXPECT_NE(ctx.reports[0].find("value is float, not int"), std::string::npos);

  // Too short, a bot layout on a player's object, a type that is neither: all refused.
  rt::NetObject* obj = session.instantiate(CharacterNetwork::kPlayerTemplate, {{}, {}, 0, {rt::Value(int32_t{2})}});
  // Refusing the data does not undo the network object, so instantiate still returns it. The
  // single item 2 names the player type, and the reader then fails on the absent item 1.
  ASSERT_NE(obj, nullptr);
  obj = session.instantiate(CharacterNetwork::kPlayerTemplate, {{}, {}, 0, botData()});
  ASSERT_NE(obj, nullptr);
  // The ownership test comes before the type is taken over, so the copy does not become a bot.
  EXPECT_EQ(net.Character(obj->viewId())->currentPlayerType, PT::None);
  rt::ValueArray strange = D::MakePlayer({});
  // Item 0 is 2 for a player and 1 for a bot; 7 matches neither.
  strange[0] = rt::Value(int32_t{7});
  obj = session.instantiate(CharacterNetwork::kPlayerTemplate, {{}, {}, 0, strange});
  ASSERT_NE(obj, nullptr);
  // The list is never cleared, so the four reports are the bad life item followed by the three
  // refusals above, in the order they were made.
  ASSERT_EQ(ctx.reports.size(), 4u);
  EXPECT_NE(ctx.reports[1].find("item 1 is missing"), std::string::npos);
  EXPECT_NE(ctx.reports[2].find("not owned by the room"), std::string::npos);
  EXPECT_NE(ctx.reports[3].find("item 0 is 7"), std::string::npos);

  // A model name that is not a plain name never reaches the resources; an unknown skin shows
  // the default model.
  rt::ValueArray odd = D::MakePlayer({});
  // The name contains path separators and would point outside its folder. It is refused before
  // loading, with a warning and not a report.
  odd[D::AuraName] = rt::Value("../Aura_6001");
  odd[D::P_Skin] = rt::Value(int32_t{12345});
  obj = session.instantiate(CharacterNetwork::kPlayerTemplate, {{}, {}, 0, odd});
  GameCharacter* gc = net.Character(obj->viewId());
  EXPECT_FALSE(gc->AuraParts);
  EXPECT_TRUE(ctx.warned("refused the aura name"));
  EXPECT_EQ(gc->Spinner->name(), "Skin_80000");
  // A bad aura name or unknown skin costs just that part; the rest of the creation completes,
  // unlike the refusals above.
  EXPECT_EQ(gc->currentStateType, GameCharacter::StateType::Idle);
}

TEST_F(OfflineCharacters, MenuPreviewKeepsOneSpinnerAndTheAuraAtItsAnchor) {
  manager->SetDummyCharacter();
  ctx.profile.spinner = {"Spinner_80003", 1};
  manager->SetDummyCharacter();
  // The children are counted after a frame has passed, so a replaced model whose removal waits for
  // the frame to run no longer counts.
  engine.Step(0.1);
  ASSERT_EQ(ctx.characterDummy->children().size(), 1u);
  EXPECT_EQ(ctx.characterDummy->children()[0]->name(), "Skin_80003");

  // No aura: the holder stays empty and where it was.
  eng::GameObject* anchor = eng::GameObject::Create("Anchor");
  anchor->transform().setPosition({1, 2, 3});
  manager->SetDummyAuraParts(anchor);
  EXPECT_TRUE(ctx.auraPartsDummy->children().empty());
  EXPECT_EQ(ctx.auraPartsDummy->transform().position(), eng::Vector3(0, 0, 0));

  ctx.profile.aura = {"Aura_10001", 0};
  manager->SetDummyAuraParts(anchor);
  ASSERT_EQ(ctx.auraPartsDummy->children().size(), 1u);
  // The tilt depends on the aura model: Aura_6001 is turned 20 degrees about x, while Aura_6004
  // below stays at 0. Replacing one by the other therefore also shows that the old tilt is not
  // carried over.
  EXPECT_NEAR(ctx.auraPartsDummy->children()[0]->transform().localEulerAngles().x, 20.0f, 1e-3);
  // It is the holder that moves to the anchor, and the aura follows as its child.
  EXPECT_EQ(ctx.auraPartsDummy->transform().position(), eng::Vector3(1, 2, 3));
  ctx.profile.aura = {"Aura_10004", 0};
  manager->SetDummyAuraParts(anchor);
  engine.Step(0.1);
  ASSERT_EQ(ctx.auraPartsDummy->children().size(), 1u);
  EXPECT_NEAR(ctx.auraPartsDummy->children()[0]->transform().localEulerAngles().x, 0.0f, 1e-3);
}

TEST_F(OfflineCharacters, RemovalKeepsWhatHangsOnTheEffectAnchors) {
  eng::Resources::Register("Test/Spark", [](eng::GameObject* p) { return eng::GameObject::Create("Spark", p); });
  // Counted before the character exists, so that equality after its removal proves that each timer
  // it started has ended.
  const int timersBefore = eng::Timer::ActiveCount();
  GameCharacter* gc = manager->MakeMyGameCharacter();
  ASSERT_NE(gc, nullptr);
  auto* anchors = gc->gameObject()->GetComponentInChildren<CharacterFXPositonController>();
  ASSERT_NE(anchors, nullptr);
  eng::Pool& pool = eng::PoolManager::Pools(CharacterFXPositonController::kPool);
  pool.RegisterTemplate("Spark", eng::Resources::Load("Test/Spark"));
  // One object from the pool and one plain object hang on different anchors, because removal
  // treats them differently. The Ref handles turn false once their object is destroyed, which lets
  // the test ask who survived.
  eng::Ref<eng::GameObject> pooled = pool.Spawn("Spark", anchors->Position_FxHit.get());
  eng::Ref<eng::GameObject> plain = eng::GameObject::Create("Plain", anchors->Position_FxDash.get());
  eng::Ref<GameCharacter> ref = gc;

  ASSERT_TRUE(session.destroy(gc->ViewID()));
  // Removal is checked after one frame, once the destroyed object is really gone.
  engine.Step(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(eng::Timer::ActiveCount(), timersBefore);  // shield and signal check went with it
  ASSERT_TRUE(pooled && plain);
  // The pooled effect goes back to its pool and is detached, so the pool does not keep an object
  // that dies with the character.
  EXPECT_FALSE(pool.IsSpawned(pooled.get()));
  EXPECT_EQ(pooled->transform().parent(), nullptr);
  EXPECT_EQ(plain->transform().parent(), nullptr);
  // The plain object is merely detached and stays active, so an effect still playing can run on
  // without its character.
  EXPECT_TRUE(plain->activeSelf());
}
