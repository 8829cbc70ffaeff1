#include "endo/whitespace.hpp"

#include <algorithm>
#include <variant>

#include "dialektos/unicode.hpp"

namespace ilvex {
namespace {

Inline::Text* as_text(Inline& item) { return std::get_if<Inline::Text>(&item.node); }

bool is_blank_text(const Inline& item) {
    const auto* text = std::get_if<Inline::Text>(&item.node);
    return text != nullptr && unicode::trim(text->text).empty();
}

void trim_start_of(std::string& text) {
    text.erase(0, text.size() - unicode::trim_start(text).size());
}

void trim_end_of(std::string& text) { text.resize(unicode::trim_end(text).size()); }

}  // namespace

// Written through a pointer into a buffer of the text's size, which the
// result never outgrows: the words between spaces are short, and an append
// per word would cost more than the copy.
std::string collapse_whitespace(std::string_view text) {
    std::string out(text.size(), '\0');
    char* to = out.data();
    bool in_run = false;
    std::size_t i = 0;
    while (i < text.size()) {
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

void trim_inlines(std::vector<Inline>& inlines) {
    // One erase per end, so that a long blank run costs one move of the rest.
    const auto first = std::find_if_not(inlines.begin(), inlines.end(), is_blank_text);
    inlines.erase(inlines.begin(), first);
    const auto last = std::find_if_not(inlines.rbegin(), inlines.rend(), is_blank_text);
    inlines.erase(last.base(), inlines.end());
    if (inlines.empty()) return;
    if (Inline::Text* text = as_text(inlines.front())) trim_start_of(text->text);
    if (Inline::Text* text = as_text(inlines.back())) trim_end_of(text->text);
}

void trim_run_edges(std::vector<Inline>& inlines) {
    if (!inlines.empty()) {
        if (Inline::Text* text = as_text(inlines.front())) {
            trim_start_of(text->text);
            if (text->text.empty()) inlines.erase(inlines.begin());
        }
    }
    if (!inlines.empty()) {
        if (Inline::Text* text = as_text(inlines.back())) {
            trim_end_of(text->text);
            if (text->text.empty()) inlines.pop_back();
        }
    }
}

}  // namespace ilvex
