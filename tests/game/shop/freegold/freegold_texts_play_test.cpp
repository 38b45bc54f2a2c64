// The free-gold block and the purchase-error popup speak the device's language: the game binary and
// the local backend on one shared clock, a script pressing through the input layer to every look of
// the block (no video loaded, ready, cooling, the day's videos used up) and to a purchase the
// backend refuses, in English and in Korean; each caption is the built-in set's text of its key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using scriptout::Has;
using scriptout::Of;

// language -> key -> text of the built-in localisation set.
std::map<std::string, std::map<std::string, std::string>> BuiltInTexts() {
  std::ifstream in(std::string(GRUMBLE_SOURCE_DIR) + "/data/localization.json");
  const auto set = nlohmann::json::parse(in);
  std::map<std::string, std::map<std::string, std::string>> texts;
  for (const auto& item : set.at("LocalizationDataList"))
    texts[item.at("Language").get<std::string>()][item.at("Localization_Key").get<std::string>()] =
        item.at("Localization_Data").get<std::string>();
  return texts;
}

// One batch of one video, then a 30 minute pause: the second video uses the day up.
constexpr const char* kBalance =
    R"({"BalanceDataVersion": 2, "BalanceDataList": [{"KeyData": "movieAds", "ValueData": "{\"movieAdsControl\":[\"1\",\"1\",\"30\"]}"}]})";

// The first video load finds no fill (the setting "ads.outcomes"), so the block opens without one.
constexpr const char* kScript = R"(menu
back
tree Button_FreeGold
press BottomButton_1
settle
tree Main_FreeGold
wait 11
press BottomButton_2
press BottomButton_1
settle
tree Main_FreeGold/Button_Video
press Button_GetFreeGold
settle
tree Main_FreeGold/Button_Free_CoolTime
press Button_GetFreeGold_Video
wait 0.2
settle
tree Main_FreeGold/Button_Video_CoolTime
tree Main_FreeGold/Button_VideoCash_CoolTime
advance 30m
wait 11
press BottomButton_2
press BottomButton_1
settle
press Button_GetFreeGold_Video
wait 0.2
settle
press BottomButton_2
press BottomButton_1
settle
tree Main_FreeGold/Button_Video_CountOut
tree Main_FreeGold/Button_VideoCash_CountOut
press Button_Shop_Crystal
press Button_Buy_Jewel_0
settle
tree Main_InAppBuyError
press Main_InAppBuyError/Button_OK
tree all Main_InAppBuyError
)";

// A signing key the backend does not know: every purchase token it is sent is refused.
constexpr const char* kForeignKey = "1111111111111111111111111111111111111111111111111111111111111111";

TEST(FreeGoldTextsPlay, TheBlocksLooksAndThePurchaseErrorShowTheDeviceLanguagesTexts) {
  const auto texts = BuiltInTexts();
  for (const std::string language : {"English", "Korean"}) {
    SCOPED_TRACE(language);
    const auto& t = texts.at(language);
    auto text = [&](const std::string& key) { return "\"" + t.at(key) + "\""; };
    TempDir tmp;
    const std::string clock = tmp.str() + "/clock.json", db = tmp.str() + "/backend.db";
    const std::string script = tmp.str() + "/texts.txt", balance = tmp.str() + "/balance.json";
    std::ofstream(script) << kScript;
    std::ofstream(balance) << kBalance;
    setenv("GRUMBLE_CLOCK_FILE", clock.c_str(), 1);
    gameproc::BackendProcess backend(db, {"--balance", balance});
    unsetenv("GRUMBLE_CLOCK_FILE");
    ASSERT_GT(backend.port(), 0);
    const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_DEVICE_LANGUAGE=" + language +
                            " GRUMBLE_ADS_OUTCOMES=nofill GRUMBLE_STORE_SIGNING_KEY=" + kForeignKey +
                            " GRUMBLE_CLOCK_FILE='" + clock +
                            "' GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(backend.port());
    gameproc::GameRun r =
        gameproc::RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + script + "'");
    SCOPED_TRACE(r.out);
    ASSERT_EQ(r.exitCode(), 0);
    auto s = scriptout::Split(r.out, true);

    EXPECT_EQ(Of(s, "tree Button_FreeGold"),
              "  Button_FreeGold [button]\n    Text " + text("FreeGold_Text_Free") + "\n");
    // Opened before any video loaded: the claim, and both video buttons without a video.
    const std::string opened = Of(s, "tree Main_FreeGold");
    EXPECT_TRUE(
        Has(opened, "    Button_Free\n      Text_Gold \"500\"\n      Text_Title " + text("FreeGold_Text_Free")));
    EXPECT_TRUE(Has(opened, "    Button_Video_Sellout\n      Text_Gold \"727\"\n      Text_Title " +
                                text("FreeGold_Text_Sellout")));
    EXPECT_TRUE(Has(opened, "    Button_VideoCash_Sellout\n      Text_Cash \"5\"\n      Text_Title " +
                                text("FreeGold_Text_Sellout")));
    EXPECT_EQ(Of(s, "tree Main_FreeGold/Button_Video"),
              "  Button_Video\n    Text_Gold \"727\"\n    Text_Title " + text("FreeGold_Text_Video") + "\n");
    EXPECT_TRUE(Has(Of(s, "tree Main_FreeGold/Button_Free_CoolTime"), "Text_CoolTime \"03:59:5"));
    EXPECT_TRUE(
        Has(Of(s, "tree Main_FreeGold/Button_Free_CoolTime"), "Text_Title " + text("FreeGold_Text_FreeCoolTime")));
    // The one video of the batch starts the pause; the second, after it, uses the day up.
    struct Look {
      const char* name;
      const char* key;
    };
    for (const Look& l : {Look{"Button_Video_CoolTime", "FreeGold_Text_VideoCoolTime"},
                          Look{"Button_VideoCash_CoolTime", "FreeGold_Text_VideoCoolTime"},
                          Look{"Button_Video_CountOut", "FreeGold_Text_CountOut"},
                          Look{"Button_VideoCash_CountOut", "FreeGold_Text_CountOut"}})
      EXPECT_TRUE(Has(Of(s, std::string("tree Main_FreeGold/") + l.name), "Text_Title " + text(l.key))) << l.name;
    EXPECT_TRUE(Has(Of(s, "tree Main_FreeGold/Button_Video_CoolTime"), "Text_CoolTime \"00:29:5"));

    // The refused purchase: the popup's message and button, closed by its button; nothing granted.
    EXPECT_EQ(Of(s, "tree Main_InAppBuyError"), "  Main_InAppBuyError\n    Text " + text("InAppBuyError_Text_Normal") +
                                                    "\n    Button_OK [button]\n      Text " + text("Common_Text_OK") +
                                                    "\n");
    EXPECT_TRUE(Has(Of(s, "tree all Main_InAppBuyError"), "Main_InAppBuyError (inactive)"));
    EXPECT_EQ(backenddb::Count(db, "SELECT count(*) FROM purchases"), 0);
  }
}

}  // namespace
