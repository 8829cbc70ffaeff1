/*
 * Checks the helpers that build and shape scripture blocks. Marker names are made canonical before
 * the style tables look them up. Verse milestones are appended with a separating space where one
 * is needed, and collected strophes are closed into a poem. Inline styles are wrapped with their
 * outer white space trimmed off. The tests also pin the exact shapes behind book divisions, typed
 * headings, notes and chapters. The local builders produce the inlines these helpers are expected
 * to emit, so every expected value is written in the same shapes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "endo/scripture/scripture_blocks.hpp"
#include "endo/whitespace.hpp"

namespace ilvex {
namespace {

using Inlines = std::vector<Inline>;

Inline text(std::string s) { return Inline::Text{std::move(s)}; }
// A verse mark is a Monosim with the "|" sigil; push_verse_milestone is expected to append exactly
// this shape.
Inline verse(std::string n) { return Inline::Monosim{"|", std::move(n), {}}; }
Inline line_phrase(std::string genos, Inlines children) {
    // The genos is the suffix's only class, so each style phrase carries its marker name as a
    // writable genos.
    return Inline::EndoSimmere{",", std::move(children), Suffix{std::nullopt, {std::move(genos)}}, true};
}

TEST(CanonicalUsfmMarker, NumbersUnnumberedStylesOnly) {
    // Only exact names change: "s" becomes "s1" and "s4" becomes "s3", while "q", "s5", uppercase
    // "S", the empty name and "s " with a trailing space come back as given.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"s", "s1"},   {"s4", "s3"},     {"s5", "s5"}, {"mt", "mt1"}, {"mt2", "mt2"}, {"imt", "imt1"},
        {"ili", "ili1"}, {"q", "q"},     {"q1", "q1"}, {"S", "S"},     {"", ""},       {"s ", "s "},
    };
    for (const auto& [name, canonical] : cases) EXPECT_EQ(canonical_usfm_marker(name), canonical) << name;
}

TEST(UsfmStyleTables, LookUpCanonicalNamesExactly) {
    EXPECT_TRUE(is_usfm_paragraph_style("pi1"));
    EXPECT_FALSE(is_usfm_paragraph_style("pi"));  // only after canonical_usfm_marker
    EXPECT_FALSE(is_usfm_paragraph_style("p"));   // the plain paragraph
    EXPECT_TRUE(is_usfm_heading_style("s3"));
    EXPECT_FALSE(is_usfm_heading_style("s4"));
    EXPECT_FALSE(is_usfm_heading_style("M"));
}

// The space goes in as a separate text inline, never appended to the previous text. An empty text
// or a phrase counts as content not ending in white space. A no-break space counts as white space,
// just like an ordinary space or a line feed.
TEST(PushVerseMilestone, SpaceOnlyAfterContentThatDoesNotEndInWhiteSpace) {
    struct Case {
        const char* name;
        Inlines before;
        Inlines after;
    };
    const Inline nd = line_phrase("nd", {text("x")});
    const std::vector<Case> cases = {
        {"empty list", {}, {verse("3")}},
        {"text ending in a space", {text("a ")}, {text("a "), verse("3")}},
        {"text ending in a line feed", {text("a\n")}, {text("a\n"), verse("3")}},
        {"text ending in a no-break space", {text("a\u00a0")}, {text("a\u00a0"), verse("3")}},
        {"text ending in a letter", {text("a")}, {text("a"), text(" "), verse("3")}},
        {"empty text", {text("")}, {text(""), text(" "), verse("3")}},
        {"phrase", {nd}, {nd, text(" "), verse("3")}},
    };
    for (Case c : cases) {
        push_verse_milestone(c.before, "3");
        EXPECT_EQ(c.before, c.after) << c.name;
    }
}

// The first call returns no block from nothing. The second wraps {one, two} and clears the list of
// strophes. The third finds only current, so its poem holds {one} alone.
TEST(PoetryBlock, ClosesWhatWasCollected) {
    std::vector<Block> blocks;
    Strophe current;
    std::vector<Strophe> strophes;
    poetry_block(current, strophes, blocks);
    EXPECT_TRUE(blocks.empty());

    const Strophe one = {{line_phrase("q1", {text("a")})}};
    const Strophe two = {{line_phrase("q2", {text("b")})}, {line_phrase("q2", {text("c")})}};
    strophes = {one, two};
    poetry_block(current, strophes, blocks);
    current = one;
    poetry_block(current, strophes, blocks);

    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], Block(Block::Stichoi{true, "~", {}, {one, two}, {}, {}, Taxis::absent()}));
    EXPECT_EQ(blocks[1], Block(Block::Stichoi{true, "~", {}, {one}, {}, {}, Taxis::absent()}));
    EXPECT_TRUE(current.empty());
    EXPECT_TRUE(strophes.empty());
}

// The white space trimmed off stands outside the phrase, once settled.
TEST(WrapInlineSim, TrimsChildrenAndKeepsAnEmptyPhrase) {
    Inlines out;
    // Here every child is white space, so the phrase stays but is empty. Its white space goes
    // outside it and is settled to a single " " between phrases.
    wrap_inline_sim(out, "q1", {text(" "), text("  ")});
    wrap_inline_sim(out, "wj", {text(" a "), verse("1"), text(" b\n")});
    wrap_inline_sim(out, "nd", {text("c")});
    settle_separators(out);
    EXPECT_EQ(out, (Inlines{text(" "), line_phrase("q1", {}), text(" "),
                            line_phrase("wj", {text("a "), verse("1"), text(" b")}), text(" "),
                            line_phrase("nd", {text("c")})}));
}

TEST(BookDivisionBlock, LemmaIsTheCodeAsGiven) {
    // The lemma keeps the code untrimmed, with no case change.
    const Block expected = Block::Para{true, "#", {text("gen")}, {}, {}, {}, Taxis::absent()};
    EXPECT_EQ(book_division_block("gen", {}), expected);
}

TEST(StyleShapes, CarryTheStyleAsAWritableGenos) {
    EXPECT_EQ(typed_block("s1", {text("Head")}),
              Block(Block::Paragraph{{Inline::EndoSimmere{"_", {text("Head")}, Suffix{std::nullopt, {"s1"}}, true}}}));
    EXPECT_EQ(note("f", {}), Inline(Inline::EndoSimmere{"^", {}, Suffix{std::nullopt, {"f"}}, true}));
    // The genos is lowercased; a name beginning with a digit gives an empty suffix instead of an
    // invalid genos.
    EXPECT_EQ(style_suffix("ND"), (Suffix{std::nullopt, {"nd"}}));
    EXPECT_EQ(style_suffix("2nd"), Suffix{});  // no genos begins with a digit
    EXPECT_EQ(chapter_block("4"), Block(Block::Paragraph{{Inline::Monosim{"##", "4", {}}}}));
}

}  // namespace
}  // namespace ilvex
