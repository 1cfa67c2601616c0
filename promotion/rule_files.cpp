// Rule-file parsers. The text comes from the network: every search is bounded by the text, every
// cut is checked, so any input of any length parses; whatever is missing stays empty.
#include "promotion/rule_files.h"

#include <limits>

namespace mg {
namespace {

constexpr std::string_view kIdsOpen = "<ids>";
constexpr std::string_view kIdsClose = "</ids>";
constexpr std::string_view kImgOpen = "<img>";
constexpr std::string_view kImgClose = "</img>";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Rule files are hand-written on the server; surrounding white space (a line break after a value) is
// not part of any id, address or number.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The n-th piece of `text` split at every `sep` (n from 0); nullopt when there are fewer pieces.
std::optional<std::string_view> piece(std::string_view text, char sep, size_t n) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) return std::nullopt;
        start = at + 1;
    }
    size_t end = text.find(sep, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ExitRules parseExitRules(std::string_view text) {
    ExitRules rules;
    // Piece 0: the text after its last "<ids>" (no marker: no id 0).
    if (auto p0 = piece(text, ',', 0)) {
        size_t at = p0->rfind(kIdsOpen);
        if (at != std::string_view::npos) rules.ids[0] = std::string(trim(p0->substr(at + kIdsOpen.size())));
    }
    if (auto p1 = piece(text, ',', 1)) rules.ids[1] = std::string(trim(*p1));
    if (auto p2 = piece(text, ',', 2)) rules.ids[2] = std::string(trim(*p2));
    // Piece 3: id 3 up to its first "</ids>"; the address between the rest's last "<img>" and the
    // "</img>" after it.
    if (auto p3 = piece(text, ',', 3)) {
        size_t close = p3->find(kIdsClose);
        if (close != std::string_view::npos) {
            rules.ids[3] = std::string(trim(p3->substr(0, close)));
            std::string_view rest = p3->substr(close + kIdsClose.size());
            size_t open = rest.rfind(kImgOpen);
            if (open != std::string_view::npos) {
                std::string_view after = rest.substr(open + kImgOpen.size());
                size_t end = after.find(kImgClose);
                if (end != std::string_view::npos) rules.imageUrl = std::string(trim(after.substr(0, end)));
            }
        }
    }
    return rules;
}

MainRules parseMainRules(std::string_view text) {
    MainRules rules;
    for (size_t i = 0; i < rules.values.size(); ++i) {
        auto field = piece(text, '|', i);
        if (!field) break;
        // Only the value counts: the text after the last "=", or the whole field without one.
        size_t eq = field->rfind('=');
        std::string_view value = eq == std::string_view::npos ? *field : field->substr(eq + 1);
        rules.values[i] = std::string(trim(value));
    }
    rules.switch0 = rules.values[0] == "on";
    rules.switch1 = rules.values[1] == "on";
    rules.useCase = parseNonNegativeDecimal(rules.values[2]);
    rules.load = parseNonNegativeDecimal(rules.values[3]);
    rules.show = parseNonNegativeDecimal(rules.values[4]);
    for (size_t i = 0; i < rules.newAppIds.size(); ++i)
        if (auto id = piece(rules.values[5], ',', i)) rules.newAppIds[i] = std::string(trim(*id));
    rules.stripUrl = rules.values[6];
    rules.adId = rules.values[7];
    rules.adImageUrl = rules.values[8];
    return rules;
}

std::optional<int> parseNonNegativeDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(v);
}

bool isValidStoreId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    size_t segments = 0;
    size_t start = 0;
    while (true) {
        size_t dot = id.find('.', start);
        std::string_view seg = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (seg.empty() || !isLetter(seg.front())) return false;
        for (char c : seg)
            if (!isLetter(c) && !isDigit(c) && c != '_') return false;
        ++segments;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segments >= 2;
}

std::string storeLink(std::string_view id) {
    if (!isValidStoreId(id)) return {};
    return "market://details?id=" + std::string(id);
}

}  // namespace mg
