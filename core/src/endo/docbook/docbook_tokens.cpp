/*
 * Hands the tokens of a TokenWindow to the converters through the index next_. next takes the
 * token at next_ and moves the index on. skip and text_only move next_ past a whole element and
 * then pass the new index to the window's release.
 */
#include "endo/docbook/docbook_tokens.hpp"

#include <utility>

namespace ilvex {

std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view piece : pieces) out += piece;
    return out;
}

// A null token from the window marks the end of the text, and a window error is passed on as it
// stands. Only a real token advances next_.
Result<std::optional<XmlToken>> DocbookTokens::next() {
    Result<const XmlToken*> token = window_.at(next_);
    if (!token) return std::move(token).error();
    if (*token == nullptr) return std::optional<XmlToken>();
    return std::optional<XmlToken>(window_.take(next_++));
}

Result<XmlToken> DocbookTokens::next_inside(std::string_view name, ImportErrorConstructor make_error) {
    Result<std::optional<XmlToken>> token = next();
    if (!token) return std::move(token).error();
    if (!token->has_value()) return make_error(joined({"unterminated <", name, ">"}));
    return std::move(**token);
}

Status DocbookTokens::skip(std::string_view name) {
    Result<std::size_t> after = window_.skip(next_, name);
    if (!after) return std::move(after).error();
    next_ = *after;
    window_.release(next_);
    return {};
}

Result<std::string> DocbookTokens::text_only(std::string_view name) {
    Result<ElementText> text = window_.text_only(next_, name);
    if (!text) return std::move(text).error();
    next_ = text->next;
    window_.release(next_);
    return std::move(text->text);
}

}  // namespace ilvex
