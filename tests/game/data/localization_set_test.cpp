// The localisation data set (language choice, installs, layers, number text) and the text binder.
#include <gtest/gtest.h>

#include "DataSetFixture.h"
#include "game/app/LocalizationItem.h"

using namespace data_test;

namespace {

// Forces the device language for one test.
class DeviceLanguage {
 public:
  // The initialiser reads the old setting before the body overwrites it, so the order of these two
  // steps decides what the destructor can put back.
  explicit DeviceLanguage(const std::string& l) : old_(eng::Settings::instance().get("device.language")) {
    eng::Settings::instance().set("device.language", l);
  }
  // Runs on every way out of the test, including the early return of a failed ASSERT, so the
  // forced language does not reach the next test.
  ~DeviceLanguage() { eng::Settings::instance().set("device.language", old_); }

 private:
  std::string old_;
};

// Builds one text record. Language and key together identify it. The font is an index into the
// manager's font lists, not a font size, and the defaults serve tests that look only at the text.
PData_LocalizationItem Item(const std::string& lang, const std::string& key, const std::string& text, int size = 30,
                            int font = 0) {
  return {lang, key, text, size, font};
}

}  // namespace

class Localization : public DataSetTest {};

TEST_F(Localization, TheLanguageIsKoreanOnKoreanDevicesAndEnglishElsewhere) {
  struct Case {
    std::string setting, lang;
    SystemLanguage expected;
  };
  // The first column is the device setting and the second the locale. A setting that is filled in
  // decides by itself: "Japanese" gives English, and both "Korean" and "ko" give Korean. An empty
  // setting leaves the choice to the locale, where "ko_KR.UTF-8" gives Korean while French and "C"
  // give English.
  for (const Case& c : {Case{"Japanese", "", SystemLanguage::English}, Case{"Korean", "", SystemLanguage::Korean},
                        Case{"ko", "", SystemLanguage::Korean}, Case{"", "ko_KR.UTF-8", SystemLanguage::Korean},
                        Case{"", "fr_FR.UTF-8", SystemLanguage::English}, Case{"", "C", SystemLanguage::English}}) {
    DeviceLanguage forced(c.setting);
    // The other two variables are blanked so that the locale of the machine running the test
    // cannot decide a case.
    ScopedEnv all("LC_ALL", c.lang), messages("LC_MESSAGES", ""), lang("LANG", "");
    // The setting and the environment have to be in place before Start(), because the expected
    // value is the language the new run chose for itself.
    EXPECT_EQ(Start().texts->language, c.expected) << c.setting << "/" << c.lang;
  }
}

TEST_F(Localization, BuiltInInstallAndKoreanTextsOnAKoreanLocale) {
  // An empty setting lets the Korean locale on the next line choose the language.
  DeviceLanguage fromLocale("");
  ScopedEnv korean("LC_ALL", "ko_KR.UTF-8");
  // The expected values come from the data file itself, so a change of its version or its number
  // of texts needs no change here.
  PData_Localization source = eng::json::read<PData_Localization>(ReadFile(SourceDir() / "data/localization.json"));
  GameRun& r = Start();
  ASSERT_EQ(r.texts->language, SystemLanguage::Korean);
  EXPECT_EQ(r.InstallLocalization(), BuiltInInstall::Fast);
  EXPECT_EQ(r.storage.prefs().getInt("InitDataLocalization", 0), 110);
  EXPECT_EQ(r.local->GetData("DataLocalization"), "Loaded");
  EXPECT_EQ(r.root->staticSet->LocalizationDataVersion.value(), source.LocalizationDataVersion);

  // The file is plain: it reads without a password and holds one tag per item plus the version.
  auto tags = r.storage.files().keys("LocalizationData_47.es", eng::SaveSettings::Plain());
  EXPECT_EQ(tags.size(), source.LocalizationDataList.size() + 1);

  for (const auto& expected : source.LocalizationDataList) {
    if (expected.Localization_Key != "UserKill") continue;
    auto item = r.texts->GetData(expected.Language, "UserKill");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Localization_Data, expected.Localization_Data);  // each language finds its own
  }
  // A language without a record of the key gets nothing; the lookup does not fall back to English
  // or Korean.
  EXPECT_FALSE(r.texts->GetData("Japanese", "UserKill"));

  // The second start finds the first one's install and has nothing to do, yet the texts can still
  // be read.
  GameRun& again = Start();
  EXPECT_EQ(again.InstallLocalization(), BuiltInInstall::None);
  auto korean_kill = again.texts->GetData("Korean", "UserKill");
  ASSERT_TRUE(korean_kill);
  // The placeholder must come through storage unchanged, since the text binder later looks for it
  // to insert a name.
  EXPECT_NE(korean_kill->Localization_Data.find("{1}"), std::string::npos);
  EXPECT_NE(korean_kill->Localization_Data, again.texts->GetData("English", "UserKill")->Localization_Data);
}

// A set laid over an earlier one replaces the records it names and leaves the others. The texts
// must also outlive a restart and the loss of the data file.
TEST_F(Localization, LoginSetsOverlayTextsAndLayersFallBack) {
  GameRun& r = Start();
  PData_Localization set;
  set.LocalizationDataVersion = 4;
  set.LocalizationDataList = {Item("English", "Greeting", "Hello"), Item("Korean", "Greeting", "안녕")};
  r.texts->SetDatas_Low(set);
  EXPECT_EQ(r.root->staticSet->LocalizationDataVersion.value(), 4);
  PData_Localization change;
  change.LocalizationDataVersion = 5;
  // Only the English record is sent again. The Korean one with the same key must stay, which would
  // fail if a new set replaced the whole store or if records were matched by key alone.
  change.LocalizationDataList = {Item("English", "Greeting", "Hi there")};
  r.texts->SetDatas_Low(change);
  EXPECT_EQ(r.texts->GetData("English", "Greeting")->Localization_Data, "Hi there");
  EXPECT_EQ(r.texts->GetData("Korean", "Greeting")->Localization_Data, "안녕");

  // The preference layer alone still answers when the file is gone.
  GameRun& next = Start();
  // The assertion also proves that the file existed, so the answer on the next line really comes
  // from the other layer.
  ASSERT_TRUE(next.storage.files().deleteFile("LocalizationData_47.es"));
  EXPECT_EQ(next.texts->GetData("Korean", "Greeting")->Localization_Data, "안녕");
  next.texts->VersionCheck();
  // The version is that of the later set, 5, although the file that held the texts was deleted.
  EXPECT_EQ(next.root->staticSet->LocalizationDataVersion.value(), 5);
}

TEST_F(Localization, NumbersGetCommaGroups) {
  EXPECT_EQ(LocalizationDataManager::NumberToCommaNumber(1234567.0), "1,234,567");
  EXPECT_EQ(LocalizationDataManager::NumberToCommaNumber(0.0), "0");
  // The number is rounded to a whole one before it is grouped: 999.5 becomes 1000 and so gains a
  // comma, while -1234.4 drops its fraction and keeps its sign.
  EXPECT_EQ(LocalizationDataManager::NumberToCommaNumber(999.5), "1,000");
  EXPECT_EQ(LocalizationDataManager::NumberToCommaNumber(-1234.4), "-1,234");
  EXPECT_EQ(LocalizationDataManager::NumberToCommaNumber(std::string("1500")), "1,500");
  // Text that is no number throws instead of being shown as 0.
  EXPECT_THROW(LocalizationDataManager::NumberToCommaNumber(std::string("lots")), std::invalid_argument);
}

// ---- the text binder --------------------------------------------------------------------------

class Binder : public DataSetTest {
 protected:
  // Stores a small set of texts and fixes the language by hand, so the binder tests do not depend
  // on the device. This comes before any label is made, because a binder looks its text up as soon
  // as it is enabled. "BadFont" names an index beyond the font list on purpose.
  void SetUp() override {
    DataSetTest::SetUp();
    GameRun& r = Start();
    PData_Localization set;
    set.LocalizationDataVersion = 1;
    set.LocalizationDataList = {Item("English", "Kill", "{0} defeated {1}", 26, 0),
                                Item("Korean", "Kill", "{0}님이 {1}님을 쓰러뜨렸습니다", 24, 1),
                                Item("English", "Kills", "Kills {0}", 28, 0), Item("English", "Title", "Battle", 40, 1),
                                Item("English", "BadFont", "Oops", 20, 7)};
    r.texts->SetDatas_Fast(set);
    r.texts->language = SystemLanguage::English;
  }
  // A label object with its binder; the binder fills it when it is added (enabled).
  template <class Label>
  std::pair<Label*, LocalizationItem*> Make(const std::string& key, const std::string& shown = "before",
                                            eng::GameObject* parent = nullptr) {
    eng::GameObject* g = eng::GameObject::Create("Label_" + key, parent);
    Label* label = g->AddComponent<Label>();
    label->setText(shown);
    // The object is off while the binder is added, so that enabling it, and with it the first
    // fill, happens once the key is set. On an active object the binder would be enabled with no
    // key.
    g->SetActive(false);
    auto* item = g->AddComponent<LocalizationItem>();
    item->key = key;
    g->SetActive(true);
    return {label, item};
  }
};

TEST_F(Binder, FillsPlainTextsAndReplacesPlaceholders) {
  auto [title, titleItem] = Make<eng::Label>("Title");
  EXPECT_EQ(title->text(), "Battle");
  EXPECT_EQ(title->fontSize(), 40);
  // Font 1 of the "Title" record picks the second entry of the list.
  EXPECT_EQ(title->font(), run->texts->fonts[1]);
  EXPECT_EQ(titleItem->language, SystemLanguage::English);

  auto [kills, killsItem] = Make<eng::Label>("Kills");
  EXPECT_EQ(kills->text(), "before");  // a text with {0} waits for its number
  killsItem->SetText(5);
  EXPECT_EQ(kills->text(), "Kills 5");

  auto [kill, killItem] = Make<eng::Label>("Kill");
  killItem->SetText(std::string("A"), std::string("B"));
  EXPECT_EQ(kill->text(), "A defeated B");
  // Placeholders are replaced one after the other in the growing text: "{0} defeated {1}" first
  // becomes "X{1} defeated {1}", and then both {1} become Y. An argument that contains a later
  // placeholder is therefore filled too.
  killItem->SetText(std::string("X{1}"), std::string("Y"));
  EXPECT_EQ(kill->text(), "XY defeated Y");
  killItem->SetText(3, 4);
  EXPECT_EQ(kill->text(), "3 defeated 4");

  // The language is looked up at each SetText, so a label that is already enabled follows the
  // change, taking the Korean text and its font 1 instead of the English font 0.
  run->texts->language = SystemLanguage::Korean;
  killItem->SetText(std::string("가"), std::string("나"));
  EXPECT_EQ(kill->text(), "가님이 나님을 쓰러뜨렸습니다");
  EXPECT_EQ(kill->font(), run->texts->fonts[1]);

  // A key without a record leaves the label as it was, both at enabling and at SetText.
  auto [none, noneItem] = Make<eng::Label>("NoSuchKey");
  noneItem->SetText(std::string("A"), std::string("B"));
  EXPECT_EQ(none->text(), "before");
}

TEST_F(Binder, InactiveLabelsAreNotFilledUntilEnabled) {
  eng::GameObject* panel = eng::GameObject::Create("Panel");
  // The panel is still active here, so the binder is enabled once with "Kill". That text has
  // placeholders, so the label keeps "before".
  auto [kill, item] = Make<eng::Label>("Kill", "before", panel);
  panel->SetActive(false);
  item->SetText(std::string("A"), std::string("B"));
  EXPECT_EQ(kill->text(), "before");
  // The key changes to a text without placeholders, because enabling alone would not fill "Kill".
  // The result also shows that the earlier A and B were dropped, not kept for later.
  item->key = "Title";
  panel->SetActive(true);
  EXPECT_EQ(kill->text(), "Battle");
}

TEST_F(Binder, TextMeshesAndRichLabelsTakeTheirOwnFonts) {
  auto [mesh, meshItem] = Make<eng::TextMesh>("Title");
  EXPECT_EQ(mesh->text(), "Battle");
  // A text mesh has a size of its own besides the font size, and the binder sets both from the
  // record's 40.
  EXPECT_EQ(mesh->size(), 40.0f);
  EXPECT_EQ(mesh->fontSize(), 40);
  EXPECT_EQ(mesh->font(), run->texts->fonts[1]);

  auto [rich, richItem] = Make<eng::RichText>("Title");
  EXPECT_EQ(rich->text(), "Battle");
  EXPECT_EQ(rich->fontSize(), 40);
  // The same index 1 is used, but in the separate list of rich text fonts.
  EXPECT_EQ(rich->font(), run->texts->richTextFonts[1]);

  // A font index outside the list sets the size, leaves font and text, and is reported.
  auto [bad, badItem] = Make<eng::Label>("BadFont");
  EXPECT_EQ(bad->fontSize(), 20);
  EXPECT_EQ(bad->text(), "before");
  EXPECT_TRUE(Reported("names font 7"));
}

TEST_F(Binder, OnOffShowsItsObjectForOneLanguage) {
  DeviceLanguage french("French");
  // The language is chosen while the object is off, since the component decides at enabling. It
  // switches its own object off again in that step, so activeSelf() already gives the answer.
  auto show = [](SystemLanguage l) {
    eng::GameObject* g = eng::GameObject::Create("Picture");
    g->SetActive(false);
    g->AddComponent<LocalizationOnOff>()->selectLanguage = l;
    g->SetActive(true);
    return g->activeSelf();
  };
  EXPECT_TRUE(show(SystemLanguage::English));
  EXPECT_FALSE(show(SystemLanguage::Korean));
}
