// The rating prompt, the store prompt and the nickname registration after a match.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/save/PlayerPrefs.h"
#include "game/menu/Main.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/ResultPrompts.h"
#include "support/Seams.h"
#include "support/TempDir.h"

namespace {

// Builds the real panels but routes their outside links to this fixture: a test sets the play
// count and the scores as plain fields, and reads the effects back, in order, from log and the
// requested names from sent.
class Prompts : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSeams();
    prefs = std::make_unique<eng::PlayerPrefs>(dir.path());
    PromptLinks& l = Seam<PromptLinks>();
    l.prefs = [this] { return prefs.get(); };
    l.playCount = [this] { return playCount; };
    l.bestScore = [this] { return bestScore; };
    l.currentScore = [this] { return currentScore; };
    l.logEvent = [this](const std::string& e) { log.push_back("event:" + e); };
    l.openStorePage = [this] { log.push_back("store page"); };
    l.setNickName = [this](const std::string& n) { log.push_back("nickname:" + n); };
    // The callback is kept, not called, so a test chooses when the reply arrives, with which code,
    // and what happens on the panel in between.
    l.registNickName = [this](ProtocolCallback done, const std::string& n) {
      sent.push_back(n);
      reply = std::move(done);
    };
    l.reportNickNameFailure = [this](const std::string& m) { log.push_back("report:" + m); };

    eng::GameObject* mainObj = eng::GameObject::Create("Main");
    main = mainObj->AddComponent<Main>();
    BuildResultPrompts(*main, eng::GameObject::Create("Canvas", mainObj));
    rating = main->result_Comment_1_Panel.get();
    store = main->result_Comment_2_Panel.get();
    nick = main->result_SetNickName_Panel.get();
  }
  // The links hold closures that capture this fixture, so they are dropped before it is destroyed.
  void TearDown() override { ResetSeams(); }
  static bool Open(eng::Component* c) { return c->gameObject()->activeSelf(); }
  // A key that was never written reads as 0 too, so expecting 0 covers both a cleared and an
  // untouched preference.
  int Pref(const char* key) { return prefs->getInt(key, 0); }
  // The selection marks shown, as rating numbers.
  std::vector<int> Marks() const {
    std::vector<int> out;
    for (size_t i = 0; i < rating->radioImgs.size(); ++i)
      if (rating->radioImgs[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
    return out;
  }

  eng::Engine engine;
  // Declared before prefs, and members are destroyed in reverse order, so the preferences go while
  // their folder is still there.
  TempDir dir;
  std::unique_ptr<eng::PlayerPrefs> prefs;
  int playCount = 0, bestScore = 0, currentScore = 0;
  std::vector<std::string> log, sent;
  ProtocolCallback reply;
  Main* main = nullptr;
  Result_Comment_1_Panel* rating = nullptr;
  Result_Comment_2_Panel* store = nullptr;
  Result_SetNickName_Panel* nick = nullptr;
};

TEST_F(Prompts, TheTenthPlayAsksForARatingAndFiveStarsLeadToTheStore) {
  playCount = 9;
  rating->Show();
  EXPECT_FALSE(Open(rating));
  playCount = 10;
  // A choice left from before must not carry over: Show puts the selection back to five stars, as
  // the next checks confirm.
  rating->Click_Rate_2();
  rating->Show();
  EXPECT_TRUE(Open(rating));
  EXPECT_EQ(rating->rate, 5);
  EXPECT_EQ(Marks(), (std::vector<int>{5}));
  rating->Click_OK();
  EXPECT_EQ(Pref(Result_Comment_1_Panel::kRatedPref), 5);
  EXPECT_FALSE(Open(rating));
  EXPECT_TRUE(Open(store));
  EXPECT_EQ(log, (std::vector<std::string>{"event:Rate_5"}));

  // Rated 4 or 5: the store prompt at every tenth play until button 1 or 3.
  store->ClickButton_2();
  EXPECT_EQ(Pref(Result_Comment_2_Panel::kDonePref), 0);
  // 13 is no multiple of ten, so nothing opens; at 20 the stored 5 sends Show past the rating
  // panel to the store prompt.
  playCount = 13;
  rating->Show();
  EXPECT_FALSE(Open(rating));
  EXPECT_FALSE(Open(store));
  playCount = 20;
  rating->Show();
  EXPECT_FALSE(Open(rating));
  EXPECT_TRUE(Open(store));
  store->ClickButton_3();
  EXPECT_EQ(log.back(), "store page");
  EXPECT_EQ(Pref(Result_Comment_2_Panel::kDonePref), 1);
  EXPECT_FALSE(Open(store));
  playCount = 30;
  rating->Show();
  EXPECT_FALSE(Open(store));
}

TEST_F(Prompts, ALowRatingEndsEveryPrompt) {
  playCount = 10;
  rating->Show();
  rating->Click_Rate_3();
  EXPECT_EQ(Marks(), (std::vector<int>{3}));
  rating->Click_OK();
  EXPECT_EQ(Pref(Result_Comment_1_Panel::kRatedPref), 3);
  EXPECT_FALSE(Open(store));
  EXPECT_EQ(log, (std::vector<std::string>{"event:Rate_3"}));
  playCount = 20;
  rating->Show();
  EXPECT_FALSE(Open(rating));
  EXPECT_FALSE(Open(store));
}

TEST_F(Prompts, ABeatenBestScoreAsksToo) {
  playCount = 3;
  bestScore = 40;
  // Equal is not beaten: 40 against 40 stays closed, 41 opens. Three plays keep the tenth-play
  // rule out of it.
  currentScore = 40;
  rating->Show();
  EXPECT_FALSE(Open(rating));
  currentScore = 41;
  rating->Show();
  EXPECT_TRUE(Open(rating));
}

TEST_F(Prompts, TheNicknameIsCutToNineAndOnlyAsciiLettersAndDigitsAreSent) {
  struct Case {
    const char* typed;
    const char* field;  // after OK
    const char* sent;   // null: nothing
  };
  // The cut to nine UTF-16 units comes before the check. An accented letter in tenth place is gone
  // by then and the rest is sent, while an emoji after eight letters fills units nine and ten, so
  // the cut leaves half of it and the name is refused. A refused name also empties the field.
  const Case cases[] = {
      {"abcdefghijk", "abcdefghi", "abcdefghi"},
      {"ab_c", "", nullptr},
      {"", "", nullptr},
      {"Ab3 d", "", nullptr},
      {"h\xC3\xA9llo", "", nullptr},                    // a letter outside ASCII
      {"abcdefghi\xC3\xA9", "abcdefghi", "abcdefghi"},  // ten characters: the tenth is cut off
      {"abcdefgh\xF0\x9F\x98\x80", "", nullptr},        // a character cut in half at the ninth unit
      {"ab\xFF"
       "cd",
       "", nullptr},  // not UTF-8
      {"Z9", "Z9", "Z9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    sent.clear();
    nick->Show();
    nick->inputField_SetNickName->setText(c.typed);
    nick->Click_OK();
    EXPECT_EQ(nick->inputField_SetNickName->text(), c.field);
    // No reply is given in this loop, yet later good names are still sent, so a request without an
    // answer does not block the next.
    EXPECT_EQ(sent, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
  }
}

TEST_F(Prompts, TheStoredNicknameIsTheOneSent) {
  nick->Show();
  nick->inputField_SetNickName->setText("Ann42");
  nick->Click_OK();
  ASSERT_EQ(sent, (std::vector<std::string>{"Ann42"}));
  // A refusal changes nothing.
  reply(DefineType::ResponseCode::AlreadyUser, "{}");
  EXPECT_TRUE(Open(nick));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Pref(Result_SetNickName_Panel::kRegisteredPref), 0);

  // The player types on while the reply is on its way; the name sent is what is stored.
  nick->inputField_SetNickName->setText("Ann42_x");
  // The same callback serves a second time here. The field holds an underscore by now, which the
  // check would refuse, so taking the name from the field would show up in the log.
  reply(DefineType::ResponseCode::Success, R"({"NickName":"Ann42"})");
  EXPECT_EQ(log, (std::vector<std::string>{"nickname:Ann42"}));
  EXPECT_FALSE(Open(nick));
  EXPECT_EQ(nick->inputField_SetNickName->text(), "");
  EXPECT_EQ(Pref(Result_SetNickName_Panel::kRegisteredPref), 1);
}

TEST_F(Prompts, AnUnreadableSuccessReplyIsReportedAndChangesNothing) {
  nick->Show();
  nick->inputField_SetNickName->setText("Ben");
  nick->Click_OK();
  reply(DefineType::ResponseCode::Success, "{not json");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("report:", 0), 0u);
  EXPECT_TRUE(Open(nick));
  EXPECT_EQ(nick->inputField_SetNickName->text(), "Ben");
  EXPECT_EQ(Pref(Result_SetNickName_Panel::kRegisteredPref), 0);
}

}  // namespace
