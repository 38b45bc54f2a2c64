#include "game/compose/EquipmentSetup.h"

#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/info/InventoryCells.h"
#include "game/menu/Main.h"

void BuildEquipmentScreens(Main&) {
  RegisterInformationPopupTemplates();
  RegisterInventoryCellTemplates();
}
