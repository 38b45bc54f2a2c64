#pragma once
// Draws forced by the test and a balance set of the test's own for the chest roll.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/chests/ChestBoxManager.h"

namespace chest_test {

// Hands out the queued values in order; a draw with nothing queued fails the test and answers
// the low end.
class ForcedDraws : public ChestDraws {
 public:
  std::deque<double> floats, ints, units;
  float FloatRange(float a, float b) override {
    lastFloatRange = {a, b};
    return static_cast<float>(next(floats, a));
  }
  int IntRange(int a, int b) override {
    lastIntRanges.push_back({a, b});
    return static_cast<int>(next(ints, a));
  }
  double Unit() override { return next(units, 0); }
  std::pair<float, float> lastFloatRange{0, 0};
  std::vector<std::pair<int, int>> lastIntRanges;

 private:
  static double next(std::deque<double>& q, double absent) {
    if (q.empty()) {
      ADD_FAILURE() << "a draw that the test did not force";
      return absent;
    }
    double v = q.front();
    q.pop_front();
    return v;
  }
};

class ChestRollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = eng::GameObject::Create("ChestBoxManager")->AddComponent<ChestBoxManager>();
    manager->draws = &draws;
    manager->balance = [this](const std::string& key) -> std::optional<std::string> {
      auto it = values.find(key);
      if (it == values.end()) return std::nullopt;
      return it->second;
    };
  }
  // A chest record of one mode and rows (each row eight texts).
  void Chest(int id, const std::string& mode, const std::string& rows) {
    values["Chest_" + std::to_string(id)] = R"({"chestBase":[")" + mode + R"(","0","0","60"],"appear":[)" + rows + "]}";
  }

  eng::Engine engine;
  ForcedDraws draws;
  std::map<std::string, std::string> values;
  ChestBoxManager* manager = nullptr;
};

}  // namespace chest_test
