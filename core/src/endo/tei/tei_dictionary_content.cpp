// The running text of dictionary entries: definitions, usage labels,
// grammatical words, quotations, citations and cross-references.
#include <array>
#include <utility>

#include "endo/tei/tei_dictionary.hpp"
#include "endo/tei/tei_walk.hpp"
#include "endo/tei/tei_inlines.hpp"
#include "endo/tei/tei_tokens.hpp"
#include "endo/whitespace.hpp"
#include "endo/writable.hpp"
#include "endo/xml/xml_walk.hpp"

namespace ilvex {
namespace {

using tei_walk::is_close;
using tei_walk::plain_text_at;

// An absent genos gives an empty list and a present one a list of just that genos, so a suffix
// built from it carries no genos or exactly one.
std::vector<std::string> genoses_of(std::optional<std::string> genos) {
    std::vector<std::string> out;
    if (genos) out.push_back(std::move(*genos));
    return out;
}

// The running text of the element whose start tag is `open` at `index`; a
// self-closing tag is an empty element.
Result<TeiInlines> content_at(TeiContext& context, std::size_t index, const XmlOpen& open) {
    // The result is empty with no edges, and reading resumes at the token right after the tag.
    if (open.self_closing) return TeiInlines{{}, {}, index + 1, {}};
    return import_tei_mixed_content(context, index + 1, open.name);
}

// These six element names are the ones import_tei_sense_element reads as plain text in a "&" sim.
// The match is exact and case-sensitive.
bool is_grammatical_word(std::string_view name) {
    static constexpr std::array<std::string_view, 6> names = {"pos", "gen", "tns", "gram", "mood", "number"};
    for (const std::string_view known : names) {
        if (name == known) return true;
    }
    return false;
}

// Each of the four genoses accepts a short and a long type name, so "seeAlso" and "related" both
// give "see". A missing or unknown type gives no genos, and the monosims then have none.
std::optional<std::string> xr_type_genos(std::optional<std::string_view> type) {
    if (!type) return std::nullopt;
    if (*type == "cf" || *type == "comparison") return "cf";
    if (*type == "syn" || *type == "synonymy") return "syn";
    if (*type == "ant" || *type == "antonymy") return "ant";
    if (*type == "see" || *type == "seeAlso" || *type == "related") return "see";
    return std::nullopt;
}

// The target a ref names: its "target" without the leading "#"s, else its
// text.
std::string ref_target(const XmlOpen& ref, std::string text) {
    const std::optional<std::string_view> target = attribute_value(ref.attrs, "target");
    if (!target) return text;
    // Only leading "#"s are stripped, so "#a#b" gives "a#b". A target made only of "#" gives an
    // empty string rather than the ref's text, and cross_references then drops that ref.
    const std::size_t kept = target->find_first_not_of('#');
    return kept == std::string_view::npos ? std::string() : std::string(target->substr(kept));
}

// The cross-references of an xr from `start` on: each ref a ">" monosim,
// each lbl its text and a space; anything else is dropped.
Result<TeiInlines> cross_references(TeiContext& context, std::size_t start,
                                             std::optional<std::string> genos) {
    std::vector<Inline> inlines;
    for (std::size_t i = start; context.tokens.has(i);) {
        // This stops at the first `</xr>` token. An `xr` nested inside this one would end the run
        // early.
        if (is_close(context.tokens[i], "xr")) return TeiInlines{std::move(inlines), {}, i + 1, {}};
        const auto* open = std::get_if<XmlOpen>(&context.tokens[i]);
        // Only start tags of ref and lbl are read. Every other token is stepped over one at a
        // time, so a ref inside an unknown element is still found and text written directly in the
        // xr is lost.
        if (open == nullptr || (open->name != "ref" && open->name != "lbl")) {
            ++i;
            continue;
        }
        Result<ElementText> text = plain_text_at(context, i, *open);
        if (!text) return std::move(text).error();
        // plain_text_at's `next` moves past the element's end tag, so the element's children are
        // not visited again.
        i = text->next;
        if (open->name == "lbl") {
            // The added space keeps a label apart from the ref monosim after it. An empty label
            // adds nothing.
            if (!text->text.empty()) inlines.emplace_back(Inline::Text{std::move(text->text) + " "});
            continue;
        }
        std::string target = ref_target(*open, std::move(text->text));
        // A ref with no usable target and no text adds no monosim.
        if (target.empty()) continue;
        inlines.emplace_back(Inline::Monosim{">", std::move(target), Suffix{std::nullopt, genoses_of(genos)}});
    }
    // The tokens ran out before `</xr>`.
    return tei_unterminated_error("xr");
}

}  // namespace

Result<TeiInlines> import_tei_mixed_content(TeiContext& context, std::size_t start,
                                                     std::string_view close_name) {
    // Each mixed-content run enters one more level of context.import. If entering fails, its error
    // is returned before any token is read.
    Result<NestingDepth::Level> level = context.import.enter();
    if (!level) return std::move(level).error();
    std::vector<Inline> inlines;
    for (std::size_t i = start; context.tokens.has(i);) {
        if (is_close(context.tokens[i], close_name)) {
            // The run's edges are trimmed here and reported in the result, so the caller decides
            // whether a space stands next to this run. Text inside the run keeps its own spacing.
            const TrimmedEdges edges = trim_run_edges(inlines);
            isolate_trailing_backslashes(inlines);
            return TeiInlines{std::move(inlines), {}, i + 1, edges};
        }
        Result<TeiInlines> child = import_tei_dictionary_child(context, i);
        if (!child) return std::move(child).error();
        // The child's edges show whether white space was trimmed from it. append_separated uses
        // them to put at most one space between it and its neighbours.
        append_separated(inlines, std::move(child->inlines), child->edges);
        i = child->next;
    }
    // The tokens ran out before the closing tag `close_name`.
    return tei_unterminated_error(close_name);
}

Result<TeiInlines> import_tei_dictionary_child(TeiContext& context, std::size_t index) {
    const XmlToken& token = context.tokens[index];
    // Start tags are converted as elements. Any other token is treated as text or as nothing.
    if (std::holds_alternative<XmlOpen>(token)) return import_tei_sense_element(context, index);
    // A blank text is nothing but the white space trimmed off it: it keeps
    // apart the elements on either side, with one space at most.
    std::vector<Inline> inlines;
    TrimmedEdges edges;
    if (const auto* text = std::get_if<XmlText>(&token)) {
        // When the text collapses to nothing, no inline is added, and the trimmed edges alone
        // record that white space stood here.
        std::string running = tei_text(text->text);
        if (!running.empty()) inlines.emplace_back(Inline::Text{std::move(running)});
        edges = trim_run_edges(inlines);
    }
    // End tags and any other tokens give no inlines and move on by one token.
    return TeiInlines{std::move(inlines), {}, index + 1, edges};
}

Result<TeiInlines> import_tei_sense_element(TeiContext& context, std::size_t index) {
    const auto* open = std::get_if<XmlOpen>(&context.tokens[index]);
    // A stray token or a self-closing tag gives nothing, so an empty `<usg/>` adds no "[" sim.
    if (open == nullptr || open->self_closing) return TeiInlines{{}, {}, index + 1, {}};
    const std::string_view name = open->name;
    const std::optional<std::string_view> type = attribute_value(open->attrs, "type");
    if (name == "xr") return cross_references(context, index + 1, xr_type_genos(type));
    // A cit without a type is read as an example, so its quotes become "~" sims rather than
    // translations.
    if (name == "cit") return import_tei_dictionary_cit(context, index + 1, type.value_or("example"));
    if (is_grammatical_word(name)) {
        // The grammatical word's text is read as plain text up to its own end tag and becomes the
        // only child of a "&" sim.
        Result<ElementText> text = context.tokens.plain_text(index + 1, name);
        if (!text) return std::move(text).error();
        return TeiInlines{{one_char_sim('&', {Inline::Text{std::move(text->text)}})}, {}, text->next, {}};
    }
    // Every remaining element is read as mixed content up to its own end tag. Only usg, quote and
    // mentioned are wrapped afterwards; any other element is unwrapped into its content.
    Result<TeiInlines> content = import_tei_mixed_content(context, index + 1, name);
    if (!content) return content;
    if (name == "usg") {
        // The usage type picks the genos, for example type="register" gives "reg". A missing or
        // unknown type gives a "[" sim with no genos.
        const std::optional<std::string> genos = type ? usg_type_genos(*type) : std::nullopt;
        content->inlines = {one_char_sim('[', std::move(content->inlines), genoses_of(genos))};
    } else if (name == "quote" || name == "mentioned") {
        content->inlines = {one_char_sim('~', std::move(content->inlines))};
    }
    // The edges and next index of the wrapped content are kept, so the sim is spaced like the text
    // it came from.
    return content;
}

Result<TeiInlines> import_tei_dictionary_cit(TeiContext& context, std::size_t start,
                                                      std::string_view type) {
    Result<NestingDepth::Level> level = context.import.enter();
    if (!level) return std::move(level).error();
    // A translation is its own sim, marked with the language it is in.
    const bool translation = type == "translation" || type == "translationEquivalent";
    std::vector<Inline> inlines;
    for (std::size_t i = start; context.tokens.has(i);) {
        // A nested cit is read through import_tei_dictionary_child and consumes its own `</cit>`,
        // so the first `</cit>` reached here belongs to this element.
        if (is_close(context.tokens[i], "cit")) return TeiInlines{std::move(inlines), {}, i + 1, {}};
        const auto* open = std::get_if<XmlOpen>(&context.tokens[i]);
        if (open != nullptr && open->name == "quote") {
            // A self-closing quote gives an empty sim.
            Result<TeiInlines> quote = content_at(context, i, *open);
            if (!quote) return quote;
            i = quote->next;
            if (!translation) {
                push_separated(inlines, one_char_sim('~', std::move(quote->inlines)), quote->edges);
                continue;
            }
            // `xml:lang` takes precedence over `lang`. When neither is present, the translation
            // sim has no genos.
            std::optional<std::string_view> language = attribute_value(open->attrs, "xml:lang");
            if (!language) language = attribute_value(open->attrs, "lang");
            // writable_genos turns the language code into the genos.
            std::optional<std::string> genos = language ? writable_genos(*language) : std::nullopt;
            push_separated(inlines, one_char_sim('\'', std::move(quote->inlines), genoses_of(std::move(genos))),
                           quote->edges);
            continue;
        }
        if (open != nullptr && (open->name == "bibl" || open->name == "author")) {
            Result<ElementText> text = plain_text_at(context, i, *open);
            if (!text) return std::move(text).error();
            i = text->next;
            // An empty bibl or author adds neither the space nor the sim.
            if (text->text.empty()) continue;
            inlines.emplace_back(Inline::Text{" "});
            // A bibl and an author both become a "," sim with the genos "author", set one space
            // after what came before.
            inlines.push_back(one_char_sim(',', {Inline::Text{std::move(text->text)}}, {"author"}));
            continue;
        }
        // Anything else (a usage, a label, a nested citation, text) is read
        // as in a sense.
        if (std::holds_alternative<XmlClose>(context.tokens[i])) {
            ++i;
            continue;
        }
        Result<TeiInlines> child = import_tei_dictionary_child(context, i);
        if (!child) return child;
        append_separated(inlines, std::move(child->inlines), child->edges);
        i = child->next;
    }
    // The tokens ran out before `</cit>`.
    return tei_unterminated_error("cit");
}

std::optional<std::string> usg_type_genos(std::string_view type) {
    struct Row {
        std::string_view type;
        std::string_view genos;
    };
    static constexpr std::array<Row, 13> table = {{
        {"dom", "dom"}, {"domain", "dom"}, {"hint", "dom"},
        {"geo", "geo"}, {"geographic", "geo"},
        {"reg", "reg"}, {"register", "reg"}, {"style", "reg"}, {"plev", "reg"},
        {"time", "time"}, {"temporal", "time"},
        {"lang", "lang"}, {"language", "lang"},
    }};
    // The lookup compares exact, case-sensitive strings, for example "plev" gives "reg" and "Plev"
    // gives none.
    for (const Row& row : table) {
        if (row.type == type) return std::string(row.genos);
    }
    return std::nullopt;
}

// The sim is the only inline in the paragraph and has no onym. `symbol` is copied into the sim as
// given.
Block form_sim_node(std::string_view symbol, std::vector<Inline> children, std::vector<std::string> genoses) {
    std::vector<Inline> sim;
    sim.emplace_back(Inline::EndoSimmere{std::string(symbol), std::move(children),
                                         Suffix{std::nullopt, std::move(genoses)}, true});
    return Block::Paragraph{std::move(sim)};
}

Inline one_char_sim(char symbol, std::vector<Inline> children, std::vector<std::string> genoses) {
    // `std::string(1, symbol)` builds the one-character symbol string.
    return Inline::EndoSimmere{std::string(1, symbol), std::move(children),
                               Suffix{std::nullopt, std::move(genoses)}, true};
}

}  // namespace ilvex
