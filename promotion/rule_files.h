// Rule files: pure parsers of the two promotion rule files the maker's server sends (exit dialog,
// main-menu popup), the store-id check and the store link. Any text of any length parses; a missing
// piece leaves its field empty.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mg {

// "<ids>" id0 "," id1 "," id2 "," id3 "</ids>" "<img>" address "</img>" (text before "<ids>" ignored).
struct ExitRules {
    std::array<std::string, 4> ids;  // store ids of the four promoted apps, in sheet-cell order
    std::string imageUrl;            // address of the 2 x 2 sheet of 200 x 200 cells
};
ExitRules parseExitRules(std::string_view text);

// Nine "name=value" fields separated by "|"; only the text after a field's last "=" counts.
struct MainRules {
    std::array<std::string, 9> values;  // the nine values as found (trimmed), "" when missing
    bool switch0 = false;               // field 0 reads "on"
    bool switch1 = false;               // field 1 reads "on"
    std::optional<int> useCase, load, show;  // fields 2–4 when a non-negative decimal integer
    std::array<std::string, 4> newAppIds;    // field 5 split at ",", strip-cell order
    std::string stripUrl;                    // field 6: the new-apps strip (2 x 2 cells of 150 x 150)
    std::string adId;                        // field 7: store id of the advertised app
    std::string adImageUrl;                  // field 8: the popup picture
};
MainRules parseMainRules(std::string_view text);

// A non-negative decimal integer that fits an int ("007" is 7); nullopt for anything else.
std::optional<int> parseNonNegativeDecimal(std::string_view text);
// An app package name: two or more "."-separated segments, each a letter then letters, digits or
// "_", at most 255 characters in all.
bool isValidStoreId(std::string_view id);
// "market://details?id=" + id for a valid id; "" for any other (the caller logs and opens nothing).
std::string storeLink(std::string_view id);

}  // namespace mg
