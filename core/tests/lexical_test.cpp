/*
 * Checks the lexical predicates against tables of accepted and rejected inputs, each failure
 * printing the input it tested. The checks cover which code points count as symbol characters, how
 * many leading bytes a symbol run spans, which strings pass as names, onyms, genoses and milestone
 * values, and what episim_symbol returns for a symbol with either flag.
 */
#include <gtest/gtest.h>

#include "dialektos/lexical.hpp"

namespace ilvex {
namespace {

TEST(Lexical, SymbolCharacters) {
    // Letters and digits of any script, spaces including the no-break and em space, '@' and
    // backslash are all rejected; the cast makes a failure print the code point as a number.
    for (char32_t c : {U'a', U'é', U'٣', U' ', U'\u00A0', U'@', U'\\', U'Z', U'7', U'\u2003'}) {
        EXPECT_FALSE(is_symbol_char(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'*', U'~', U'{', U'}', U'«', U'\0', U'#', U'=', U'\u2014'}) {
        EXPECT_TRUE(is_symbol_char(c)) << static_cast<unsigned>(c);
    }
    // The run length is counted in bytes and stops at the first non-symbol character, so text that
    // begins with a letter gives 0.
    EXPECT_EQ(symbol_run_length("**a"), 2u);
    EXPECT_EQ(symbol_run_length("«»x"), 4u);  // two 2-byte characters
    EXPECT_EQ(symbol_run_length("a*"), 0u);
}

struct PredicateCase {
    const char* text;
    bool valid;
};

TEST(Lexical, Names) {
    const PredicateCase cases[] = {
        {"a", true},   {"x-1", true}, {"a--b", true}, {"λόγος", true}, {"", false},
        {"-a", false}, {"a-", false}, {"a_b", false}, {"a b", false},  {"a.b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_name(c.text), c.valid) << c.text;
}

TEST(Lexical, Onyms) {
    const PredicateCase cases[] = {
        {"a:1", true},  {"sec-2.1", true}, {"gen:1:3", true}, {"a_b", true},  {"a:", false},
        {":a", false},  {"-a", false},     {"a--b", false},   {"a.", false},  {"a..b", false},
        {"a b", false}, {"", false},       {"ü-1", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_onym(c.text), c.valid) << c.text;
}

TEST(Lexical, Genoses) {
    const PredicateCase cases[] = {
        {"x", true},    {"x2", true},    {"note", true}, {"verse-2", true}, {"ébauche", true},
        {"ª", true},    {"2", false},    {"Note", false}, {"2nd", false},   {"-x", false},
        {"x-", false},  {"x--y", false}, {"x_y", false}, {"", false},       {"xÉ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_genos(c.text), c.valid) << c.text;
}

TEST(Lexical, MilestoneValues) {
    // Values are joined by '|' with no empty piece between, before or after; a leading "^" passes
    // only when another value follows it, so "^" and "^|" fail.
    const PredicateCase cases[] = {
        {"gen.1.1", true}, {"p12|p13", true}, {"^|gen.1.1", true}, {"", false}, {"^|", false},
        {"a|", false},     {"|a", false},     {"a||b", false},     {"^", false}, {"^|a|b", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_milestone_value(c.text), c.valid) << c.text;
}

TEST(Lexical, Episims) {
    // With true, bracket-like characters are mirrored and the order is reversed, so "({" gives
    // "})". With false, only the order is reversed, so "<*" gives "*<".
    EXPECT_EQ(episim_symbol("<*", true), "*>");
    EXPECT_EQ(episim_symbol("<*", false), "*<");
    EXPECT_EQ(episim_symbol("{verse}", true), "{verse}");
    EXPECT_EQ(episim_symbol("", false), "");
    EXPECT_EQ(episim_symbol("({", true), "})");
    // A closer is met in NFC: reversed marks are put back in canonical
    // order, and a mark composes with the character it now follows.
    EXPECT_EQ(episim_symbol("\u031F\u0311", false), "\u031F\u0311");
    EXPECT_EQ(episim_symbol("\u0338=", false), "\u2260");
    EXPECT_EQ(episim_symbol("{", true), "}");
    EXPECT_EQ(episim_symbol("<", false), "<");
    EXPECT_EQ(episim_symbol("*", true), "*");
    EXPECT_EQ(episim_symbol("[(", true), ")]");
    EXPECT_EQ(episim_symbol("«—", true), "—«");  // multi-byte characters stay whole
}

}  // namespace
}  // namespace ilvex
