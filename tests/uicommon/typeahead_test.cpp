/*
 * Tests type-ahead selection in a list: each call to typed gets the key's text, its time, the
 * entry count, the current index and a function that reads an entry, and returns the index to
 * select or nothing. The same TypeAhead object is kept across one case's keys, because it
 * remembers the prefix typed so far. Its matching is case-insensitive. A key within 1000 ms of the
 * last one extends the prefix, and a longer gap starts a new one. A repeated single letter cycles
 * through the matching entries and wraps around.
 */
#include "typeahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vodavav {
namespace {

using namespace std::chrono_literals;

TEST(TypeAhead, KeysInQuickSuccessionExtendThePrefixAndAPauseStartsAnew) {
    const std::vector<std::string> entries{
        "ALPHA", "beta", "Sonic", "SONIC 2", "streets", "Zillion", "\xc3\xa9t\xc3\xa9"};
    struct Key {
        std::string text;
        std::chrono::milliseconds time;
        std::optional<std::size_t> selects;
    };
    struct Case {
        const char* name;
        // The index selected before the first key; -1 means nothing is selected.
        int current;
        std::vector<Key> keys;
    };
    const std::vector<Case> cases{
        {"one letter, any case", -1, {{"s", 0ms, 2}}},
        {"a new prefix moves on from the selected entry", 2, {{"S", 0ms, 3}}},
        {"the same letter again cycles and wraps",
         0,
         {{"s", 0ms, 2}, {"s", 100ms, 3}, {"s", 200ms, 4}, {"s", 300ms, 2}}},
        {"letters in succession extend the prefix",
         -1,
         {{"s", 0ms, 2}, {"t", 500ms, 4}, {"R", 900ms, 4}}},
        {"a longer prefix keeps an entry it still fits",
         -1,
         {{"s", 0ms, 2},
          {"o", 100ms, 2},
          {"n", 200ms, 2},
          {"i", 300ms, 2},
          {"c", 400ms, 2},
          {" ", 500ms, 3}}},
        {"a pause starts a new prefix", -1, {{"s", 0ms, 2}, {"z", 1001ms, 5}}},
        {"within the pause the prefix goes on", -1, {{"s", 0ms, 2}, {"z", 1000ms, std::nullopt}}},
        {"no entry fits", 3, {{"q", 0ms, std::nullopt}}},
        {"the search wraps to the first", 5, {{"a", 0ms, 0}}},
        {"a control character is no search", -1, {{"\r", 0ms, std::nullopt}, {"b", 10ms, 1}}},
        {"a letter beyond ASCII", -1, {{"\xc3\xa9", 0ms, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeAhead typeAhead;
        int current = c.current;
        for (const Key& key : c.keys) {
            SCOPED_TRACE(key.text);
            const std::optional<std::size_t> found =
                typeAhead.typed(key.text, key.time, entries.size(), current,
                                [&](std::size_t i) { return std::string_view(entries[i]); });
            EXPECT_EQ(found, key.selects);
            // The selection moves only on a match, as it would in a real list.
            if (found) {
                current = static_cast<int>(*found);
            }
        }
    }
}

// With no entries, the accessor is never needed and the result is empty.
TEST(TypeAhead, AnEmptyListSelectsNothing) {
    TypeAhead typeAhead;
    EXPECT_EQ(typeAhead.typed("a", 0ms, 0, -1, [](std::size_t) { return std::string_view(); }),
              std::nullopt);
}

} // namespace
} // namespace vodavav
