// Product: the names the game goes by outside its process, which the game sets when it loads — how it
// introduces itself to servers and the tag that marks the key-value store's file as its own.
#pragma once
#include <string>

namespace mg {

struct ProductInfo {
    std::string name = "Game";      // as servers see it: the user agent is "<name>/<version>"
    std::string version = "1.0";
    // Tags the formats of the files the game keeps: the store's file says "<fileTag>-store" and its
    // journal "<fileTag>-store-journal". Files already written carry it, so a game never changes it.
    std::string fileTag = "game";
};

// Set before the store is opened (a store file of another tag is not read as the game's). Not part of
// the services a host resets.
void setProductInfo(ProductInfo info);
const ProductInfo& productInfo();

// "<name>/<version>".
std::string productUserAgent();
// "<fileTag>-store".
std::string productStoreFormat();

}  // namespace mg
