/*
 * Supplies a list view with row cells, falling back to an empty UpgradeCell when the wanted
 * template is not registered. The blank template is registered on first need, and the warning set
 * lasts for the whole run, so rebuilding a tab does not log the same name again.
 */
#include "game/equipment/upgrade/UpgradeCells.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"

namespace {

void registerBlank() {
  if (eng::Resources::Exists(upgrade_cells::kBlank)) return;
  eng::Resources::Register(upgrade_cells::kBlank, [](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create(upgrade_cells::kBlank, parent);
    g->AddComponent<eng::RectTransform>();
    g->AddComponent<UpgradeCell>();
    return g;
  });
}

}  // namespace

eng::Prefab UpgradeCellTemplate(const std::string& name) {
  if (eng::Prefab p = eng::Resources::Load(name)) return p;
  static std::set<std::string> reported;
  if (reported.insert(name).second)
    eng::LogWarning("upgrade", "no cell template \"" + name + "\": blank cells stand in for it");
  registerBlank();
  return eng::Resources::Load(upgrade_cells::kBlank);
}

int UpgradeCellSource::GetNumberOfCells(eng::ScrollList&) { return rows_ ? rows_() : 0; }

float UpgradeCellSource::GetCellViewSize(eng::ScrollList&, int) { return rowHeight_; }

eng::ScrollCell* UpgradeCellSource::GetCellView(eng::ScrollList& list, int dataIndex, int) {
  eng::Prefab tmpl = cellTemplate_ ? cellTemplate_() : eng::Prefab();
  if (!tmpl) tmpl = UpgradeCellTemplate(upgrade_cells::kBlank);
  eng::ScrollCell* cell = list.GetCellView(tmpl);
  cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
  if (auto* c = dynamic_cast<UpgradeCell*>(cell)) {
    // The row is set before SetItem because SetItem draws from it. A template whose cell is not an
    // UpgradeCell is still named and returned, but gets no row.
    c->index = dataIndex;
    c->srcIndex = dataIndex;
    c->SetItem();
  }
  return cell;
}
