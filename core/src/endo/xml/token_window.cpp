#include "endo/xml/token_window.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dialektos/unicode.hpp"

namespace ilvex {
namespace {

// What a slot knows of its token's end tag before and besides its index.
constexpr std::size_t close_unknown = std::numeric_limits<std::size_t>::max();
constexpr std::size_t no_close = close_unknown - 1;
constexpr std::size_t near_text_length = 60;
constexpr std::size_t near_text_bytes = 4 * near_text_length;

// The text of `token` trimmed, or nothing when it is no text or blank.
std::optional<std::string_view> trimmed_text(const XmlToken& token) {
    const auto* piece = std::get_if<XmlText>(&token);
    if (piece == nullptr) return std::nullopt;
    const std::string_view trimmed = unicode::trim(piece->text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// The last 60 characters of `text`.
std::string last_characters(std::string_view text) {
    std::size_t start = text.size();
    for (std::size_t count = 0; count < near_text_length && start > 0; ++count) unicode::prev_char(text, start);
    return std::string(text.substr(start));
}

}  // namespace

bool TokenWindow::read() {
    if (ended_) return false;
    // The token is read into its slot, where a slot used before keeps the
    // buffers of the token it held.
    Slot& slot = slots_.push_back();
    Result<bool> next = reader_.next_into(slot.token);
    if (!next || !*next) {
        if (!next) error_ = std::move(next).error();
        slots_.pop_back();
        ended_ = true;
        return false;
    }
    slot.close = close_unknown;
    slot.opens_before = opened_;
    if (auto* open = std::get_if<XmlOpen>(&slot.token)) {
        if (reading_.rename != nullptr) reading_.rename(open->name);
        if (reading_.tally != nullptr) {
            if (const std::optional<std::size_t> tally = reading_.tally(open->name)) ++opened_[*tally];
        }
    } else if (auto* close = std::get_if<XmlClose>(&slot.token); close && reading_.rename != nullptr) {
        reading_.rename(close->name);
    }
    return true;
}

bool TokenWindow::read_to(std::size_t i) {
    while (first_ + slots_.size() <= i) {
        if (!read()) return false;
    }
    return true;
}

TokenWindow::Slot& TokenWindow::slot(std::size_t i) {
    if (i < first_ || !has(i)) throw std::logic_error("an XML converter read a token it had let go");
    return slots_[i - first_];
}

Result<const XmlToken*> TokenWindow::at(std::size_t i) {
    if (has(i)) return &(*this)[i];
    if (error_) return *error_;
    return static_cast<const XmlToken*>(nullptr);
}

XmlToken TokenWindow::take(std::size_t i) {
    release(i);
    Slot& taken = slot(i);
    keep_near(taken.token);
    XmlToken token = std::move(taken.token);
    slots_.drop_front(1);
    first_ = i + 1;
    return token;
}

// One scan from the start tag to its end tag, matching with a stack the
// start and end tags of its name in between: their ends are kept too, and
// an end known from an earlier scan is jumped to. So a position is scanned
// once for each name asked about around it, never once per enclosing
// element.
std::optional<std::size_t> TokenWindow::close_of(std::size_t i) {
    const auto* open = std::get_if<XmlOpen>(&slot(i).token);
    if (open == nullptr || open->self_closing) return std::nullopt;
    if (slot(i).close == close_unknown) find_close(i, open->name);
    if (slot(i).close == no_close) return std::nullopt;
    return slot(i).close;
}

void TokenWindow::find_close(std::size_t i, std::string_view name) {
    std::vector<std::size_t> unclosed = {i};
    for (std::size_t k = i + 1; has(k); ++k) {
        Slot& at = slot(k);
        if (const auto* open = std::get_if<XmlOpen>(&at.token); open && !open->self_closing && open->name == name) {
            if (at.close == close_unknown) {
                unclosed.push_back(k);
                continue;
            }
            if (at.close == no_close) break;  // then no later end tag closes the outer ones either
            k = at.close;
        } else if (const auto* close = std::get_if<XmlClose>(&at.token); close && close->name == name) {
            slot(unclosed.back()).close = k;
            unclosed.pop_back();
            if (unclosed.empty()) return;
        }
    }
    for (const std::size_t open : unclosed) slot(open).close = no_close;
}

std::size_t TokenWindow::opens_before(std::size_t i, std::size_t tally) {
    return has(i) ? slot(i).opens_before[tally] : opened_[tally];
}

template <class T>
Result<T> TokenWindow::or_reader_error(Result<T> walked) const {
    if (!walked && error_) return *error_;
    return walked;
}

Result<std::size_t> TokenWindow::skip(std::size_t start, std::string_view name) {
    if (start > first_ && has(start - 1) && xml_walk_detail::opens_element(slot(start - 1).token, name)) {
        if (const std::optional<std::size_t> close = close_of(start - 1)) return *close + 1;
        return or_reader_error<std::size_t>(xml_walk_detail::unterminated(xml_reader_error, name));
    }
    return or_reader_error(
        skip_element_at([this](std::size_t i) { return token_or_null(i); }, start, name));
}

Result<ElementText> TokenWindow::text_only(std::size_t start, std::string_view name) {
    return or_reader_error(
        element_text_only_at([this](std::size_t i) { return token_or_null(i); }, start, name));
}

Result<ElementText> TokenWindow::text_only(std::size_t start, const XmlOpen& open) {
    if (open.self_closing) return ElementText{std::string(), start};
    return text_only(start, open.name);
}

Result<ElementText> TokenWindow::plain_text(std::size_t start, std::string_view name) {
    return or_reader_error(
        element_plain_text_at([this](std::size_t i) { return token_or_null(i); }, start, name));
}

std::string TokenWindow::near_text(std::size_t i) {
    for (std::size_t k = i; k > first_;) {
        --k;
        if (const std::optional<std::string_view> text = trimmed_text(slot(k).token)) return last_characters(*text);
    }
    return last_characters(released_near_);
}

void TokenWindow::keep_near(const XmlToken& token) {
    if (const std::optional<std::string_view> text = trimmed_text(token)) {
        // Enough bytes for the characters near_text gives, whatever their
        // encoded length.
        released_near_.assign(text->substr(text->size() - std::min(text->size(), near_text_bytes)));
    }
}

void TokenWindow::release(std::size_t i) {
    if (i <= first_) return;
    if (first_ + slots_.size() < i) throw std::logic_error("an XML converter let go of tokens it had not read");
    for (std::size_t k = i; k > first_;) {
        --k;
        if (trimmed_text(slots_[k - first_].token)) {
            keep_near(slots_[k - first_].token);
            break;
        }
    }
    slots_.drop_front(i - first_);
    first_ = i;
}

Error TokenWindow::first_error(Error failure) {
    while (read()) {
        // Each token read is let go at once: only an error is looked for.
        first_ += slots_.size();
        slots_.drop_front(slots_.size());
    }
    if (error_) return *error_;
    return failure;
}

}  // namespace ilvex
