#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "endo/light_markup/line_window.hpp"
#include "dialektos/lines.hpp"

namespace ilvex {
namespace {

// Read as the Markdown importer reads: each line narrowed in place once
// reached, the next line looked at (which may split it), and the lines
// before the current one dropped. The lines read must be those of the
// standard split, each keeping its narrowing while later lines are split.
std::vector<std::string> texts() {
    std::string many;
    for (int k = 0; k < 100; ++k) many += k % 3 == 0 ? "\r\n" : "line " + std::to_string(k) + "\n";
    return {"", "a", "a\n", "\n", "\r\n", "a\n\n", "\n\nb", "a\r\nb\r\n", "a\r\r\nb", "a\rb", "a\r", "a\nb\r", many};
}

TEST(LineWindow, SplitsAsTheStandardSplitWhileTheReaderDrops) {
    for (const std::string& text : texts()) {
        std::vector<std::string> expected;
        for (const std::string_view line : split_standard_lines(text)) {
            expected.emplace_back(line.substr(line.empty() ? 0 : 1));
        }
        LineWindow window(text);
        std::vector<std::string> read;
        for (std::size_t i = 0; window.has(i); ++i) {
            if (!window[i].empty()) window[i].remove_prefix(1);
            window.has(i + 1);
            read.emplace_back(window[i]);
            window.drop_before(i);
        }
        EXPECT_EQ(read, expected) << text;
    }
}

// A look ahead reads the lines of the standard split, those the window
// holds as the reader narrowed them; the reader may then drop the lines it
// passed over so, never held, and read on after them.
TEST(LineWindow, LooksAheadWithoutHoldingAndDropsWhatItPassedOver) {
    for (const std::string& text : texts()) {
        std::vector<std::string> whole;
        for (const std::string_view line : split_standard_lines(text)) whole.emplace_back(line);
        for (std::size_t held = 0; held <= whole.size(); held += 1 + whole.size() / 7) {
            LineWindow window(text);
            std::vector<std::string> expected = whole;
            for (std::size_t k = 0; k < held; ++k) {
                ASSERT_TRUE(window.has(k));
                if (!window[k].empty()) window[k].remove_prefix(1);
                if (!expected[k].empty()) expected[k].erase(0, 1);
            }
            LineLookahead ahead({window, LineRange::unbounded}, 0);
            std::vector<std::string> seen;
            for (std::string_view line; ahead.next(line);) seen.emplace_back(line);
            EXPECT_EQ(seen, expected) << text;
            EXPECT_EQ(ahead.index(), whole.size());

            const std::size_t middle = (held + whole.size() + 1) / 2;
            window.drop_before(middle);
            std::vector<std::string> rest;
            for (std::size_t i = middle; window.has(i); ++i) rest.emplace_back(window[i]);
            EXPECT_EQ(rest, std::vector<std::string>(expected.begin() + static_cast<std::ptrdiff_t>(middle), expected.end()))
                << text;
        }
    }
}

// Nested levels taken as their reader reaches each line, the reader dropping
// the lines it is done with: each level reads its lines stripped of every
// enclosing marker, and ends where an eager run over the same lines would.
TEST(LineWindow, NestedLevelsAreTakenAsTheReaderReachesThem) {
    struct Case {
        std::string text;
        std::vector<std::string> inner;  // the lines of the level two deep
        std::size_t outer_end, inner_end;
    };
    const Case cases[] = {
        {"  a\n    b\n\n    c\n  d\ne", {"b", "", "c"}, 5, 4},
        {"  a\n    b\n  \n\n  c\n", {"b"}, 5, 2},
        {"  a\n    b", {"b"}, 2, 2},
        {"  a\nb", {}, 1, 1},
    };
    for (const Case& c : cases) {
        LineWindow window(c.text);
        const LineRange top{window, LineRange::unbounded};
        const auto indented = [](LineRange parent, std::size_t k) { return take_indented(parent, k, "  "); };
        NestedLines outer(top, 0, indented);
        NestedLines inner(outer.lines(), 1, indented);
        std::vector<std::string> read;
        for (std::size_t i = 1; inner.lines().has(i); ++i) {
            read.emplace_back(window[i]);
            window.drop_before(i);
        }
        EXPECT_EQ(read, c.inner) << c.text;
        EXPECT_EQ(inner.end(), c.inner_end) << c.text;
        for (std::size_t i = inner.end(); outer.lines().has(i);) window.drop_before(++i);
        EXPECT_EQ(outer.end(), c.outer_end) << c.text;
    }
}

}  // namespace
}  // namespace ilvex
