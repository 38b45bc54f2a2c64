#pragma once
// The server notice delivered with the login: kept across runs (its first item and its version)
// and shown once per run in the popup Main_Notice, unless the player asked not to see it again
// on this UTC day of the month.
//
//   player preference "NoticeData_Version"   version of the stored notice (-1 when absent)
//   local store "NoticeData"                 JSON of the first notice item
//   player preference "Notice_" + id         UTC day on which the player hid that notice; -1 shows
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/types/UIPopUp.h"
#include "protocol/ProtocolRecords.h"

class NoticeManager : public eng::Component {
 public:
  static constexpr const char* kVersionPref = "NoticeData_Version";
  static constexpr const char* kDayPrefPrefix = "Notice_";

  // True once the notice was shown in this run; never cleared.
  bool onlyOne = false;

  // Copies the stored notice version (when 0 or more) into StaticSet.NoticeDataVersion.
  void VersionCheck();
  // Keeps the first item of a notice that has one; anything else keeps the stored notice.
  void SetNoticeData(const std::optional<Tovix::PData_Notice>& pData);
  // Opens Main_Notice with the stored notice, once per run, when it may be shown today.
  void ShowNotice();
  bool IsShowToday(int id);
};

// Popup type 0: the server notice, with a check box that hides it for the rest of the UTC day.
class Main_Notice : public UIPopUp {
 public:
  static constexpr const char* kTemplate = "Main_Notice";

  eng::Ref<eng::Toggle> toggle;
  int ID = 0;
  eng::Ref<eng::Label> contentText;

  const char* PopUpClass() const override { return "Main_Notice"; }
  // Activates the popup and clears the check box.
  void Show() override;
  void SetContent(const std::string& text);
  // Bound to the check box: on stores today's UTC day under "Notice_" + ID, off stores -1.
  void CheckToggle();

  // Registers the popup's template "Main_Notice" (an object with this component, its check box
  // and its text label) unless one is registered.
  static void RegisterTemplate();
};
