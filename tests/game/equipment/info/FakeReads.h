/*
 * Lets a test answer the game's equipment reads from plain public fields that it can change at any
 * time. Constructing the object installs it as the reader, and a key or kind that was not filled
 * in reads as nullopt, not as empty text. The destructor installs null instead of the previous
 * reader, so the lifetimes of two fakes must not overlap.
 */
#pragma once
// Balance values, coins, stored lists and the player level held by the test.
#include <map>
#include <optional>
#include <string>

#include "game/equipment/info/ItemModel.h"

class FakeReads : public EquipmentReads {
 public:
  FakeReads() { EquipmentReads::Install(this); }
  ~FakeReads() override { EquipmentReads::Install(nullptr); }
  FakeReads(const FakeReads&) = delete;
  FakeReads& operator=(const FakeReads&) = delete;

  std::optional<std::string> Balance(const std::string& key) override {
    auto it = balance.find(key);
    if (it == balance.end()) return std::nullopt;
    return it->second;
  }
  double Coins() override { return coins; }
  std::optional<std::string> StoredList(ItemKind kind) override {
    auto it = lists.find(kind);
    if (it == lists.end()) return std::nullopt;
    return it->second;
  }
  int PlayerLevel() override { return level; }

  std::map<std::string, std::string> balance;
  std::map<ItemKind, std::string> lists;
  double coins = 0;
  int level = 0;
};

inline ItemRecord Item(std::string id, std::string grade, std::string copies, std::string level) {
  return ItemRecord{
      {std::move(id), std::move(grade), std::move(copies), std::move(level), "Skin_80000", "Icon_Skin_80000"}};
}
