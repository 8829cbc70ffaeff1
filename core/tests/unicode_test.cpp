#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <random>
#include <string>
#include <vector>

#include "dialektos/unicode.hpp"

namespace ilvex {
namespace {

TEST(Unicode, DecodesAndEncodes) {
    const std::string text = "aé€😀";
    std::size_t i = 0;
    std::u32string decoded;
    while (i < text.size()) decoded.push_back(unicode::next_char(text, i));
    EXPECT_EQ(decoded, U"aé€😀");
    std::string encoded;
    for (char32_t c : decoded) unicode::append_utf8(encoded, c);
    EXPECT_EQ(encoded, text);
    std::size_t end = text.size();
    EXPECT_EQ(unicode::prev_char(text, end), U'😀');
    EXPECT_EQ(end, text.size() - 4);
    EXPECT_EQ(unicode::char_count(text), 4u);
}

TEST(Unicode, IllFormedInputDecodesToReplacement) {
    const std::string bad = "\xC3";
    std::size_t i = 0;
    EXPECT_EQ(unicode::next_char(bad, i), U'\uFFFD');
    EXPECT_EQ(i, 1u);
    EXPECT_FALSE(unicode::is_valid_utf8("a\xFF"));
    EXPECT_FALSE(unicode::is_valid_utf8("\xED\xA0\x80"));  // an encoded surrogate
    EXPECT_TRUE(unicode::is_valid_utf8("ok é"));
}

TEST(Unicode, TrimsWhiteSpaceOnly) {
    EXPECT_EQ(unicode::trim(" \t\u00A0x y\r\u2003"), "x y");
    EXPECT_EQ(unicode::trim_start("  x "), "x ");
    EXPECT_EQ(unicode::trim_end("  x \r"), "  x");
    EXPECT_EQ(unicode::trim("\u200B x"), "\u200B x");  // zero width space is not White_Space
    EXPECT_EQ(unicode::trim(""), "");
}

// Trimming tells most characters from White_Space by their first or last
// bytes: every White_Space character beyond ASCII goes, and characters that
// share a first byte with one, other scripts, four-byte characters and
// ill-formed bytes all stay, at either end.
TEST(Unicode, TrimsEveryWhiteSpaceCharacterAndStopsAtOthers) {
    const struct {
        std::string_view piece;
        bool white_space;
    } rows[] = {
        {"\u0085", true},  {"\u00A0", true},  {"\u1680", true},  {"\u2000", true},
        {"\u200A", true},  {"\u2028", true},  {"\u2029", true},  {"\u202F", true},
        {"\u205F", true},  {"\u3000", true},  {"\u00A1", false}, {"\u1681", false},
        {"\u2010", false}, {"\u3001", false}, {"\u0915", false}, {"\u00C0", false},
        {"\u0800", false}, {"\uFFFD", false}, {"\U0001F600", false}, {"\x7F", false},
        {"\xA0", false},   {"\xC2", false},   {"\xE2\x80", false}, {"\xE0\xA4", false},
        {"\xF0\x9F\x98", false}, {"\x85\x85\x85\x85", false},
    };
    for (const auto& row : rows) {
        const std::string piece(row.piece);
        const std::string at_start = piece + "x";
        const std::string at_end = "x" + piece;
        EXPECT_EQ(unicode::trim_start(at_start), row.white_space ? "x" : at_start) << piece;
        EXPECT_EQ(unicode::trim_end(at_end), row.white_space ? "x" : at_end) << piece;
        EXPECT_EQ(unicode::trim(piece + piece), row.white_space ? "" : piece + piece) << piece;
    }
}

TEST(Unicode, Nfc) {
    EXPECT_EQ(unicode::nfc("e\u0301"), "\u00E9");
    EXPECT_EQ(unicode::nfc("plain"), "plain");
    EXPECT_EQ(unicode::nfc("\u00E9"), "\u00E9");
    EXPECT_EQ(unicode::nfc("\u212B"), "\u00C5");  // ANGSTROM SIGN
}

TEST(Unicode, Utf16Nfc) {
    // The prefix surely in NFC stops where the rest can be normalized on
    // its own: before the letter a following mark composes with.
    EXPECT_EQ(unicode::nfc_prefix(u"plain"), 5u);
    EXPECT_EQ(unicode::nfc_prefix(u"ab e\u0301"), 3u);
    char16_t out[4];
    EXPECT_EQ(unicode::nfc(u"e\u0301x", out, 4), 2u);
    EXPECT_EQ(std::u16string_view(out, 2), u"\u00E9x");
    // A length beyond the room says how much is needed; this ideograph's
    // canonical form lies beyond U+FFFF.
    EXPECT_EQ(unicode::nfc(u"\uFA6C\uFA6C\uFA6C", out, 4), 6u);
    EXPECT_EQ(unicode::nfc(u"\uFA6C", out, 4), 2u);
    EXPECT_EQ(std::u16string_view(out, 2), u"\U000242EE");
}

// ICU's own NFC, which is what the normalizer must give, only faster on
// long runs of marks.
std::u16string icu_nfc(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
    const icu::UnicodeString result = normalizer->normalize(source, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return {result.getBuffer(), static_cast<std::size_t>(result.length())};
}

std::string utf8_of(const std::u16string& text) {
    std::string out;
    icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

std::u16string nfc16(const std::u16string& text) {
    std::u16string out(text.size() * 3 + 8, u'\0');
    out.resize(unicode::nfc(text, out.data(), out.size()));
    return out;
}

// Random texts of starters and runs of marks up to well past the length at
// which runs are put in order before ICU composes: marks of several classes,
// marks that decompose (U+0344, U+0F73), precomposed letters whose marks
// join the run, letters marks compose with, "=" and "<" before U+0338,
// Hangul syllables and conjoining jamo, and a character beyond U+FFFF.
TEST(Unicode, NfcIsIcusNfcOnRunsOfMarks) {
    const std::vector<char32_t> starters = {U'a', U'e', U'u', U'=', U'<', U'>', U'\u00E9', U'\u01D8', U'\u1E09',
                                            U'\u0915', U'\u0F40', U'\uAC00', U'\u1100', U'\u1161', U'\u11A8',
                                            U'\u0B47', U'\u0B3E', U'\u4E2D', U' ', U'\U0001D15E'};
    const std::vector<char32_t> marks = {U'\u0300', U'\u0301', U'\u0302', U'\u0308', U'\u0316', U'\u0323',
                                         U'\u0327', U'\u0334', U'\u0338', U'\u0344', U'\u0345', U'\u05B0',
                                         U'\u093C', U'\u0F71', U'\u0F72', U'\u0F73', U'\u0F80', U'\u1DCE',
                                         U'\u20D2', U'\u302A', U'\U0001D165', U'\U0001D16D'};
    std::mt19937 random(43);
    for (int round = 0; round < 400; ++round) {
        std::u32string text;
        const int pieces = 1 + static_cast<int>(random() % 4);
        for (int piece = 0; piece < pieces; ++piece) {
            if (random() % 4 != 0) text += starters[random() % starters.size()];
            const std::size_t run = random() % 3 == 0 ? random() % 6 : random() % 90;
            for (std::size_t k = 0; k < run; ++k) text += marks[random() % marks.size()];
        }
        std::u16string utf16;
        for (const char32_t c : text) {
            if (c < 0x10000) {
                utf16 += static_cast<char16_t>(c);
            } else {
                utf16 += static_cast<char16_t>(0xD7C0 + (c >> 10));
                utf16 += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
            }
        }
        const std::u16string expected = icu_nfc(utf16);
        EXPECT_EQ(unicode::nfc(utf8_of(utf16)), utf8_of(expected)) << round;
        EXPECT_EQ(unicode::is_nfc(utf8_of(utf16)), utf16 == expected) << round;
        EXPECT_TRUE(unicode::is_nfc(utf8_of(expected))) << round;
        EXPECT_EQ(nfc16(utf16), expected) << round;
    }
}

TEST(Unicode, ChangesWhereJoined) {
    struct Row {
        const char* before;
        const char* after;
        bool changes;
    };
    for (const Row& row : std::vector<Row>{
             {"=", "\u0338x", true},         // U+2260
             {"@><", "\u0338", true},        // U+226E
             {".em", "\u0301 x", true},      // the genos letter composes
             {"*", "\u0301", false},         // nothing to compose with
             {"*\u0301", "\u0316", true},   // reordered into the symbol
             {"*\u0316", "\u0301", false},  // already in order
             {"\uAC00", "\u11A8", true},    // a syllable takes a final jamo
             {"\u1100", "\u1161", true},
             {"x", "\u1100", false},
             {"|", "\u0338", false},
             {"@", "\u0301", false},
             {"", "\u0301", false},
             {"a", "", false},
         }) {
        EXPECT_EQ(unicode::changes_where_joined(row.before, row.after), row.changes) << row.before << row.after;
        const std::string joined = std::string(row.before) + row.after;
        EXPECT_EQ(unicode::nfc(joined) != joined, row.changes) << row.before << row.after;
    }
    // Too long a run of marks to look over counts as changing.
    std::string marks;
    for (int k = 0; k < 100; ++k) marks += "\u0316";
    EXPECT_TRUE(unicode::changes_where_joined("a", marks));
    EXPECT_FALSE(unicode::changes_where_joined("|", marks));
}

TEST(Unicode, IsNfcAgreesWithNfc) {
    // Plain, composed, decomposed, a singleton, a nukta NFC composes, and
    // ill-formed UTF-8.
    for (const std::string_view text :
         {"", "plain", "\u00E9", "e\u0301", "a\u212B", "\u0915\u093C", "\u0958x", "\xC3"}) {
        EXPECT_EQ(unicode::is_nfc(text), unicode::nfc(text) == text)
            << testing::PrintToString(std::string(text));
    }
    EXPECT_TRUE(unicode::is_nfc("\u00E9"));
    EXPECT_FALSE(unicode::is_nfc("e\u0301"));
}

}  // namespace
}  // namespace ilvex
