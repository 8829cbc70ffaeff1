// The tokens of an XML text as the converters of every XML importer walk
// them by index: read from the tokenizer only as far as a converter looks,
// and dropped once the import is past them, so that an import holds a
// window of tokens, never the whole list. Beside each token the window
// keeps what look-aheads ask of it (the index of its end tag, how many
// start tags of a counted kind open before it), so that no question
// rescans what an earlier one read.
//
// A tokenizer error ends the tokens where it stands, and it is the
// import's error wherever it stands, as if the whole text had been
// tokenized before converting: a walk of the window that fails once the
// error is met gives the error, and an import that failed before reaching
// it reads on for it (first_error).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dialektos/error.hpp"
#include "dialektos/result.hpp"
#include "endo/xml/slot_queue.hpp"
#include "endo/xml/xml_tokenizer.hpp"
#include "endo/xml/xml_walk.hpp"

namespace ilvex {

// What a format has the window do with each token as it reads it.
struct TokenReading {
    // Rewrites the name of each start and end tag; null keeps names as
    // written.
    void (*rename)(std::string& name) = nullptr;
    // The tally (below TokenWindow::tally_count) that a start tag of `name`
    // counts in, or none; null counts nothing.
    std::optional<std::size_t> (*tally)(std::string_view name) = nullptr;
};

class TokenWindow {
public:
    static constexpr std::size_t tally_count = 2;

    explicit TokenWindow(std::string_view text, TokenReading reading = {})
        : reader_(XmlTokenReader::xml(text)), reading_(reading) {}

    TokenWindow(const TokenWindow&) = delete;
    TokenWindow& operator=(const TokenWindow&) = delete;

    // Whether there is a token at index `i` (counted from the first token of
    // the text). False past the last token, and past a tokenizer error.
    bool has(std::size_t i) { return i < first_ + slots_.size() || read_to(i); }

    // The token at `i`, which has(i) confirmed and release() has not
    // dropped. References stay valid until released.
    const XmlToken& operator[](std::size_t i) {
        if (i >= first_ && i < first_ + slots_.size()) return slots_[i - first_].token;
        return slot(i).token;
    }

    // The token at `i`, null past the last token, or the tokenizer error
    // that ended the tokens before `i`.
    Result<const XmlToken*> at(std::size_t i);

    // The token at `i`, which has(i) confirmed, moved out of the window and
    // let go of with all before it: for a reader that walks the tokens once,
    // front to back, and keeps each token it takes.
    XmlToken take(std::size_t i);

    // For a start tag at `i`, the index of its end tag: the first later end
    // tag of its name at which the start and end tags of that name in
    // between balance. Nothing for a self-closing tag, an unclosed one, or
    // a token that is no start tag.
    std::optional<std::size_t> close_of(std::size_t i);

    // How many start tags counted in `tally` stand before index `i`; an
    // index past the last token gives those of the whole text.
    std::size_t opens_before(std::size_t i, std::size_t tally);

    // skip_element_at: the index just after the end tag of the element
    // `name` whose content starts at `start`. When its start tag stands just
    // before `start`, the end comes from close_of.
    Result<std::size_t> skip(std::size_t start, std::string_view name);

    // element_text_only_at of the element `name` whose content starts at
    // `start`; for a self-closing `open` the empty text, as it has no
    // content to read on to.
    Result<ElementText> text_only(std::size_t start, std::string_view name);
    Result<ElementText> text_only(std::size_t start, const XmlOpen& open);

    // element_plain_text_at of the element `name` whose content starts at
    // `start`.
    Result<ElementText> plain_text(std::size_t start, std::string_view name);

    // The last 60 characters of the nearest text before `i` that is not
    // blank, trimmed and undecoded: where an error message says the
    // unread token stands.
    std::string near_text(std::size_t i);

    // Drops the tokens before index `i`: nothing may refer to them any more.
    void release(std::size_t i);

    // The tokenizer error that ended the tokens, once met.
    const std::optional<Error>& error() const { return error_; }

    // The error to report for a conversion that failed with `failure`: the
    // tokenizer error of the rest of the text, if any, else `failure`.
    Error first_error(Error failure);

private:
    struct Slot {
        XmlToken token;
        std::size_t close;  // the index of its end tag, once a look-ahead asked
        std::array<std::size_t, tally_count> opens_before;
    };

    // Reads one more token; false at the end of the tokens.
    bool read();
    // Reads up to index `i`; false when the tokens end before it.
    bool read_to(std::size_t i);
    // Fills in the end of the start tag `name` at `i`, and of those of its
    // name before that end.
    void find_close(std::size_t i, std::string_view name);
    Slot& slot(std::size_t i);
    // The token at `i`, or null when there is none: what the walks read.
    const XmlToken* token_or_null(std::size_t i) { return has(i) ? &(*this)[i] : nullptr; }
    // A walk's answer, or the tokenizer error once that has ended the tokens.
    template <class T>
    Result<T> or_reader_error(Result<T> walked) const;
    // Keeps the end of `token` for near_text when it is text that is not
    // blank, as the token is let go.
    void keep_near(const XmlToken& token);

    XmlTokenReader reader_;
    TokenReading reading_;
    SlotQueue<Slot> slots_;  // keeps references as it grows
    std::size_t first_ = 0;  // the index of slots_.front()
    bool ended_ = false;
    std::optional<Error> error_;
    std::array<std::size_t, tally_count> opened_{};  // counted start tags read so far
    std::string released_near_;  // the end of the last text let go that is not blank
};

}  // namespace ilvex
