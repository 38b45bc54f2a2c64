#pragma once
// The store's product catalogue (the setting "store.catalogue", a JSON array): per product its id,
// the price text the store shows, whether it can be bought, and what the backend grants for it:
// jewels at once, the days of a period ticket, and the jewels a running ticket gives each day.
// The game and the local backend both read it and refuse to start on a catalogue that is wrong.
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct StoreProduct {
  std::string id;
  std::string price;
  bool available = true;
  int jewels = 0;       // granted once, on purchase
  int days = 0;         // a period ticket's length (0: a jewel pack)
  int dailyJewels = 0;  // per day while the ticket runs
};

class StoreCatalogue {
 public:
  // The ten product ids in catalogue order: the six jewel packs and the four tickets.
  static const std::vector<std::string>& ProductIds();

  // Reads a catalogue text. Throws std::invalid_argument naming the first fault: not a JSON array,
  // a product missing or repeated, an unknown id, an empty price, a negative or out-of-range
  // amount, a pack without jewels or with days, a ticket without days.
  static StoreCatalogue Parse(const std::string& text);
  // The catalogue of the setting "store.catalogue".
  static StoreCatalogue FromSettings();

  const std::vector<StoreProduct>& products() const { return products_; }
  const StoreProduct* Find(const std::string& id) const;

 private:
  std::vector<StoreProduct> products_;
};

}  // namespace plat
