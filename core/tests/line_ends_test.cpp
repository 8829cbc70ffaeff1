/*
 * Tests with_lf_line_ends, which turns each CRLF pair and each lone CR into LF, filling the
 * caller's storage only when the text holds a CR and otherwise returning a view of the input
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "endo/line_ends.hpp"

namespace ilvex {
namespace {

TEST(WithLfLineEnds, CrLfAndLoneCrBecomeLf) {
    // A CR after an LF is a lone CR, so "\n\r" gives two LFs; invalid UTF-8 bytes and an embedded
    // NUL pass through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\r", "\n"},
        {"\r\n", "\n"},
        {"\n\r", "\n\n"},
        {"a\r\nb\rc\n", "a\nb\nc\n"},
        {"a\r\r\nb", "a\n\nb"},
        {"\r\r\r", "\n\n\n"},
        {"a\r", "a\n"},
        {"\xFF\r\xC3", "\xFF\n\xC3"},
        {std::string("a\0\rb", 4), std::string("a\0\nb", 4)},
    };
    for (const auto& [text, converted] : cases) {
        std::string storage;
        EXPECT_EQ(with_lf_line_ends(text, storage), converted) << text;
    }
}

TEST(WithLfLineEnds, TextWithoutCrIsNotCopied) {
    const std::string text = "a\nb\n\tc";
    std::string storage;
    const std::string_view result = with_lf_line_ends(text, storage);
    EXPECT_EQ(result.data(), text.data());
    EXPECT_EQ(result.size(), text.size());
    EXPECT_TRUE(storage.empty());
}

}  // namespace
}  // namespace ilvex
