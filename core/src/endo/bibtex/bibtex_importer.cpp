/*
 * Reads a subset of BibTeX into a document in one forward pass. `Reader` keeps a single position
 * and, after skipping white space, expects an "@type" at each step. `@comment` is skipped to its
 * balancing brace, while `@string`, `@preamble`, macros and concatenation are refused with an
 * error. Every other entry is opened on the sink as a "&" paragraph named by its citation key.
 * Each field is then sent as its own ":" block, and the entry is closed at its final "}". The sink
 * always gets its declaration before any entry.
 */
#include "endo/bibtex/bibtex_importer.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "dialektos/unicode.hpp"
#include "endo/import_errors.hpp"
#include "endo/whitespace.hpp"
#include "endo/writable.hpp"

namespace ilvex {
namespace {

// The name handed to `sink.declaration`, with no second argument, before any text is read.
constexpr std::string_view bibtex_dialektos = "bibliogramma";

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_ascii_letter(c) || is_digit(c) || c == '-' || c == '_'; }

std::string quoted(std::string_view before, std::string_view text, std::string_view after) {
    std::string message(before);
    message += text;
    message += after;
    return message;
}

// A paragraph headed by `symbol`, whose single text inline is `lemma`. Entries use "&" with the
// citation key, and fields use ":" with the lower-cased field name.
Block::Para sim_block(std::string_view symbol, std::string_view lemma) {
    std::vector<Inline> lemma_inlines;
    lemma_inlines.emplace_back(Inline::Text{std::string(lemma)});
    return Block::Para{true, std::string(symbol), std::move(lemma_inlines), {}, {}, {},
                       Taxis::absent()};
}

// One pass over the text with one position; every search runs forward from
// it, so the import is linear in the text.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Status read(ImportSink& sink);

private:
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    void skip_whitespace();
    // White space and commas: the commas between fields are optional, and
    // repeated ones are harmless.
    void skip_separators();
    // The run of bytes from the position that `accept` takes.
    template <class Accept>
    std::string_view run(Accept accept);
    // The index of the brace that balances the "{" at `open`, or nothing.
    std::optional<std::size_t> balancing_brace(std::size_t open) const;

    Status skip_comment();
    // An entry goes to the sink in pieces, each field as it is read, so that
    // one of very many fields, or an unterminated one, is never held whole.
    Status read_entry(std::string_view type, ImportSink& sink);
    Result<Block> read_field(std::string_view type, std::string_view key);
    Result<std::string> read_value(std::string_view name);

    std::string_view text_;
    std::size_t pos_ = 0;
};

void Reader::skip_whitespace() {
    while (!at_end()) {
        const auto byte = static_cast<unsigned char>(peek());
        if (byte < 0x80) {  // the ASCII white space is tab to carriage return, and space
            if (byte != ' ' && (byte < '\t' || byte > '\r')) return;
            ++pos_;
            continue;
        }
        std::size_t next = pos_;
        // A character beyond ASCII is skipped only if it is White_Space, such as U+00A0. An
        // ill-formed byte decodes to U+FFFD, which is not White_Space, so skipping stops there.
        if (!unicode::is_whitespace(unicode::next_char(text_, next))) return;
        pos_ = next;
    }
}

// Consumes any mix of white space and commas, so ", ,\n," between two fields is passed over
// entirely.
void Reader::skip_separators() {
    for (skip_whitespace(); !at_end() && peek() == ','; skip_whitespace()) ++pos_;
}

template <class Accept>
std::string_view Reader::run(Accept accept) {
    const std::size_t start = pos_;
    while (!at_end() && accept(peek())) ++pos_;
    return text_.substr(start, pos_ - start);
}

// Callers pass the position of a "{", so the first brace found is `open` itself and depth starts
// at 1. For "{a{b}c}" with open 0: depth goes 1, 2, 1, then 0 at index 6, which is returned.
// Backslashes and quotes do not affect the count.
std::optional<std::size_t> Reader::balancing_brace(std::size_t open) const {
    std::size_t depth = 0;
    for (std::size_t k = text_.find_first_of("{}", open); k != std::string_view::npos;
         k = text_.find_first_of("{}", k + 1)) {
        if (text_[k] == '{') {
            ++depth;
        } else if (--depth == 0) {
            return k;
        }
    }
    return std::nullopt;
}

// Each loop turn handles one "@" construct. Once one construct fails, the remaining text is never
// read.
Status Reader::read(ImportSink& sink) {
    for (skip_whitespace(); !at_end(); skip_whitespace()) {
        if (peek() != '@') {
            std::size_t next = pos_;
            std::string found;
            // The offending character is decoded and re-encoded, so a multibyte character is
            // quoted whole and an ill-formed byte shows as U+FFFD.
            unicode::append_utf8(found, unicode::next_char(text_, next));
            return bibtex_import_error(quoted("expected `@` at an entry, found `", found, "`"));
        }
        ++pos_;
        // The type is lower-cased, so "@Article" and "@ARTICLE" both reach the same checks as
        // "article".
        const std::string type = unicode::ascii_lowercase(run(is_ascii_letter));
        if (type.empty()) return bibtex_import_error("entry without a type");
        if (type == "string" || type == "preamble") {
            return bibtex_import_error(quoted("@", type, " is not supported"));
        }
        if (type == "comment") {
            if (Status skipped = skip_comment(); !skipped) return skipped;
            continue;
        }
        if (Status read = read_entry(type, sink); !read) return read;
    }
    return {};
}

// "@comment{...}", skipped to its balancing brace. Anything but white space
// before the "{" is refused: skipping it would run into the next entry.
Status Reader::skip_comment() {
    skip_whitespace();
    if (at_end() || peek() != '{') return bibtex_import_error("malformed @comment");
    const auto close = balancing_brace(pos_);
    if (!close) return bibtex_import_error("unterminated @comment");
    pos_ = *close + 1;
    return {};
}

// The key is everything up to the first "," or "}", trimmed of White_Space, so "@book{ k1 ," gives
// "k1". Spaces inside a key are kept.
Status Reader::read_entry(std::string_view type, ImportSink& sink) {
    skip_whitespace();
    if (at_end() || peek() != '{') return bibtex_import_error(quoted("expected `{` after @", type, ""));
    ++pos_;
    const std::string_view key = unicode::trim(run([](char c) { return c != ',' && c != '}'; }));
    if (key.empty()) return bibtex_import_error(quoted("@", type, " entry without a citation key"));
    // A lemma is written on one line.
    if (key.find('\n') != std::string_view::npos) {
        return bibtex_import_error(quoted("invalid identifier `", key, "`"));
    }
    Block::Para entry = sim_block("&", key);
    // The entry type is attached only when `writable_genos` yields a value for it; otherwise the
    // paragraph carries no genos.
    if (auto genos = writable_genos(type)) entry.suffix.genoses.push_back(std::move(*genos));
    // The entry is opened before its fields are read, and each field is passed on as soon as it
    // parses.
    sink.open(std::move(entry));
    while (true) {
        skip_separators();
        if (at_end()) return bibtex_import_error(quoted("unterminated @", type, quoted("{", key, "}")));
        if (peek() == '}') {
            ++pos_;
            sink.close();
            return {};
        }
        Result<Block> field = read_field(type, key);
        if (!field) return std::move(field).error();
        sink.block(std::move(field).value());
    }
}

// A field name is made of ASCII letters, digits, "-" and "_", lower-cased, so "Author = {X}" is
// named "author". White space may surround the "=".
Result<Block> Reader::read_field(std::string_view type, std::string_view key) {
    const std::string name = unicode::ascii_lowercase(run(is_name_char));
    if (name.empty()) {
        return bibtex_import_error(quoted("malformed field in @", type, quoted("{", key, "}")));
    }
    skip_whitespace();
    if (at_end() || peek() != '=') return bibtex_import_error(quoted("field `", name, "` without `=`"));
    ++pos_;
    skip_whitespace();
    Result<std::string> value = read_value(name);
    if (!value) return std::move(value).error();
    Block::Para field = sim_block(":", name);
    // An empty value leaves the field without a paragraph: an empty one
    // would not read back.
    if (!value->empty()) {
        std::vector<Inline> text;
        text.emplace_back(Inline::Text{std::move(value).value()});
        field.children.emplace_back(Block::Paragraph{std::move(text)});
    }
    return Block(std::move(field));
}

// Three forms are accepted. A quoted value ends at the next '"', and braces inside it are not
// counted. A braced value keeps its inner braces, so "{The {DNA} story}" gives "The {DNA} story".
// A bare run of ASCII digits is taken as it stands, without normalization.
Result<std::string> Reader::read_value(std::string_view name) {
    if (!at_end() && peek() == '"') {
        const std::size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos) {
            return bibtex_import_error(quoted("unterminated quoted value of `", name, "`"));
        }
        std::string value = normalize_whitespace(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        return value;
    }
    if (!at_end() && peek() == '{') {
        const auto close = balancing_brace(pos_);
        if (!close) return bibtex_import_error(quoted("unterminated braced value of `", name, "`"));
        std::string value = normalize_whitespace(text_.substr(pos_ + 1, *close - pos_ - 1));
        pos_ = *close + 1;
        return value;
    }
    if (!at_end() && is_digit(peek())) return std::string(run(is_digit));
    return bibtex_import_error(
        quoted("unsupported value form for `", name, "` (macros/concatenation are out of subset)"));
}

}  // namespace

// Trims White_Space at both ends, then passes the result to `collapse_whitespace`.
std::string normalize_whitespace(std::string_view text) {
    return collapse_whitespace(unicode::trim(text));
}

// A failed declaration is returned before any text is read.
Status import_bibtex(std::string_view text, ImportSink& sink) {
    if (Status declared = sink.declaration(bibtex_dialektos, std::nullopt); !declared) return declared;
    return Reader(text).read(sink);
}

// Collects into a `DocumentCollector`. An import error is returned as it stands; otherwise the
// collected document is returned.
Result<Document> import_bibtex(std::string_view text) {
    DocumentCollector collector;
    if (Status imported = import_bibtex(text, collector); !imported) return std::move(imported).error();
    return std::move(collector).document();
}

}  // namespace ilvex
