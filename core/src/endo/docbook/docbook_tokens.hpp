// The tokens of a DocBook text as its converters read them: one after
// another, each handed over as it is read, so that a long text is never
// held as a whole token list. A tokenizer error anywhere in the text wins
// over a converter's error before it, so a failed conversion reads the rest
// of the text for one (first_error).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialektos/result.hpp"
#include "endo/import_context.hpp"
#include "endo/xml/token_window.hpp"

namespace ilvex {

// The pieces of a message side by side.
std::string joined(std::initializer_list<std::string_view> pieces);

class DocbookTokens {
public:
    explicit DocbookTokens(std::string_view text) : window_(text) {}

    // The next token, or nothing at the end of the text.
    Result<std::optional<XmlToken>> next();

    // The next token inside element `name`: the end of the text fails with
    // "unterminated <name>" built by `make_error`.
    Result<XmlToken> next_inside(std::string_view name, ImportErrorConstructor make_error);

    // Reads past the end of element `name`, whose start tag was just read,
    // as TokenWindow::skip does.
    Status skip(std::string_view name);

    // The text of element `name`, whose start tag was just read and which
    // may hold text only, as TokenWindow::text_only reads it.
    Result<std::string> text_only(std::string_view name);

    // The error to report for a conversion that failed with `failure`: the
    // first tokenizer error in the rest of the text, else `failure`.
    Error first_error(Error failure) { return window_.first_error(std::move(failure)); }

private:
    TokenWindow window_;
    std::size_t next_ = 0;  // the index of the next token to hand over
};

}  // namespace ilvex
