/*
 * Tests the helpers that put values into a form the writer can emit. A genos word is lower-cased
 * or refused, and white space in a parameter is percent-encoded. Literal text is cut at each "@@
 * closer, and literal block lines that would close their monad-enlexis are split out. Trailing
 * backslashes before markup get an enlexis of their own. Each test is a table of inputs and
 * expected outputs fed to one function.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dendron/document.hpp"
#include "endo/writable.hpp"

namespace ilvex {
namespace {

// Refused words give nullopt: digits, "+", doubled hyphens, spaces and the empty word. A single
// hyphen between letters stays, so "objective-C" becomes "objective-c".
TEST(WritableGenos, ValidLowerCasedOrDropped) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"python", "python"},
        {"Python", "python"},
        {"objective-C", "objective-c"},
        {"\u00E9bauche", "\u00E9bauche"},
        {"\u00C9bauche", std::nullopt},  // only ASCII letters are lower-cased
        {"c++", std::nullopt},
        {"2nd", std::nullopt},
        {"x--y", std::nullopt},
        {"a b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(writable_genos(word), expected) << word;
}

// Only white space is escaped, byte by byte from its UTF-8 form in upper-case hex. So U+00A0 gives
// "%C2%A0", while an existing "%20" is left as written.
TEST(WritableParameter, WhiteSpacePercentEncoded) {
    const std::pair<std::string, std::string> cases[] = {
        {"a.png", "a.png"},
        {"a b.png", "a%20b.png"},
        {" a\tb\n", "%20a%09b%0A"},
        {"a\u00A0b", "a%C2%A0b"},
        {"a\u3000b", "a%E3%80%80b"},
        {"%20 \u00E9", "%20%20\u00E9"},  // other characters stay as written
        // A mark right after an escape that would compose with its last hex
        // digit is escaped too; one that would not stays as written.
        {"\f\u0301\u0316x \u00E9", "%0C%CC%81\u0316x%20\u00E9"},
        {"\n\u0301", "%0A%CC%81"},
        {"a \u0301b", "a%20\u0301b"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(writable_parameter(text), expected);
}

Inline enlexis(std::string text) { return Inline::Enlexis{std::move(text), {}}; }

// Each "@@ ends a piece right after its quote, so "\"@@\"@@" gives three pieces. A quote with a
// single "@" is not split, and empty text still gives one empty piece.
TEST(LiteralInlines, SplitJustAfterTheQuoteOfEachCloser) {
    const std::pair<std::string, std::vector<Inline>> cases[] = {
        {"a < b", {enlexis("a < b")}},
        {"", {enlexis("")}},
        {"\"@ \"@", {enlexis("\"@ \"@")}},
        {"x\"@@y", {enlexis("x\""), enlexis("@@y")}},
        {"\"@@\"@@", {enlexis("\""), enlexis("@@\""), enlexis("@@")}},
        {"\"@@@", {enlexis("\""), enlexis("@@@")}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(literal_inlines(text), expected) << text;
}

TEST(LiteralBlocks, LinesThatWouldCloseTheBlockStandApart) {
    // Every expected monad carries this suffix: no onym and the one genos "python".
    const Suffix python{std::nullopt, {"python"}};
    const auto monad = [&](std::string text) { return Block::MonadEnlexis{std::move(text), python}; };
    const auto paragraph = [](std::vector<Inline> inlines) {
        return Block::Paragraph{std::move(inlines)};
    };
    // Line ends are normalised, so "a\r\nb\r\r\n" reads as "a\nb\n". A line opening with "@@@
    // after any white space becomes a paragraph of split enlexis pieces, with the text around it
    // kept in monads before and after.
    const std::pair<std::string, std::vector<Block>> cases[] = {
        {"a\n  b\n", {monad("a\n  b\n")}},
        {"", {monad("")}},
        {"no final line feed", {monad("no final line feed")}},
        {"x \"@@@ y\n", {monad("x \"@@@ y\n")}},  // not at the start
        {"a\r\nb\r\r\n", {monad("a\nb\n")}},
        // Lines of carriage returns only are still lines of the block.
        {"\r", {monad("")}},
        {"\r\r\n", {monad("\n")}},
        {"\r\n\"@@@", {monad("\n"), paragraph({enlexis("\""), enlexis("@@@")})}},
        {"a\n  \"@@@ x\nb\n",
         {monad("a\n"), paragraph({enlexis("  \""), enlexis("@@@ x")}), monad("b\n")}},
        {"\"@@@\n\"@@@.x\n",
         {paragraph({enlexis("\""), enlexis("@@@")}),
          paragraph({enlexis("\""), enlexis("@@@.x")})}},
        {"\"@@@\r", {paragraph({enlexis("\""), enlexis("@@@")})}},
    };
    // The view overload and the moved-in string overload must give the same blocks.
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(literal_blocks(std::string_view(text), python), expected) << text;
        EXPECT_EQ(literal_blocks(std::string(text), python), expected) << "moved: " << text;
    }
}

// Backslashes that end a text directly before markup move into an enlexis of their own. They stay
// at the end of the list, before a plain text, or in mid-text.
TEST(IsolateTrailingBackslashes, OnlyBeforeMarkup) {
    const auto text = [](std::string s) { return Inline::Text{std::move(s)}; };
    const Inline mark = Inline::OnymAnchor{"x"};
    const std::pair<std::vector<Inline>, std::vector<Inline>> cases[] = {
        {{text("a\\"), mark}, {text("a"), enlexis("\\"), mark}},
        {{text("a\\\\"), mark}, {text("a"), enlexis("\\\\"), mark}},
        {{text("\\"), mark, text("b\\"), mark}, {enlexis("\\"), mark, text("b"), enlexis("\\"), mark}},
        {{text("a\\")}, {text("a\\")}},  // the end of the list
        {{text("a\\"), text("@")}, {text("a\\"), text("@")}},  // the writer escapes the "@"
        {{text("a\\b"), mark}, {text("a\\b"), mark}},
        {{mark, text("\\")}, {mark, text("\\")}},
    };
    // Each case works on a copy, since the function edits the vector in place.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        std::vector<Inline> inlines = cases[k].first;
        isolate_trailing_backslashes(inlines);
        EXPECT_EQ(inlines, cases[k].second) << "case " << k;
    }
}

}  // namespace
}  // namespace ilvex
