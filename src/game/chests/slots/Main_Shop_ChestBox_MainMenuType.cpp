/*
 * Builds the slot confirmation popups in code and runs their price and countdown. An opener calls
 * Show first, then fills in `item` and CallBack, and for a counting slot starts SetChestTimeTimer;
 * Show clears CallBack, so the order matters. Click_Buy closes the popup and runs the callback.
 * The variants have different labels, so the methods test a label before writing to it.
 */
#include "game/chests/slots/Main_Shop_ChestBox_MainMenuType.h"

#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/AccountLinks.h"
#include "game/menu/UIPopUpManager.h"
#include "game/types/CountdownText.h"

namespace {
using eng::GameObject;

// Without a game root or local data this is 0, so any price above 0 shows as not affordable.
int jewels() {
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager ? root->localDataManager->GetJewel() : 0;
}

GameObject* node(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  g->SetActive(active);
  return g;
}
eng::Label* label(const std::string& name, GameObject* parent, const std::string& text = "") {
  auto* l = node(name, parent)->AddComponent<eng::Label>();
  l->setText(text);
  return l;
}

const char* variantTitle(int variant) {
  switch (variant) {
    case 1: return "Start the timer?";
    case 2: return "Open it now?";
    default: return "Open it at once?";
  }
}
}  // namespace

// A popup object can be shown again, so the action and the delayed hide of the previous opening
// are dropped here. Otherwise the old action could run for another slot, or the old timer could
// close the new popup.
void Main_Shop_ChestBox_MainMenuType::Show() {
  CallBack = nullptr;
  hideLater_.Dispose();
  UIPopUp::Show();
}

void Main_Shop_ChestBox_MainMenuType::Hide() { UIPopUp::Hide(); }

void Main_Shop_ChestBox_MainMenuType::OnDisable() {
  ChestTimeTimer.Dispose();
  hideLater_.Dispose();
}

void Main_Shop_ChestBox_MainMenuType::OnDestroy() { OnDisable(); }

// Without a connection the tap does nothing and the popup stays open.
void Main_Shop_ChestBox_MainMenuType::Click_Buy() {
  if (!Seam<AccountLinks>().IsConnected()) return;
  Hide();
  // Runs a copy, because the action may show this popup again, and Show clears CallBack while the
  // function would still be running.
  if (auto run = CallBack) run();
}

// Both labels get the number, and `chooseLook` decides which one is seen. At a price of 36, a
// balance of 36 shows Text_Cash and 35 shows Text_NoCach.
void Main_Shop_ChestBox_MainMenuType::ShowPrice(int price, bool chooseLook) {
  const std::string text = std::to_string(price);
  if (Text_Cash) Text_Cash->setText(text);
  if (Text_NoCach) Text_NoCach->setText(text);
  if (!chooseLook) return;
  const bool enough = jewels() >= price;
  if (Text_Cash) Text_Cash->gameObject()->SetActive(enough);
  if (Text_NoCach) Text_NoCach->gameObject()->SetActive(!enough);
}

// Reads OpenSecond from `item`, so the slot must be set before this call.
void Main_Shop_ChestBox_MainMenuType::SetJewel_Time() { ShowPrice(slots::WaitingPrice(item.OpenSecond), true); }

void Main_Shop_ChestBox_MainMenuType::SetChestTimeTimer() {
  ChestTimeTimer.Dispose();
  const eng::Ticks left = item.OpenTime - eng::DateTime::UtcNow();
  // The slot's time has already run out: no countdown starts, and the popup closes after one
  // second.
  if (left <= 0) {
    // Kept (unlike a detached one-shot) so that closing or freeing the popup cancels it.
    hideLater_ = eng::Timer::Once(
        1.0, [this] { Hide(); }, eng::TimeKind::Scaled, this);
    return;
  }
  // The first values are set here rather than by the timer, and this is the call that picks the
  // visible price label. The ticks below pass false and change only the number.
  ShowPrice(slots::CountingPrice(left), true);
  if (Text_Time) Text_Time->setText(LongToTime(left));
  ChestTimeTimer = eng::Timer::Interval(
      0.5,
      [this] {
        // The time left is worked out from the clock on each tick instead of being counted down,
        // so late ticks do not make the display drift.
        const eng::Ticks t = item.OpenTime - eng::DateTime::UtcNow();
        if (t <= 0) {
          Hide();
          return;
        }
        ShowPrice(slots::CountingPrice(t), false);
        if (Text_Time) Text_Time->setText(LongToTime(t));
      },
      eng::TimeKind::Scaled, this);
}

void Main_Shop_ChestBox_MainMenuType::RegisterTemplates() {
  for (const slots::SlotChest& chest : slots::SlotChests()) {
    for (int variant = 1; variant <= 3; ++variant) {
      const UIPopUpManager::TypeInfo* info = UIPopUpManager::Info(chest.firstPopUpType + variant - 1);
      // Types without an entry and names already registered are skipped, which is what makes a
      // second run harmless.
      if (!info || eng::Resources::Exists(info->templateName)) continue;
      const std::string name = info->templateName;
      const std::string chestId = slots::kChestPrefix + std::to_string(chest.chest);
      // Captured by value, because the template is built long after the loop variables are gone.
      eng::Resources::Register(name, [name, chestId, variant](GameObject* parent) {
        GameObject* obj = GameObject::Create(name, parent);
        obj->SetActive(false);
        obj->AddComponent<eng::RectTransform>();
        auto* popup = obj->AddComponent<Main_Shop_ChestBox_MainMenuType>();
        eng::Ref<Main_Shop_ChestBox_MainMenuType> ref(popup);
        label("Text_Title", obj, variantTitle(variant));
        label("Text_Chest", obj, chestId);
        // The waiting variant costs nothing to start, so it gets the opening time and no price
        // labels. The other two get both price labels with Text_NoCach hidden, so only one is
        // visible until ShowPrice chooses.
        if (variant == 1) {
          popup->Text_OpenTime = label("Text_OpenTime", obj);
        } else {
          popup->Text_Cash = label("Text_Cash", obj);
          popup->Text_NoCach = label("Text_NoCach", obj);
          popup->Text_NoCach->gameObject()->SetActive(false);
          if (variant == 2) popup->Text_Time = label("Text_Time", obj);
        }
        GameObject* buy = node("Button_Buy", obj);
        // The button holds a Ref and tests it, so a click after the popup is freed does nothing.
        buy->AddComponent<eng::Button>()->onClick.AddListener([ref] {
          if (ref) ref->Click_Buy();
        });
        label("Text", buy, variant == 1 ? "Start" : "Open");
        GameObject* close = node("Button_Close", obj);
        close->AddComponent<eng::Button>()->onClick.AddListener([ref] {
          if (ref) ref->Hide();
        });
        label("Text", close, "Close");
        return obj;
      });
    }
  }
}
