/*
 * Turns a press on one of four numbered buttons into a single pass over the pages, with the idle
 * gold saved before any page changes.
 */
#include "game/menu/Main_Bottom_Panel.h"

#include "game/menu/MenuLinks.h"

namespace {
// A page reference that is not set is skipped, so the other pages still switch.
void showOrHide(const eng::Ref<MenuPage>& page, bool show) {
  if (!page) return;
  if (show) page->Show();
  else page->Hide();
}
}  // namespace

void Main_Bottom_Panel::Click_BottomButton_1() { Open(Tab::Shop); }
void Main_Bottom_Panel::Click_BottomButton_2() { Open(Tab::UpGrade); }
void Main_Bottom_Panel::Click_BottomButton_3() { Open(Tab::Social); }
void Main_Bottom_Panel::Click_BottomButton_4() { Open(Tab::Settings); }

void Main_Bottom_Panel::Open(Tab tab) {
  Seam<MenuLinks>().SaveIdleCoin();
  showOrHide(main_Shop_Panel, tab == Tab::Shop);
  showOrHide(main_UpGrade_Panel, tab == Tab::UpGrade);
  showOrHide(main_Settings_Out_Panel, tab == Tab::Settings);
  showOrHide(main_Social, tab == Tab::Social);
}
