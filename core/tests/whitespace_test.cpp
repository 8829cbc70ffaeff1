#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dendron/document.hpp"
#include "endo/whitespace.hpp"

namespace ilvex {
namespace {

TEST(CollapseWhitespace, RunsBecomeOneSpace) {
    const std::pair<std::string, std::string> cases[] = {
        {" a \t\n b ", " a b "},
        {"", ""},
        {"ab", "ab"},
        {"\n", " "},
        {"a\u00A0\u2003\u3000b", "a b"},  // any White_Space character
        {"a\u200Bb", "a\u200Bb"},  // a zero-width space is not white space
        {"\u00E9  \u00E9", "\u00E9 \u00E9"},
        // Longer texts, read 8 bytes at a time: runs and characters beyond
        // ASCII across the edges of those 8, printable ASCII at the ends of
        // its range, single spaces kept as they stand.
        {"abcdefgh  ijklmnop\t\n qrstuvwxyz", "abcdefgh ijklmnop qrstuvwxyz"},
        {"abcdefg  hijklmno \tpqrstuv w x y z ", "abcdefg hijklmno pqrstuv w x y z "},
        {" a b c d e f g h\n i j k", " a b c d e f g h i j k"},
        {"        !~\x7f        x", " !~\x7f x"},
        {"abcdefg\u00E9\u2003\u2003hijklmnop", "abcdefg\u00E9 hijklmnop"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(collapse_whitespace(text), expected);
}

Inline text(std::string s) { return Inline::Text{std::move(s)}; }
Inline anchor() { return Inline::OnymAnchor{"x"}; }

struct TrimCase {
    std::vector<Inline> input;
    std::vector<Inline> inlines;    // after trim_inlines
    std::vector<Inline> run_edges;  // after trim_run_edges
};

TEST(TrimInlines, BothTrimmersOnTheSameLists) {
    const TrimCase cases[] = {
        {{}, {}, {}},
        {{text(" "), text("\n"), text("")}, {}, {text("\n")}},
        {{text(" x"), anchor(), text(" ")}, {text("x"), anchor()}, {text("x"), anchor()}},
        {{text(" "), text(" a")}, {text("a")}, {text(" a")}},
        {{text(" a b ")}, {text("a b")}, {text("a b")}},
        {{text(" \u00A0")}, {}, {}},
        {{anchor(), text(" a "), anchor()},
         {anchor(), text(" a "), anchor()},
         {anchor(), text(" a "), anchor()}},
        {{text("  "), anchor(), text(" "), anchor(), text(" \t")},
         {anchor(), text(" "), anchor()},
         {anchor(), text(" "), anchor()}},
        {{text(" a"), text(" "), text("b "), text(" ")},
         {text("a"), text(" "), text("b")},
         {text("a"), text(" "), text("b ")}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        std::vector<Inline> trimmed = cases[k].input;
        trim_inlines(trimmed);
        EXPECT_EQ(trimmed, cases[k].inlines) << "case " << k;
        std::vector<Inline> edges = cases[k].input;
        trim_run_edges(edges);
        EXPECT_EQ(edges, cases[k].run_edges) << "case " << k;
    }
}

// Nested items are never entered: only the list's own ends are trimmed.
TEST(TrimInlines, LeavesOtherKindsAlone) {
    std::vector<Inline> inlines = {
        Inline::EndoSimmere{"*", {text(" x ")}, {}, true},
        Inline::Enlexis{" y ", {}},
    };
    const std::vector<Inline> before = inlines;
    trim_inlines(inlines);
    EXPECT_EQ(inlines, before);
    trim_run_edges(inlines);
    EXPECT_EQ(inlines, before);
}

// What each trimmer took from the edges: a blank list held white space at
// its start only.
TEST(TrimInlines, TellWhichEdgesHeldWhiteSpace) {
    struct EdgeCase {
        std::vector<Inline> input;
        TrimmedEdges inlines;    // by trim_inlines
        TrimmedEdges run_edges;  // by trim_run_edges
    };
    const EdgeCase cases[] = {
        {{}, {false, false}, {false, false}},
        {{text("a")}, {false, false}, {false, false}},
        {{text(" a")}, {true, false}, {true, false}},
        {{text("a\n")}, {false, true}, {false, true}},
        {{text(" "), text(" a ")}, {true, true}, {true, true}},
        {{text(" \t")}, {true, false}, {true, false}},
        {{anchor(), text(" ")}, {false, true}, {false, true}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        std::vector<Inline> trimmed = cases[k].input;
        const TrimmedEdges inlines = trim_inlines(trimmed);
        EXPECT_EQ(inlines.start, cases[k].inlines.start) << "case " << k;
        EXPECT_EQ(inlines.end, cases[k].inlines.end) << "case " << k;
        std::vector<Inline> edges = cases[k].input;
        const TrimmedEdges run = trim_run_edges(edges);
        EXPECT_EQ(run.start, cases[k].run_edges.start) << "case " << k;
        EXPECT_EQ(run.end, cases[k].run_edges.end) << "case " << k;
    }
}

Inline em(std::vector<Inline> children) { return Inline::EndoSimmere{"/", std::move(children), {}, true}; }

// A separator is a space where neither neighbour has white space, nothing
// where one has, and one space for two side by side; at the edges of a run
// it is white space that trimming takes and reports.
TEST(Separators, SettleIntoOneSpaceAtMost) {
    struct SeparatorCase {
        TrimmedEdges first;   // of "word", pushed after "a"
        std::string after;    // text appended after it ("" for none)
        std::vector<Inline> settled;
    };
    const SeparatorCase cases[] = {
        {{false, true}, "next", {text("a"), em({text("word")}), text(" "), text("next")}},
        {{false, true}, " next", {text("a"), em({text("word")}), text(" next")}},
        {{true, false}, "", {text("a"), text(" "), em({text("word")})}},
        {{true, true}, "", {text("a"), text(" "), em({text("word")}), text(" ")}},
        {{false, false}, "b", {text("a"), em({text("word")}), text("b")}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        std::vector<Inline> run = {text("a")};
        push_separated(run, em({text("word")}), cases[k].first);
        if (!cases[k].after.empty()) run.push_back(text(cases[k].after));
        settle_separators(run);
        EXPECT_EQ(run, cases[k].settled) << "case " << k;
    }

    std::vector<Inline> run = {text("a ")};
    push_separated(run, em({text("x")}), {true, true});
    append_separated(run, {text("y")}, {true, false});
    const TrimmedEdges edges = trim_run_edges(run);
    EXPECT_EQ(run, (std::vector<Inline>{text("a "), em({text("x")}), text(" "), text("y")}));
    EXPECT_FALSE(edges.start);
    EXPECT_FALSE(edges.end);

    std::vector<Inline> edged;
    push_separated(edged, em({text("x")}), {true, true});
    const TrimmedEdges both = trim_inlines(edged);
    EXPECT_EQ(edged, (std::vector<Inline>{em({text("x")})}));
    EXPECT_TRUE(both.start);
    EXPECT_TRUE(both.end);
}

// The texts written of a run: its texts side by side as one, each other
// item as a mark of its own.
std::vector<Inline> written(std::vector<Inline> run) {
    std::vector<Inline> out;
    for (Inline& item : run) {
        auto* added = std::get_if<Inline::Text>(&item.node);
        auto* last = out.empty() ? nullptr : std::get_if<Inline::Text>(&out.back().node);
        if (added != nullptr && last != nullptr) {
            last->text += added->text;
        } else {
            out.push_back(std::move(item));
        }
    }
    return out;
}

// Settled and joined a piece at a time as it grows, a run is settled whole
// to what it would be without it; its edges, and separators at its end, are
// left for its reader to trim or take back.
TEST(Separators, InnerTextsJoinAsTheWholeRunSettles) {
    const Inline sep = Inline::OnymAnchor{""};  // a separator not yet settled
    const std::vector<std::vector<Inline>> runs = {
        {text(" a"), sep, text("b"), sep, sep, text(" c"), anchor(), text("d "), sep, text("e"), sep, sep},
        {sep, text("a"), text("b "), sep, text("c"), sep, text("\\"), anchor(), text(" "), text(" z ")},
        {text("x"), sep, anchor(), sep, text("y"), sep},
    };
    for (std::size_t k = 0; k < runs.size(); ++k) {
        std::vector<Inline> whole = runs[k];
        settle_separators(whole);
        for (std::size_t step = 1; step <= 3; ++step) {
            std::vector<Inline> run;
            std::size_t from = 0;
            for (std::size_t at = 0; at < runs[k].size(); ++at) {
                run.push_back(runs[k][at]);
                if (at % step == 0) from = settle_inner_texts(run, from);
            }
            EXPECT_TRUE(is_separator(run.back()) == is_separator(runs[k].back())) << k;
            settle_separators(run);
            EXPECT_EQ(written(run), written(whole)) << "run " << k << ", step " << step;
        }
    }
}

}  // namespace
}  // namespace ilvex
