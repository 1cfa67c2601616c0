// Product: the game's names, kept for the services that show them outside.
#include "engine/services/product.h"

#include <utility>

namespace mg {

namespace {
ProductInfo& product() {
    static ProductInfo info;
    return info;
}
}  // namespace

void setProductInfo(ProductInfo info) { product() = std::move(info); }

const ProductInfo& productInfo() { return product(); }

std::string productUserAgent() { return product().name + "/" + product().version; }

std::string productStoreFormat() { return product().fileTag + "-store"; }

}  // namespace mg
