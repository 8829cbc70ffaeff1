#include "parser/declaration.hpp"

#include <gtest/gtest.h>

#include "dialektos/error.hpp"
#include "parser/document_lines.hpp"

namespace ilvex {
namespace {

using Lines = std::vector<std::string_view>;

TEST(DocumentLines, SplitsAtNewlinesAndDropsTrailingCarriageReturns) {
    // Each case pairs a text with its expected lines. Carriage returns are dropped only where they
    // end a line, and several in a row all go: "a\r\r\nb\r" gives "a" and "b". An inner one stays,
    // as in "a\rb". A final line feed adds no empty line, yet "\n" alone gives one empty line and
    // "" gives none.
    const std::vector<std::pair<std::string_view, Lines>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"a\r\r\nb\r", {"a", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb\n", {"a\rb"}},
    };
    for (const auto& [text, lines] : cases) {
        EXPECT_EQ(split_document_lines(text), lines) << testing::PrintToString(std::string(text));
    }
}

TEST(DocumentLines, DirectoryOfThePath) {
    // The directory is "" for a bare name, "/" for a file at the root, and "." for an empty path
    // or "/" alone. Doubled slashes count as one, so "a//b.ild" gives "a", and a trailing slash
    // drops the last part, so "sub/dir/" gives "sub".
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"doc.ild", ""},     {"sub/dir/x.ild", "sub/dir"},
        {"/x.ild", "/"},     {"", "."},
        {"/", "."},          {"a//b.ild", "a"},
        {"sub/dir/", "sub"}, {"//x.ild", "/"},
        {"./x.ild", "."},
    };
    for (const auto& [path, dir] : cases) EXPECT_EQ(document_directory(path), dir) << path;
}

TEST(IsDefinitionText, LooksAtTheTrimmedFirstContentLine) {
    // The first content line, trimmed of spaces, must be the sigil, "!" and exactly "ilvex", then
    // nothing or "@" and anything: "@@@!ilvex@" passes, "@@@!ilvexx" and "@@@!ilvex x" fail. A
    // leading "#!" line is skipped, but an empty first line is not.
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {"@@@!ilvex", true},
        {"@@@!ilvex\r\n@@/ x", true},
        {"  @@@!ilvex@0.3  \n", true},
        {"\\\\\\!ilvex\n", true},
        {"#!/bin/x\n@@@!ilvex\n", true},
        {"#!/bin/x\r\n @@@!ilvex@1", true},
        {"@@@!ilvex@", true},
        {"", false},
        {"#!/bin/x", false},
        {"#!/bin/x\n", false},
        {"\n@@@!ilvex", false},
        {"@@@!koine", false},
        {"@@@!ilvex x", false},
        {"@@@!ilvexx", false},
        {"@@@! ilvex", false},
        {"@@@!@ilvex", false},
        {"@@@!", false},
        {"@@@ilvex", false},
        {"@@\\!ilvex", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(is_definition_text(text), expected) << testing::PrintToString(std::string(text));
    }
}

TEST(Declaration, ReadsIdVersionAndSigil) {
    // One expected reading per text: the declared id, the optional version, whether the backslash
    // sigil was used, and where the body starts.
    struct Case {
        std::string_view text;
        std::string id;
        std::optional<std::string> version;
        bool backslash;
        std::uint64_t first_body_line;  // 0-based
    };
    // The body starts at index 1 after a declaration on the first line, or 2 when a "#!" line
    // comes first. Trailing blanks after the id or version are ignored, as in "koine \r\n" and
    // "12.04\t", and a non-ASCII id is accepted.
    const std::vector<Case> cases = {
        {"@@@!koine", "koine", std::nullopt, false, 1},
        {"@@@!koine@1\nx", "koine", "1", false, 1},
        {"@@@!koine@0.3", "koine", "0.3", false, 1},
        {"@@@!koine \r\n", "koine", std::nullopt, false, 1},
        {"@@@!il-prosa@12.04\t", "il-prosa", "12.04", false, 1},
        {"\\\\\\!koine@1", "koine", "1", true, 1},
        {"#!/usr/bin/env x\n@@@!koine\nHi", "koine", std::nullopt, false, 2},
        {"@@@!λόγος", "λόγος", std::nullopt, false, 1},
    };
    for (const Case& c : cases) {
        auto prepared = prepare_document(c.text, "doc.ild");
        ASSERT_TRUE(prepared) << c.text << ": " << error_message(prepared.error());
        EXPECT_EQ(prepared->declaration.id, c.id) << c.text;
        EXPECT_EQ(prepared->declaration.version, c.version) << c.text;
        EXPECT_EQ(prepared->state.backslash, c.backslash) << c.text;
        EXPECT_EQ(prepared->state.pos, c.first_body_line) << c.text;
        // A freshly prepared state sits at depth zero with no records yet.
        EXPECT_EQ(prepared->state.depth, 0u);
        EXPECT_TRUE(prepared->state.records.empty());
        // The declaration and a "#!" line before it are dropped, the rest
        // read as the text's own lines, with their numbers.
        DocumentLines& lines = prepared->state.lines;
        // Lines before the body count as already dropped, so the window reports them absent.
        for (std::size_t i = 0; i < c.first_body_line; ++i) EXPECT_FALSE(lines.has(i)) << c.text;
        const Lines all = split_document_lines(c.text);
        for (std::size_t i = c.first_body_line; i < all.size(); ++i) {
            ASSERT_TRUE(lines.has(i)) << c.text;
            EXPECT_EQ(lines[i], all[i]) << c.text;
        }
        // The index just past the last split line is never present.
        EXPECT_FALSE(lines.has(all.size())) << c.text;
    }
}

// Lines read through the window, dropped and read again further on, are the
// lines of the whole split.
TEST(Declaration, LinesSplitAsTheyAreReached) {
    const std::string_view text = "a\r\n\nb\r\r\n  c\nd\n\n";
    const Lines all = split_document_lines(text);
    DocumentLines lines(text);
    ASSERT_TRUE(lines.has(2));
    EXPECT_EQ(lines[2], all[2]);
    lines.drop_before(2);
    EXPECT_FALSE(lines.has(1));
    for (std::size_t i = 2; i < all.size(); ++i) {
        ASSERT_TRUE(lines.has(i));
        EXPECT_EQ(lines[i], all[i]) << i;
    }
    EXPECT_FALSE(lines.has(all.size()));
    lines.drop_before(all.size() + 3);  // past the end: nothing is left
    EXPECT_FALSE(lines.has(all.size() - 1));
    EXPECT_FALSE(DocumentLines("").has(0));
}

// The window is split a block of the text at a time: every cut of a text
// with long and short lines, "\r\n" and "\r" across block ends, a last
// line with or without its line feed, gives the lines of the whole split,
// read one by one or after a drop further on.
TEST(Declaration, WindowSplitsEveryLengthLikeTheWholeText) {
    std::string pattern;
    // Each of six segments is a run of x (1, 8, … 36 long), a line end, an empty line, then "
    // \r\r" and a run of y (60 down to 15). Cutting right after " \r\r" leaves those carriage
    // returns at the text's end, where the split drops them.
    for (int i = 0; i < 6; ++i) pattern += std::string(static_cast<std::size_t>(7 * i + 1), 'x') + "\r\n\n \r\r" + std::string(static_cast<std::size_t>(60 - 9 * i), 'y') + "\n";
    // Every prefix, from the empty text to the whole pattern, is tried.
    for (std::size_t length = 0; length <= pattern.size(); ++length) {
        const std::string_view text = std::string_view(pattern).substr(0, length);
        const Lines all = split_document_lines(text);
        // Lines are read from the start, after a short drop, and after dropping half of them.
        for (const std::size_t drop : {std::size_t{0}, std::size_t{3}, all.size() / 2}) {
            DocumentLines lines(text);
            lines.drop_before(drop);
            for (std::size_t i = 0; i < all.size(); ++i) {
                // A line is present exactly when its index is at or past the drop.
                ASSERT_EQ(lines.has(i), i >= drop) << length << " " << i;
                if (i >= drop) {
                    EXPECT_EQ(lines[i], all[i]) << length << " " << i;
                }
                // Every fifth index also drops the lines before it, so reading must carry on
                // across a drop at the current line.
                if (i % 5 == 4) lines.drop_before(i);
            }
            EXPECT_FALSE(lines.has(all.size())) << length;
        }
    }
}

// A search for a line from any line of any cut finds the first line that
// holds what it looks for, as the whole split numbers it, whether the lines
// before were split, dropped or neither; a drop past the lines split counts
// the carriage returns it skips as a split would.
TEST(Declaration, LineSearchFindsTheFirstLineThatHolds) {
    // Lines ending in "b" are "ab", "xb", "  ab" and a later "ab", separated by an empty line and
    // 70 y's, with "z" at the end.
    const std::string pattern = "ab\r\n\nxb\r\r\n  ab\n" + std::string(70, 'y') + "\nab\nz";
    for (std::size_t length = 0; length <= pattern.size(); ++length) {
        const std::string_view text = std::string_view(pattern).substr(0, length);
        const Lines all = split_document_lines(text);
        // A search from all.size() starts past the end and must find nothing.
        for (std::size_t from = 0; from <= all.size(); ++from) {
            for (const bool dropped : {false, true}) {
                DocumentLines lines(text);
                // In the dropped case, the lines before the search start are skipped without ever
                // being read.
                if (dropped) lines.drop_before(from);
                const auto found = lines.find_line(from, [](std::string_view line) { return line.ends_with("b"); });
                std::size_t expected = from;
                while (expected < all.size() && !all[expected].ends_with("b")) ++expected;
                ASSERT_EQ(found.has_value(), expected < all.size()) << length << " " << from;
                if (found) {
                    EXPECT_EQ(found->index, expected) << length << " " << from;
                    EXPECT_EQ(found->text, all[expected]) << length << " " << from;
                }
            }
        }
        DocumentLines skipped(text);
        // The drop skips every line unread, yet the window must still notice any carriage return
        // it passed, true exactly when the text holds a '\r' anywhere.
        skipped.drop_before(all.size());
        EXPECT_EQ(skipped.carriage_return_met(), text.find('\r') != std::string_view::npos) << length;
    }
}

TEST(Declaration, PathAndDirectoryGoIntoTheState) {
    // The path is kept as given, and the directory comes from document_directory.
    auto prepared = prepare_document("@@@!koine", "sub/dir/x.ild");
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->state.path, "sub/dir/x.ild");
    EXPECT_EQ(prepared->state.dir, "sub/dir");
    EXPECT_EQ(prepare_document("@@@!koine", "doc.ild")->state.dir, "");
    EXPECT_EQ(prepare_document("@@@!koine", "/x.ild")->state.dir, "/");
}

TEST(Declaration, RefusesMissingAndMalformedDeclarations) {
    // An "ilvex" id is refused here with this message, because such text is a definition, not a
    // document.
    const std::string meta =
        "invalid dialektos declaration: `ilvex` declares a dialektos definition file, not a "
        "document; process it as a definition";
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"", "missing dialektos declaration on the first content line"},
        {"#!/bin/x", "missing dialektos declaration on the first content line"},
        {"#!/bin/x\n", "missing dialektos declaration on the first content line"},
        {"\n@@@!koine", "doc.ild:1:1: missing dialektos declaration on the first content line"},
        {"  @@@!koine", "doc.ild:1:1: missing dialektos declaration on the first content line"},
        {"@@@", "doc.ild:1:1: missing dialektos declaration on the first content line"},
        {"@@@koine", "doc.ild:1:1: missing dialektos declaration on the first content line"},
        {"@@\\!koine", "doc.ild:1:1: missing dialektos declaration on the first content line"},
        {"#!x\nkoine", "doc.ild:2:1: missing dialektos declaration on the first content line"},
        {"Hello\n@@@!koine",
         "doc.ild:1:1: missing dialektos declaration on the first content line"},
        {"@@@!", "doc.ild:1:1: invalid dialektos declaration: "},
        {"@@@!koine@1.2.3", "doc.ild:1:1: invalid dialektos declaration: koine@1.2.3"},
        {"@@@!koine@", "doc.ild:1:1: invalid dialektos declaration: koine@"},
        {"@@@!koine@1.", "doc.ild:1:1: invalid dialektos declaration: koine@1."},
        {"@@@!koine@.1", "doc.ild:1:1: invalid dialektos declaration: koine@.1"},
        {"@@@!koine@beta  ", "doc.ild:1:1: invalid dialektos declaration: koine@beta"},
        {"@@@!koine@1@2", "doc.ild:1:1: invalid dialektos declaration: koine@1@2"},
        {"@@@! koine", "doc.ild:1:1: invalid dialektos declaration:  koine"},
        {"@@@!koine @1", "doc.ild:1:1: invalid dialektos declaration: koine @1"},
        {"@@@!Bad Id@1", "doc.ild:1:1: invalid dialektos declaration: Bad Id@1"},
        {"@@@!-koine", "doc.ild:1:1: invalid dialektos declaration: -koine"},
        {"@@@!koine_x", "doc.ild:1:1: invalid dialektos declaration: koine_x"},
        {"#!x\n@@@!a.b", "doc.ild:2:1: invalid dialektos declaration: a.b"},
        {"@@@!ilvex", "doc.ild:1:1: " + meta},
        {"\\\\\\!ilvex@0.3", "doc.ild:1:1: " + meta},
    };
    for (const auto& [text, message] : cases) {
        auto prepared = prepare_document(text, "doc.ild");
        ASSERT_FALSE(prepared) << testing::PrintToString(std::string(text));
        // The whole message is compared, location prefix included.
        EXPECT_EQ(error_message(prepared.error()), message)
            << testing::PrintToString(std::string(text));
    }
}

}  // namespace
}  // namespace ilvex
