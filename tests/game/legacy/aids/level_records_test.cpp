// The old level records keep their member names, order and types through a write and a read.
#include <gtest/gtest.h>

#include <string>

#include "../../data/DataSetFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/CharacterBalanceDataManager.h"
#include "game/legacy/LevelRecords.h"

namespace json = eng::json;

namespace {
// Reads the text into a fresh record and requires the written form to match it character for
// character. That one comparison covers member names, their order, and whether a value is text or
// a number. A mismatch does not stop the test; the record is still returned.
template <class R>
R roundTrip(const std::string& text) {
  R r;
  json::fromJson(json::parse(text), r);
  EXPECT_EQ(json::write(r, json::EnumStyle::Number), text);
  return r;
}
}  // namespace

TEST(LeftoverRecords, MapAndGatePatternRoundTripInMemberOrder) {
  // The text has to be in the writer's own form: no spaces, members in record order, and whole
  // floats with a decimal, such as 1.0. Speeds, levels and counts are quoted because these records
  // hold them as text, while coordinates are plain numbers.
  const std::string map =
      R"({"balances":[{"Level":"3","MinimumRescueCount":"5"}],)"
      R"("gates":[{"ID":"7","Speed":"1.5","AILevel":"2","AnimationPatternName":"Zig","PrefabName":"Gate_A",)"
      R"("Position":{"x":1.0,"y":2.0,"z":3.0}}],)"
      R"("objects":[{"Type":"Rock","PrefabName":"Rock_1","Position":{"x":0.0,"y":0.0,"z":1.0},)"
      R"("Scale":{"x":2.0,"y":2.0,"z":2.0},"Rotation":{"x":0.0,"y":90.0,"z":0.0}}],)"
      R"("natives":[{"Speed":"0.5","PrefabName":"Native","Position":{"x":-1.0,"y":0.0,"z":0.0}}],)"
      R"("patriarchs":[{"Speed":"4","Position":{"x":0.0,"y":0.0,"z":-2.5}}]})";
  auto m = roundTrip<JSON_Map>(map);
  ASSERT_EQ(m.gates.size(), 1u);
  EXPECT_EQ(m.gates[0].ID, "7");  // a gate id is text in the file
  EXPECT_EQ(m.objects[0].Rotation.y, 90.0f);
  EXPECT_EQ(m.patriarchs[0].Position.z, -2.5f);

  // Here the same kinds of value are numbers: ID and MoveType are written without a decimal point,
  // Size and the times with one.
  const std::string pattern =
      R"({"gate_pattern":[{"ID":2,"Size":1.5,"Time":3.0,"MoveType":1,"AI_Speed":0.25,"AI_Time":4.0,)"
      R"("MoveList":[{"x":0.0,"y":0.0,"z":0.0},{"x":1.0,"y":0.0,"z":2.0}]}]})";
  auto p = roundTrip<JSON_GatePattern>(pattern);
  ASSERT_EQ(p.gate_pattern.size(), 1u);
  EXPECT_EQ(p.gate_pattern[0].MoveList.size(), 2u);
  EXPECT_EQ(p.gate_pattern[0].MoveType, 1);

  // An empty record writes every member with its default, still in order.
  EXPECT_EQ(json::write(JSON_Map{}, json::EnumStyle::Number),
            R"({"balances":[],"gates":[],"objects":[],"natives":[],"patriarchs":[]})");
  // A gate pattern id that is text is refused with the field's path, not taken as zero.
  JSON_GatePattern bad;
  EXPECT_THROW(json::fromJson(json::parse(R"({"gate_pattern":[{"ID":"x"}]})"), bad), json::Error);
}

TEST(LeftoverRecords, MapItemSpawnReadsBothEntriesAndAbsenceIsNone) {
  data_test::Folder folder;
  eng::Settings settings;
  data_test::GameRun run(folder.path(), settings, nullptr);
  auto* balance = run.balance;
  auto* characters = run.characters;
  // Before any data is set the getter must return no value, which callers can tell apart from a
  // record with an empty list.
  EXPECT_FALSE(characters->GetData_MapItemSpawn().has_value());

  // The second entry gives its time as 10, without a decimal point, and must still be read into
  // the same record as 5.5.
  balance->SetData("MapItemSpawn", R"({"MapItemSpawn":[{"MapItem_Key":"MapItem_1","RegenerationTime":5.5,"Count":3},)"
                                   R"({"MapItem_Key":"MapItem_2","RegenerationTime":10,"Count":1}]})");
  auto spawn = characters->GetData_MapItemSpawn();
  ASSERT_TRUE(spawn.has_value());
  ASSERT_EQ(spawn->MapItemSpawn.size(), 2u);
  EXPECT_EQ(spawn->MapItemSpawn[0].MapItem_Key, "MapItem_1");
  EXPECT_FLOAT_EQ(spawn->MapItemSpawn[0].RegenerationTime, 5.5f);
  EXPECT_EQ(spawn->MapItemSpawn[0].Count, 3);
  EXPECT_EQ(spawn->MapItemSpawn[1].MapItem_Key, "MapItem_2");
  EXPECT_EQ(spawn->MapItemSpawn[1].Count, 1);
}

TEST(LeftoverRecords, SceneComponentsKeepTheirDefaultsAndDoNothing) {
  eng::Engine e;
  auto* level = eng::GameObject::Create("Level");
  auto* floor = level->AddComponent<FloorPlaneSizeManager>();
  EXPECT_EQ(floor->mapSizeLevel, 4);
  EXPECT_EQ(floor->mapSizeDefault, 2.0f);
  // Neither call may change the level, which is checked again afterwards.
  floor->ReduceMapSize();
  floor->SetMapSize();
  EXPECT_EQ(floor->mapSizeLevel, 4);
  EXPECT_EQ(level->AddComponent<MapData_Gate>()->ID, 0);
  level->AddComponent<GateAI>();
  // Runs a frame with all three components on the object; it must stay at the origin, so GateAI
  // does not move it.
  e.Step(0.1);
  EXPECT_EQ(level->transform().position(), (eng::Vector3{0, 0, 0}));
}
