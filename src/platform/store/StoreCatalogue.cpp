/*
 * Builds a catalogue from JSON text in one pass that throws at the first fault, so a caller gets a
 * complete catalogue or none. Each row is checked against the fixed id list and the rows already
 * accepted, and a last pass over the id list catches products that were left out.
 */
#include "platform/store/StoreCatalogue.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"

namespace plat {

const std::vector<std::string>& StoreCatalogue::ProductIds() {
  static const std::vector<std::string> ids = {
      "item_001", "item_002",        "item_003",        "item_004",        "item_005",
      "item_006", "period_item_001", "period_item_004", "period_item_005", "period_item_006"};
  return ids;
}

namespace {

// A missing amount counts as 0, and Parse then decides whether 0 is allowed. The range is checked
// on the wide type before narrowing to int; 0 and 1000000 are both accepted, while 5.0 is refused
// because it is not an integer in JSON terms.
int Amount(const nlohmann::json& row, const char* key, const std::string& id) {
  if (!row.contains(key)) return 0;
  const auto& v = row[key];
  if (!v.is_number_integer()) throw std::invalid_argument("store catalogue: " + id + "." + key + " is not an integer");
  auto n = v.get<long long>();
  if (n < 0 || n > 1000000) throw std::invalid_argument("store catalogue: " + id + "." + key + " out of range");
  return static_cast<int>(n);
}

}  // namespace

StoreCatalogue StoreCatalogue::Parse(const std::string& text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) throw std::invalid_argument("store catalogue: not a JSON array");
  StoreCatalogue out;
  for (const auto& row : doc) {
    if (!row.is_object() || !row.contains("id") || !row["id"].is_string())
      throw std::invalid_argument("store catalogue: a product without an id");
    StoreProduct p;
    p.id = row["id"].get<std::string>();
    const auto& ids = ProductIds();
    if (std::find(ids.begin(), ids.end(), p.id) == ids.end())
      throw std::invalid_argument("store catalogue: unknown product " + p.id);
    if (out.Find(p.id)) throw std::invalid_argument("store catalogue: " + p.id + " listed twice");
    if (!row.contains("price") || !row["price"].is_string() || row["price"].get<std::string>().empty())
      throw std::invalid_argument("store catalogue: " + p.id + " has no price");
    p.price = row["price"].get<std::string>();
    if (row.contains("available")) {
      if (!row["available"].is_boolean()) throw std::invalid_argument("store catalogue: " + p.id + ".available");
      p.available = row["available"].get<bool>();
    }
    p.jewels = Amount(row, "jewels", p.id);
    p.days = Amount(row, "days", p.id);
    p.dailyJewels = Amount(row, "dailyJewels", p.id);
    // The id's prefix alone decides the kind: "period_item_001" is a ticket and "item_001" a pack.
    // A ticket may also grant jewels at once, but a pack may have neither days nor daily jewels.
    bool ticket = p.id.rfind("period_", 0) == 0;
    if (ticket && p.days == 0) throw std::invalid_argument("store catalogue: ticket " + p.id + " has no days");
    if (!ticket && (p.jewels == 0 || p.days != 0 || p.dailyJewels != 0))
      throw std::invalid_argument("store catalogue: pack " + p.id + " must grant jewels only");
    out.products_.push_back(std::move(p));
  }
  // Unknown and repeated ids were refused above, so passing this check means each listed id is
  // present exactly once. The products keep the order of the text, not that of ProductIds.
  for (const auto& id : ProductIds())
    if (!out.Find(id)) throw std::invalid_argument("store catalogue: " + id + " is missing");
  return out;
}

StoreCatalogue StoreCatalogue::FromSettings() { return Parse(eng::Settings::instance().get("store.catalogue")); }

// The pointer leads into this catalogue's own vector, so it must not be used after the catalogue
// is destroyed or assigned over.
const StoreProduct* StoreCatalogue::Find(const std::string& id) const {
  for (const auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace plat
