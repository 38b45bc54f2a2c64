#pragma once
// Plays the chest-opening screen as a player does, for the match runs: once the screen is up it
// writes what it covers and each chest's box, presses the back key (the screen stays), taps one
// chest, presses open-all, waits for every chest to open, writes every opened reward and the
// present box, and presses OK. Every press goes through the input layer. Lines:
//
//   online: credited coins <c> jewels <j>, match gold <g>, stored coins <s>
//   online: screen over battle overlay <shown|hidden>, menu page <..>, tab bar <..>, result panel <..>
//   online: chest <id> box <sprite>                       each closed chest, in screen order
//   online: back key kept the screen
//   online: opened <icon> grade <g>|- count <n>          each opened reward of the list
//   online: present box <n> of <threshold>|slots full
//   online: chests closed
#include <functional>
#include <string>

class ChestScreenRun {
 public:
  enum class State { Waiting, BackPressed, OpeningOne, OpeningAll, Closed, Failed };

  explicit ChestScreenRun(std::function<void(const std::string&)> print, std::string prefix = "online: ")
      : print_(std::move(print)), prefix_(std::move(prefix)) {}

  // One frame of the run; the state after it.
  State Step();
  State state() const { return state_; }
  const std::string& failure() const { return failure_; }

 private:
  void Print(const std::string& line) {
    if (print_) print_(prefix_ + line);
  }
  void Fail(const std::string& why);

  std::function<void(const std::string&)> print_;
  std::string prefix_;
  State state_ = State::Waiting;
  std::string failure_;
  int frames_ = 0;
  int stateFrames_ = 0;
};
