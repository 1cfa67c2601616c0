// The restaurant played as script steps, from the start of its opening until its level-up popup takes
// touches: used by its test, the story and the benchmarks.
#pragma once
#include <vector>

#include "tests/support/level_walks.h"

namespace mg {

enum RestaurantStep {
    kRestaurantOpening, kRestaurantCard, kRestaurantDish0, kRestaurantDish1, kRestaurantDish2, kRestaurantDish3,
    kRestaurantSoup, kRestaurantTea, kRestaurantPhone, kRestaurantPlates, kRestaurantSponge, kRestaurantSteps
};
const std::vector<WalkStep>& restaurantWalk();

}  // namespace mg
