/*
 * Turns a verse quotation, from just after its start tag to its end tag, into one run of inlines:
 * its lines are joined by " / ", nested q and quote elements become quotation endo-simmeres, and
 * the blocks given by nested conversions are gathered beside the run. import_tei_quote enters one
 * nesting level and runs a QuoteWalk. The walk joins the trimmed texts by single spaces, passes
 * over lg and sp end tags, and hands each start tag to element. element drops gaps, page breaks,
 * milestones and notes, or converts the content through import_tei_inlines or a nested
 * import_tei_quote.
 */
#include "endo/tei/tei_quote.hpp"

#include <string>
#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/tei/tei_inlines.hpp"
#include "endo/tei/tei_milestone.hpp"
#include "endo/tei/tei_tokens.hpp"
#include "endo/whitespace.hpp"

namespace ilvex {
namespace {

// The symbol of the endo-simmere that each q or quote element becomes.
constexpr std::string_view quotation_symbol = "\"\"";

class QuoteWalk {
public:
    explicit QuoteWalk(TeiContext& context) : context_(context) {}

    // Stops at the first quote end tag met at this level, because a nested quote's end tag is read
    // by its own walk. Example: the texts " sing " and "of arms" give "sing", " ", "of arms".
    Result<TeiInlines> run(std::size_t start) {
        TeiTokens& tokens = context_.tokens;
        std::size_t i = start;
        while (true) {
            if (!tokens.has(i)) return context_.error("unterminated verse <quote>");
            const XmlToken& token = tokens[i];
            if (const auto* piece = std::get_if<XmlText>(&token)) {
                const std::string value = tei_text(piece->text);
                const std::string_view trimmed = unicode::trim(value);
                // A blank text adds nothing, so it puts no space before the next element.
                if (!trimmed.empty()) {
                    if (!run_.empty()) push_text(" ");
                    push_text(std::string(trimmed));
                }
                ++i;
                continue;
            }
            if (const auto* end = std::get_if<XmlClose>(&token)) {
                if (end->name == "quote") {
                    return TeiInlines{std::move(run_), std::move(blocks_), i + 1, {}};
                }
                // lg and sp start tags are passed over in element, so their end tags are passed
                // over here too; any other end tag is refused.
                if (end->name != "lg" && end->name != "sp") return unsupported(i);
                ++i;
                continue;
            }
            Result<std::size_t> next = element(i);
            if (!next) return std::move(next).error();
            i = *next;
        }
    }

private:
    void push_text(std::string value) { run_.emplace_back(Inline::Text{std::move(value)}); }

    Error unsupported(std::size_t i) const {
        return context_.error("unsupported " + format_xml_token(context_.tokens[i]) + " in a verse quote");
    }

    // A nested conversion of the element at `i`: its blocks kept here, its
    // inlines given back.
    Result<TeiInlines> content(std::size_t i) {
        // The element's own name is given as the close, so the nested conversion stops at its end
        // tag.
        Result<TeiInlines> converted = import_tei_inlines(context_, i + 1, std::get<XmlOpen>(context_.tokens[i]).name);
        if (converted) {
            for (Block& block : converted->blocks) blocks_.push_back(std::move(block));
            // The blocks are now held in blocks_, so the result carries only inlines back.
            converted->blocks.clear();
        }
        return converted;
    }

    void append(std::vector<Inline>&& items) {
        for (Inline& item : items) run_.push_back(std::move(item));
    }

    Result<std::size_t> element(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        const XmlOpen& open = std::get<XmlOpen>(tokens[i]);
        const std::string_view name = open.name;
        // These containers add nothing of their own; the walk reads their children next.
        if (name == "lg" || name == "sp") return i + 1;
        if (name == "gap" || name == "pb" || name == "milestone") {
            if (name == "gap") push_text("\u2026");
            if (name == "milestone") {
                if (std::optional<Inline> milestone = tei_milestone_element(open)) {
                    run_.push_back(std::move(*milestone));
                } else {
                    push_text(" ");
                }
            }
            // Also takes an end tag that directly follows, so `<pb></pb>` is read whole.
            return after_own_close(tokens, i);
        }
        const bool known = name == "l" || name == "q" || name == "quote" || name == "speaker" ||
                           name == "placeName" || name == "bibl" || name == "note";
        if (!known) return unsupported(i);
        if (open.self_closing) return i + 1;
        // A note is dropped whole, leaving neither a callout nor a footnote block.
        if (name == "note") return tokens.skip(i + 1, name);
        // Decides the separator: the lines "a" and "b" give "a", " / ", "b", and a first line gets
        // none.
        const bool run_empty = run_.empty();
        Result<TeiInlines> converted = name == "quote" ? import_tei_quote(context_, i + 1) : content(i);
        if (!converted) return std::move(converted).error();
        std::vector<Inline> inner = std::move(converted->inlines);
        if (name == "quote") {
            // A nested quote's blocks come from its own walk; content has already kept those of
            // the other elements.
            for (Block& block : converted->blocks) blocks_.push_back(std::move(block));
        }
        if (name == "l" || name == "q" || name == "quote") trim_inlines(inner);
        if (name == "l" || name == "quote" || name == "speaker") {
            if (!run_empty) push_text(" / ");
        } else if (name == "bibl" && !run_empty) {
            push_text(" ");
        }
        if (name == "q" || name == "quote") {
            run_.emplace_back(Inline::EndoSimmere{std::string(quotation_symbol), std::move(inner), {}, true});
        } else {
            append(std::move(inner));
        }
        if (name == "bibl") push_text(" ");
        return converted->next;
    }

    TeiContext& context_;
    std::vector<Inline> run_;
    std::vector<Block> blocks_;
};

}  // namespace

Result<TeiInlines> import_tei_quote(TeiContext& context, std::size_t start) {
    // The level is held until the walk returns, so nested quotes count against the depth limit; if
    // entering fails, no token is read.
    Result<NestingDepth::Level> level = context.import.enter();
    if (!level) return std::move(level).error();
    return QuoteWalk(context).run(start);
}

}  // namespace ilvex
