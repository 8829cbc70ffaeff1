#include "endo/whitespace.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <variant>

#include "dialektos/unicode.hpp"

namespace ilvex {
namespace {

Inline::Text* as_text(Inline& item) { return std::get_if<Inline::Text>(&item.node); }

bool is_blank_text(const Inline& item) {
    const auto* text = std::get_if<Inline::Text>(&item.node);
    return text != nullptr && unicode::trim(text->text).empty();
}

// Each gives whether it removed anything.
bool trim_start_of(std::string& text) {
    const std::size_t white = text.size() - unicode::trim_start(text).size();
    text.erase(0, white);
    return white > 0;
}

bool trim_end_of(std::string& text) {
    const std::size_t kept = unicode::trim_end(text).size();
    const bool trimmed = kept < text.size();
    text.resize(kept);
    return trimmed;
}

// A separator stands in the run as an anchor without an onym: no document
// holds one (an onym is never empty), and no source text can pass for one.
Inline separator() { return Inline::OnymAnchor{""}; }

bool begins_with_white_space(const Inline& item) {
    const Inline::Text* text = std::get_if<Inline::Text>(&item.node);
    if (text == nullptr || text->text.empty()) return false;
    std::size_t at = 0;
    return unicode::is_whitespace(unicode::next_char(text->text, at));
}

bool ends_with_white_space(const Inline& item) {
    const Inline::Text* text = std::get_if<Inline::Text>(&item.node);
    if (text == nullptr || text->text.empty()) return false;
    std::size_t end = text->text.size();
    return unicode::is_whitespace(unicode::prev_char(text->text, end));
}

// How many of the 8 bytes at `at` the collapse keeps as they are, before
// the first it may change: printable ASCII, and spaces that begin no run
// (`after_white` tells whether the byte before the 8 was white space). 8
// when it keeps them all.
std::size_t unchanged_prefix(const char* at, bool after_white) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
    constexpr std::uint64_t spaces = 0x2020202020202020ULL;
    // The high bit of each byte marks it in these masks. Adding to a byte's
    // low seven bits carries into no other byte: 0x5F sets the high bit
    // exactly when they are 0x21 or more, 0x7F when they are not 0.
    const std::uint64_t printable = ((word & low_bits) + 0x5F5F5F5F5F5F5F5FULL) & ~word & high_bits;
    const std::uint64_t other = word ^ spaces;
    const std::uint64_t space = ~(((other & low_bits) + low_bits) | other | low_bits);
    // The mark of the byte before each, the one before the 8 from `after_white`.
    constexpr bool little = std::endian::native == std::endian::little;
    const std::uint64_t before_first = after_white ? (little ? 0x80ULL : 0x80ULL << 56) : 0;
    const std::uint64_t space_before = (little ? space << 8 : space >> 8) | before_first;
    const std::uint64_t changed = ~(printable | (space & ~space_before)) & high_bits;
    if (changed == 0) return sizeof word;
    return static_cast<std::size_t>(little ? std::countr_zero(changed) : std::countl_zero(changed)) / 8;
}

}  // namespace

bool is_separator(const Inline& item) {
    const auto* anchor = std::get_if<Inline::OnymAnchor>(&item.node);
    return anchor != nullptr && anchor->onym.empty();
}

// Written through a pointer into a buffer of the text's size, which the
// result never outgrows: the words between spaces are short, and an append
// per word would cost more than the copy. What the collapse keeps (words of
// printable ASCII, single spaces) is passed over 8 bytes at a time: the 8
// are copied, and the output moves on by those kept (the rest are written
// again), which stays within the buffer as the output is never ahead of
// the input.
std::string collapse_whitespace(std::string_view text) {
    std::string out(text.size(), '\0');
    char* to = out.data();
    bool in_run = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            if (const std::size_t kept = unchanged_prefix(text.data() + i, in_run)) {
                std::memcpy(to, text.data() + i, 8);
                to += kept;
                i += kept;
                in_run = text[i - 1] == ' ';
                continue;
            }
        }
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b > ' ' && b < 0x80) {
            *to++ = static_cast<char>(b);
            ++i;
            in_run = false;
            continue;
        }
        const std::size_t start = i;
        const char32_t c = unicode::next_char(text, i);
        if (unicode::is_whitespace(c)) {
            if (!in_run) *to++ = ' ';
            in_run = true;
        } else {
            to = std::copy(text.begin() + static_cast<std::ptrdiff_t>(start),
                           text.begin() + static_cast<std::ptrdiff_t>(i), to);
            in_run = false;
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

TrimmedEdges trim_inlines(std::vector<Inline>& inlines) {
    settle_separators(inlines);
    const bool start = trim_blank_start(inlines);
    return {start, trim_blank_end(inlines)};
}

bool trim_blank_start(std::vector<Inline>& inlines) {
    // One erase, so that a long blank run costs one move of the rest.
    const auto first = std::find_if_not(inlines.begin(), inlines.end(), is_blank_text);
    bool trimmed = first != inlines.begin();
    inlines.erase(inlines.begin(), first);
    if (inlines.empty()) return trimmed;
    if (Inline::Text* text = as_text(inlines.front())) trimmed = trim_start_of(text->text) || trimmed;
    return trimmed;
}

bool trim_blank_end(std::vector<Inline>& inlines) {
    const auto last = std::find_if_not(inlines.rbegin(), inlines.rend(), is_blank_text);
    bool trimmed = last != inlines.rbegin();
    inlines.erase(last.base(), inlines.end());
    if (inlines.empty()) return trimmed;
    if (Inline::Text* text = as_text(inlines.back())) trimmed = trim_end_of(text->text) || trimmed;
    return trimmed;
}

TrimmedEdges trim_run_edges(std::vector<Inline>& inlines) {
    settle_separators(inlines);
    const bool start = trim_run_start(inlines);
    return {start, trim_run_end(inlines)};
}

bool trim_run_start(std::vector<Inline>& inlines) {
    bool trimmed = false;
    if (!inlines.empty()) {
        if (Inline::Text* text = as_text(inlines.front())) {
            trimmed = trim_start_of(text->text);
            if (text->text.empty()) inlines.erase(inlines.begin());
        }
    }
    return trimmed;
}

bool trim_run_end(std::vector<Inline>& inlines) {
    bool trimmed = false;
    if (!inlines.empty()) {
        if (Inline::Text* text = as_text(inlines.back())) {
            trimmed = trim_end_of(text->text);
            if (text->text.empty()) inlines.pop_back();
        }
    }
    return trimmed;
}

void push_separated(std::vector<Inline>& run, Inline item, TrimmedEdges edges) {
    if (edges.start) run.push_back(separator());
    run.push_back(std::move(item));
    if (edges.end) run.push_back(separator());
}

void append_separated(std::vector<Inline>& run, std::vector<Inline> items, TrimmedEdges edges) {
    if (edges.start) run.push_back(separator());
    for (Inline& item : items) run.push_back(std::move(item));
    if (edges.end) run.push_back(separator());
}

std::size_t settle_inner_texts(std::vector<Inline>& run, std::size_t from) {
    std::size_t tail = run.size();
    while (tail > 0 && is_separator(run[tail - 1])) --tail;
    if (tail < 2) return from;
    const std::size_t end = tail - 1;  // the items from here on stay as they are
    std::size_t kept = std::max<std::size_t>(from, 1);
    if (kept >= end) return std::min(from, end);
    for (std::size_t at = kept; at < end; ++at) {
        if (is_separator(run[at])) {
            const bool white_before = ends_with_white_space(run[kept - 1]);
            const bool white_after = is_separator(run[at + 1]) || begins_with_white_space(run[at + 1]);
            if (white_before || white_after) continue;
            run[at] = Inline::Text{" "};
        }
        auto* text = std::get_if<Inline::Text>(&run[at].node);
        auto* before = kept >= 2 ? std::get_if<Inline::Text>(&run[kept - 1].node) : nullptr;
        if (text != nullptr && before != nullptr) {
            before->text += text->text;
            continue;
        }
        if (kept != at) run[kept] = std::move(run[at]);
        ++kept;
    }
    run.erase(run.begin() + static_cast<std::ptrdiff_t>(kept), run.begin() + static_cast<std::ptrdiff_t>(end));
    return kept;
}

void settle_separators(std::vector<Inline>& run) {
    // Most runs hold none: they are left without a pass that moves items.
    auto next = std::find_if(run.begin(), run.end(), is_separator);
    if (next == run.end()) return;
    auto kept = next;
    for (auto at = next; at != run.end(); ++at) {
        if (!is_separator(*at)) {
            if (kept != at) *kept = std::move(*at);
            ++kept;
            continue;
        }
        const bool white_before = kept != run.begin() && ends_with_white_space(*(kept - 1));
        const bool white_after = at + 1 != run.end() && (is_separator(*(at + 1)) || begins_with_white_space(*(at + 1)));
        if (white_before || white_after) continue;
        *kept = Inline::Text{" "};
        ++kept;
    }
    run.erase(kept, run.end());
}

}  // namespace ilvex
