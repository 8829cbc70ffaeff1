/*
 * These tests check TokenWindow, which holds the XML tokens of a text by index. They cover finding
 * the end tag of a start tag, skipping or reading an element, and fetching tokens. They also check
 * that a tokenizer failure outranks any later walk's own error. The text near a token stays known
 * after the tokens before it are released or taken. A TokenReading can rename elements and count
 * chosen start tags as they are read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "endo/import_errors.hpp"
#include "endo/xml/token_window.hpp"

namespace ilvex {
namespace {

const std::string reader_error = "missing or unreadable resource: tei import: unterminated tag";

// Once the tokenizer has failed, every walk that fails gives its error, and
// so does an import that failed before reaching it.
TEST(TokenWindow, TheTokenizerErrorWinsWhereverItStands) {
    // The tokens are 0 <a>, 1 <b>, 2 x, 3 </b>, and then the unfinished "<c" fails. So skip(1,
    // "a"), looking for </a>, meets the failure, and index 4 is the first one out of reach.
    const std::string broken = "<a><b>x</b><c";
    {
        TokenWindow window(broken);
        const Result<std::size_t> skipped = window.skip(1, "a");
        ASSERT_FALSE(skipped.ok());
        EXPECT_EQ(error_message(skipped.error()), reader_error);
    }
    {
        TokenWindow window(broken);
        const Result<ElementText> text = window.text_only(2, "b");  // ends before the error
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(text->text, "x");
        EXPECT_EQ(error_message(window.first_error(xml_text_only_error("y"))), reader_error);
    }
    {
        TokenWindow window(broken);
        ASSERT_TRUE(window.at(3).ok());
        const Result<const XmlToken*> past = window.at(4);
        ASSERT_FALSE(past.ok());
        EXPECT_EQ(error_message(past.error()), reader_error);
        EXPECT_FALSE(window.has(4));
    }
    TokenWindow sound("<a></a>");
    EXPECT_EQ(error_message(sound.first_error(xml_reader_error("y"))),
              "missing or unreadable resource: tei import: y");
}

TEST(TokenWindow, EndsOfStartTagsMatchTheirNameOnly) {
    // The indices are 0 <a>, 1 <a>, 2 </a>, 3 <b/>, 4 <a>, 5 x, 6 </b>, 7 </a>, 8 </a> and 9 tail.
    // The stray </b> at 6 doesn't stop the search from 4 reaching 7. skip(1, "a") returns 9, the
    // index just past the end tag of token 0.
    TokenWindow window("<a><a></a><b/><a>x</b></a></a>tail");
    EXPECT_EQ(window.close_of(0), 8u);
    EXPECT_EQ(window.close_of(1), 2u);
    EXPECT_EQ(window.close_of(4), 7u);
    EXPECT_EQ(window.close_of(3), std::nullopt);  // self-closing
    EXPECT_EQ(window.close_of(5), std::nullopt);  // no start tag
    const Result<std::size_t> after = window.skip(1, "a");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(*after, 9u);

    TokenWindow unclosed("<a><a></a>");
    EXPECT_EQ(unclosed.close_of(0), std::nullopt);
    const Result<std::size_t> skipped = unclosed.skip(1, "a");
    ASSERT_FALSE(skipped.ok());
    EXPECT_EQ(error_message(skipped.error()), "missing or unreadable resource: tei import: unterminated <a>");
}

// The text near a token is found among the tokens let go too, whether
// released or taken.
TEST(TokenWindow, NearTextOutlivesTheTokensLetGo) {
    // The tokens are 0 <p>, 1 first words, 2 </p>, 3 <p>, 4 blank, 5 </p>, 6 <x/>. The blank text
    // at 4 is passed over, and the released text at 1 is still found.
    TokenWindow window("<p>first words</p><p> </p><x/>");
    ASSERT_TRUE(window.has(6));
    window.release(4);
    EXPECT_EQ(window.near_text(6), "first words");

    TokenWindow taken("last <b/> <x/>");
    const XmlToken first = taken.take(0);
    EXPECT_EQ(std::get<XmlText>(first).text, "last ");
    EXPECT_TRUE(std::holds_alternative<XmlOpen>(taken.take(1)));
    EXPECT_EQ(taken.near_text(3), "last");
}

TEST(TokenWindow, ReadingRenamesAndCountsStartTags) {
    TokenReading reading;
    reading.rename = [](std::string& name) {
        if (name == "div1") name = "div";
    };
    reading.tally = [](std::string_view name) -> std::optional<std::size_t> {
        if (name == "l") return 0;
        if (name == "p") return 1;
        return std::nullopt;
    };
    // close_of(0) is 7, so the end tag </div1> is renamed too. opens_before(i, k) counts the start
    // tags given tally index k before token i: the l tags at 1 and 2 give 1 and then 2. An index
    // past the end counts them all.
    TokenWindow window("<div1><l/><l>x</l><p></p></div1>", reading);
    EXPECT_EQ(std::get<XmlOpen>(window[0]).name, "div");
    EXPECT_EQ(window.close_of(0), 7u);
    EXPECT_EQ(window.opens_before(2, 0), 1u);
    EXPECT_EQ(window.opens_before(5, 0), 2u);
    EXPECT_EQ(window.opens_before(5, 1), 0u);
    EXPECT_EQ(window.opens_before(100, 1), 1u);
}

}  // namespace
}  // namespace ilvex
