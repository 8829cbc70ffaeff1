/*
 * Turns the TEI elements of running text into a run of inlines, plus the note blocks found inside
 * it. A static table gives each element name a Form. InlineWalk reads tokens from a start index up
 * to its own end tag and sends each start tag to a handler: the handler either wraps the content
 * in an endo-simmere, appends it with separating space, flattens it, or skips it. Handlers recurse
 * through import_tei_inlines, which enters a nesting level first. A paragraph's walk may instead
 * feed a shared TrimmedItemParts: it releases tokens as it reads, and inner walks share its items
 * and blocks. The context's note count lets discarded content have its notes dropped.
 */
#include "endo/tei/tei_inlines.hpp"

#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/import_errors.hpp"
#include "endo/import_sink.hpp"
#include "endo/tei/tei_milestone.hpp"
#include "endo/tei/tei_notes.hpp"
#include "endo/tei/tei_quote.hpp"
#include "endo/tei/tei_tokens.hpp"
#include "endo/trimmed_item_parts.hpp"
#include "endo/tree_builders.hpp"
#include "endo/whitespace.hpp"
#include "endo/writable.hpp"

namespace ilvex {
namespace {

// What an element does in running text.
enum class Form {
    // Only Container adds a space of its own, and only when the run already holds something.
    // Transparent, Bibl and Line content is appended with its own trimmed edges.
    Container,    // set off by a space from what precedes it
    Transparent,  // its content, nothing added
    Emphasis,
    Highlight,
    Title,
    Term,
    Foreign,
    // For example, <sic>x</sic> becomes a "," endo-simmere holding "x" with genos "sic".
    Annotation,  // "," with the element's name as genos
    Q,
    Said,
    SoCalled,
    Quote,
    Stage,
    Bibl,
    Line,
    // Each of these adds one " " item and skips to past its own end, if it has one.
    Break,        // lb, pb: a space
    SilentBreak,  // anchor, delSpan, addSpan: nothing
    Gap,
    Milestone,
    App,
    Skipped,
    Cit,
    Figure,
    Note,
    Reference,
    List,
    Choice,
};

// The table is built once, on first use. Its keys view string literals, so lookups by string_view
// never dangle. A name missing from it is an unsupported inline.
const std::unordered_map<std::string_view, Form>& forms() {
    static const std::unordered_map<std::string_view, Form> table = [] {
        std::unordered_map<std::string_view, Form> t;
        for (const char* name : {"p", "ab", "div", "text", "body", "head", "opener", "closer", "salute", "signed",
                                 "dateline"}) {
            // Elements of these names become Container: a space goes before their content when the
            // run is not empty.
            t.emplace(name, Form::Container);
        }
        for (const char* name :
             {"s", "w", "rs", "ex", "add", "num", "seg", "name", "date", "time", "span", "abbr", "expan", "author",
              "orgName", "measure", "surname", "genName", "addName", "persName", "forename", "roleName", "nameLink",
              "placeName", "dateRange", "mentioned"}) {
            // Elements of these names are Transparent: their content is appended with its own
            // edges and nothing wraps it.
            t.emplace(name, Form::Transparent);
        }
        for (const char* name : {"gloss", "label", "sic", "corr", "supplied", "unclear", "del"}) {
            t.emplace(name, Form::Annotation);
        }
        for (const char* name : {"reg", "idno", "space", "desc", "listPerson", "castList", "castGroup"}) {
            // Elements of these names are Skipped: they are passed over whole, content included.
            t.emplace(name, Form::Skipped);
        }
        for (const char* name : {"anchor", "delSpan", "addSpan"}) t.emplace(name, Form::SilentBreak);
        t.emplace("emph", Form::Emphasis);
        t.emplace("hi", Form::Highlight);
        t.emplace("title", Form::Title);
        t.emplace("term", Form::Term);
        t.emplace("foreign", Form::Foreign);
        t.emplace("q", Form::Q);
        t.emplace("said", Form::Said);
        t.emplace("soCalled", Form::SoCalled);
        t.emplace("quote", Form::Quote);
        t.emplace("stage", Form::Stage);
        t.emplace("bibl", Form::Bibl);
        t.emplace("l", Form::Line);
        t.emplace("lb", Form::Break);
        t.emplace("pb", Form::Break);
        t.emplace("gap", Form::Gap);
        t.emplace("milestone", Form::Milestone);
        t.emplace("app", Form::App);
        t.emplace("cit", Form::Cit);
        t.emplace("figure", Form::Figure);
        t.emplace("note", Form::Note);
        t.emplace("ref", Form::Reference);
        t.emplace("ptr", Form::Reference);
        t.emplace("list", Form::List);
        t.emplace("choice", Form::Choice);
        return t;
    }();
    return table;
}

// End tags of elements that running text may be cut by without harm.
bool ignored_close(std::string_view name) {
    // These end tags may turn up inside running text without matching the walk's own element, for
    // example the </cit> left after a <cit> start tag is stepped past. Any other stray end tag is
    // an error.
    for (const char* ignored : {"cit", "l", "p", "q", "sp", "note", "quote", "person", "persName"}) {
        if (name == ignored) return true;
    }
    return false;
}

// Two quote marks: the symbol of every quotation endo-simmere made here (q, said, soCalled,
// quote).
constexpr std::string_view quotation_symbol = "\"\"";
// The text put in place of a gap: a horizontal ellipsis in brackets, and the only non-ASCII
// constant this file adds.
constexpr std::string_view gap_text = "[\u2026]";

// Builds an endo-simmere from `symbol`, its children and a suffix that holds only the genoses. The
// trailing flag is always true here.
Inline sim(std::string_view symbol, std::vector<Inline> children, std::vector<std::string> genoses = {}) {
    return Inline::EndoSimmere{std::string(symbol), std::move(children), Suffix{std::nullopt, std::move(genoses)},
                               true};
}

Inline text(std::string value) { return Inline::Text{std::move(value)}; }

// Moves every block of `from` onto the end of `to`; `from` is left with moved-from elements.
void append(std::vector<Block>& to, std::vector<Block>&& from) {
    for (Block& block : from) to.push_back(std::move(block));
}

void append(std::vector<Inline>& to, std::vector<Inline>&& from) {
    for (Inline& item : from) to.push_back(std::move(item));
}

// The message names the token and quotes the text near it, so a failing document points to where
// it failed.
Error unsupported_inline(const TeiContext& context, std::size_t index) {
    std::string message = "unsupported ";
    message += format_xml_token(context.tokens[index]);
    message += " inline (near: \"...";
    message += context.tokens.near_text(index);
    message += "\")";
    return context.error(message);
}

// Removes every note callout from `inlines` and their nested content.
void strip_callouts(std::vector<Inline>& inlines) {
    // Callouts are deixes with symbol "^". Only those are removed; other deixes stay.
    std::erase_if(inlines, [](const Inline& item) {
        const auto* deixis = std::get_if<Inline::Deixis>(&item.node);
        return deixis != nullptr && deixis->symbol == "^";
    });
    // Callouts may sit at any depth, inside endo-simmeres or diaphanes, so the strip recurses into
    // both.
    for (Inline& item : inlines) {
        if (auto* endo = std::get_if<Inline::EndoSimmere>(&item.node)) strip_callouts(endo->children);
        if (auto* diaphane = std::get_if<Inline::Diaphane>(&item.node)) strip_callouts(diaphane->children);
    }
}

// The endo-simmere an element of `form` makes of its content, as it opens
// (no content yet); nothing for a form that makes none.
std::optional<Inline> sim_of(Form form, const XmlOpen& open) {
    // Forms without a case here (Container, Transparent, Bibl, Line and the forms handled on their
    // own) yield nothing.
    switch (form) {
        case Form::Emphasis:
            return sim("/", {});
        case Form::Highlight: {
            const auto rend = attribute_value(open.attrs, "rend");
            // Only rend "b" or "bold" gives strong "*". Any other rend, or none, gives "/".
            const bool strong = rend && (*rend == "b" || *rend == "bold");
            return sim(strong ? "*" : "/", {});
        }
        case Form::Title:
            return sim("/", {}, {"title"});
        case Form::Term:
            return sim("/", {}, {"term"});
        case Form::Foreign: {
            std::vector<std::string> genoses = {"foreign"};
            if (const auto lang = attribute_value(open.attrs, "xml:lang")) {
                // A language that writable_genos cannot turn into a genos is dropped; "foreign"
                // stays either way.
                if (std::optional<std::string> genos = writable_genos(*lang)) genoses.push_back(std::move(*genos));
            }
            return sim("/", {}, std::move(genoses));
        }
        case Form::Annotation:
            return sim(",", {}, {open.name});
        case Form::Q: {
            std::vector<std::string> genoses;
            // Only whether a "who" attribute is present counts, not its value.
            if (attribute_value(open.attrs, "who")) genoses.emplace_back("said");
            return sim(quotation_symbol, {}, std::move(genoses));
        }
        case Form::Said:
            return sim(quotation_symbol, {}, {"said"});
        case Form::SoCalled:
            return sim(quotation_symbol, {});
        case Form::Stage:
            return sim(":(", {});
        default:
            return std::nullopt;
    }
}

// One walk of running text: the run being built and the blocks beside it.
class InlineWalk {
public:
    // The walk of a figure's own content also reads its graphics and its
    // description.
    InlineWalk(TeiContext& context, std::string_view close, bool figure = false)
        : context_(context), close_(close), figure_(figure) {}

    // A paragraph's walk, in parts (see tei_paragraph_inlines): its items
    // go to `items`, the note bodies met in them to `blocks`.
    void hand_on_parts(TrimmedItemParts& items, std::vector<Block>& blocks) {
        // Once these are set, items() and blocks() point into the shared parts, and every walk
        // made for this paragraph writes there too.
        shared_ = &items;
        shared_blocks_ = &blocks;
    }

    // Reads tokens from `start` until the end tag named close_, and gives the run, its trimmed
    // edges, its blocks and the index just past that end tag. It fails on running out of tokens or
    // on a stray end tag outside ignored_close.
    Result<TeiInlines> run(std::size_t start) {
        TeiTokens& tokens = context_.tokens;
        std::size_t i = start;
        while (true) {
            if (shared_ != nullptr) {
                // Tokens before `i` are let go of, so the walk never looks back at them. Anything
                // it still needs (such as the close name) must be owned.
                tokens.release(i);
                // A milestone met before becomes a space as its part goes
                // on (see TeiParagraphParts): an item whose content ends in
                // one waits for more before its opener is written, which
                // depends on how its content begins.
                const bool ends_in_milestone = !items().empty() && items().back().kind() == InlineKind::Milestone;
                if (!ends_in_milestone || shared_->innermost_in_sink()) shared_->hand_on_if_ready();
            }
            // Running out of tokens before the end tag of close_ is an error named after the
            // element.
            if (!tokens.has(i)) return tei_unterminated_error(close_);
            const XmlToken& token = tokens[i];
            if (const auto* piece = std::get_if<XmlText>(&token)) {
                std::string value = tei_text(piece->text);
                // Text that tei_text reduces to nothing adds no item.
                if (!value.empty()) items().push_back(text(std::move(value)));
                ++i;
            } else if (const auto* end = std::get_if<XmlClose>(&token)) {
                if (end->name == close_) {
                    // The end tag itself is consumed: the caller goes on just past it.
                    out_.next = i + 1;
                    // An item opened in parts is closed by the walk that
                    // opened it.
                    if (opened_) return std::move(out_);
                    // The outermost paragraph walk takes whatever has not yet gone on in parts,
                    // with its edges and the note blocks collected since the last part.
                    if (shared_ != nullptr) {
                        TrimmedInlines rest = shared_->take();
                        out_.inlines = std::move(rest.inlines);
                        out_.edges = rest.edges;
                        out_.blocks = std::move(*shared_blocks_);
                    } else {
                        // A plain walk trims white space at both ends of its own run and records
                        // whether any was removed, so the caller can put a space there.
                        out_.edges = trim_run_edges(out_.inlines);
                    }
                    return std::move(out_);
                }
                // A mismatched end tag in ignored_close is stepped over; any other is an error.
                if (!ignored_close(end->name)) return unsupported_inline(context_, i);
                ++i;
            } else {
                // Every token that is neither text nor an end tag is handled as an element start.
                Result<std::size_t> next = element(i);
                if (!next) return std::move(next).error();
                i = *next;
            }
        }
    }

private:
    // Where items go: the shared paragraph parts when set, else this walk's own result.
    std::vector<Inline>& items() { return shared_ != nullptr ? shared_->items() : out_.inlines; }
    std::vector<Block>& blocks() { return shared_blocks_ != nullptr ? *shared_blocks_ : out_.blocks; }
    // Whether the run holds nothing yet, counting items gone on in parts.
    bool nothing_read() { return shared_ != nullptr ? shared_->nothing_read() : out_.inlines.empty(); }

    // An endo-simmere of a paragraph read in parts, opened before its
    // content is read, which may go on in parts in turn. The start tag at
    // `i` is let go of as the content is read.
    Result<std::size_t> opened_item(std::size_t i, Inline item) {
        // The returned level is held until this method returns, so the content's depth counts
        // against the nesting limit.
        Result<NestingDepth::Level> level = context_.import.enter();
        if (!level) return std::move(level).error();
        // The inner walk's close name is copied from the start tag before that tag can be
        // released.
        InlineWalk inner(context_, std::get<XmlOpen>(context_.tokens[i]).name);
        inner.hand_on_parts(*shared_, *shared_blocks_);
        inner.opened_ = true;
        // The item opens in the shared parts before its content is read, so that content may be
        // handed on in parts within it. close() ends it after the content.
        shared_->open(std::move(item));
        Result<TeiInlines> content = inner.run(i + 1);
        if (!content) return std::move(content).error();
        shared_->close();
        return content->next;
    }

    // What the element `name` does here: a figure's description is running
    // text of its own.
    std::optional<Form> form_of(std::string_view name) const {
        // Inside a figure walk, figDesc reads as a Container, which sets the description a space
        // apart; elsewhere it is unsupported.
        if (figure_ && name == "figDesc") return Form::Container;
        const auto found = forms().find(name);
        if (found == forms().end()) return std::nullopt;
        return found->second;
    }

    // Converts the element whose start tag is at `i`; gives where to go on.
    Result<std::size_t> element(std::size_t i) {
        const XmlOpen& open = std::get<XmlOpen>(context_.tokens[i]);
        if (figure_ && open.name == "graphic") return graphic(i);
        const std::optional<Form> found = form_of(open.name);
        if (!found) return unsupported_inline(context_, i);
        const Form form = *found;
        switch (form) {
            case Form::Break:
                items().push_back(text(" "));
                // lb and pb add a single space whatever they hold, and skip to past their own end.
                return after_own_close(context_.tokens, i);
            case Form::SilentBreak:
                return after_own_close(context_.tokens, i);
            case Form::Cit:
                // Only the cit start tag is consumed. Its content is read as the walk's own
                // running text, and its end tag is passed over by ignored_close.
                return i + 1;
            case Form::Gap:
                items().push_back(text(std::string(gap_text)));
                return after_element(i);
            case Form::Milestone:
                if (std::optional<Inline> milestone = tei_milestone_element(open)) {
                    items().push_back(std::move(*milestone));
                } else {
                    // A milestone that tei_milestone_element makes nothing of still keeps the
                    // words around it apart with a space.
                    items().push_back(text(" "));
                }
                return after_element(i);
            case Form::Skipped:
                return after_element(i);
            case Form::App:
                return app(i);
            case Form::Note:
                return note(i);
            case Form::Reference:
                return reference(i);
            case Form::List:
                return list(i);
            case Form::Choice:
                return choice(i);
            case Form::Quote:
                return quote(i);
            case Form::Figure:
                return figure(i);
            default:
                break;
        }
        // A self-closing element that reaches here has no content, so it adds nothing, not even an
        // empty wrapper.
        if (open.self_closing) return i + 1;
        if (std::optional<Inline> item = sim_of(form, open)) {
            // In a paragraph read in parts, the wrapper opens before its content so the content
            // can go on in parts.
            if (shared_ != nullptr) return opened_item(i, std::move(*item));
            // Otherwise the content is read whole, its blocks kept, and the wrapper filled and set
            // apart by the content's trimmed edges.
            Result<TeiInlines> content = import_tei_inlines(context_, i + 1, open.name);
            if (!content) return std::move(content).error();
            append(blocks(), std::move(content->blocks));
            *enclosed_items(*item) = std::move(content->inlines);
            push_separated(items(), std::move(*item), content->edges);
            return content->next;
        }
        // Taken before the content is read, so the content itself never counts as text that
        // precedes it.
        const bool run_empty = nothing_read();
        if (form == Form::Container && !run_empty) items().push_back(text(" "));
        Result<TeiInlines> content = import_tei_inlines(context_, i + 1, open.name);
        if (!content) return std::move(content).error();
        append(blocks(), std::move(content->blocks));
        std::vector<Inline> inner = std::move(content->inlines);
        const TrimmedEdges edges = content->edges;
        switch (form) {
            case Form::Bibl: {
                // A bibl gets a space before it unless the run already ends in white space. A last
                // item that is not text, for example markup, always counts as not ending in white
                // space.
                if (!run_empty) {
                    // Items that went on in parts end in markup.
                    const auto* last = items().empty() ? nullptr : std::get_if<Inline::Text>(&items().back().node);
                    if (last == nullptr || !ends_with_whitespace(last->text)) items().push_back(text(" "));
                }
                append(items(), std::move(inner));
                // A bibl is always followed by a space, whatever comes next.
                items().push_back(text(" "));
                break;
            }
            case Form::Line: {
                // The separator sets the line off before it; after it, the
                // white space it ended with does.
                const bool white_end = trim_inlines(inner).end || edges.end;
                if (!run_empty) items().push_back(text(" / "));
                append_separated(items(), std::move(inner), {false, white_end});
                break;
            }
            default:  // Container, Transparent
                append_separated(items(), std::move(inner), edges);
                break;
        }
        return content->next;
    }

    // A figure in running text has no block to be: its words (caption,
    // description, the text it holds) and the targets of its graphics stand
    // in the run, a space apart from the text around it.
    Result<std::size_t> figure(std::size_t i) {
        // A self-closing figure contributes nothing.
        if (std::get<XmlOpen>(context_.tokens[i]).self_closing) return i + 1;
        Result<NestingDepth::Level> level = context_.import.enter();
        if (!level) return std::move(level).error();
        // The figure's content, graphics and description included, is read by its own walk in
        // figure mode.
        Result<TeiInlines> content = InlineWalk(context_, "figure", true).run(i + 1);
        if (!content) return std::move(content).error();
        const std::size_t next = content->next;
        const bool words = !content->inlines.empty();
        // A figure that gave any words is set a space apart on both sides. An empty one touches
        // nothing.
        content->edges = {words, words};
        take(std::move(*content));
        return next;
    }

    // A graphic of a figure: its target, a space apart from its neighbours.
    Result<std::size_t> graphic(std::size_t i) {
        const XmlOpen& open = std::get<XmlOpen>(context_.tokens[i]);
        if (const auto url = attribute_value(open.attrs, "url")) {
            // The target goes through writable_parameter before it becomes a link. A graphic
            // without a url adds nothing.
            push_separated(items(), link_inline(writable_parameter(*url)), {true, true});
        }
        return after_own_close(context_.tokens, i);
    }

    // Past the element at `i`, its content skipped.
    Result<std::size_t> after_element(std::size_t i) {
        const XmlOpen& open = std::get<XmlOpen>(context_.tokens[i]);
        if (open.self_closing) return i + 1;
        // Skips the content through to the matching end tag and gives the index past it.
        return context_.tokens.skip(i + 1, open.name);
    }

    // Appends content that stands unwrapped, with `more` after it (what the
    // element adds to its text), apart from its neighbours as its text was.
    void take(TeiInlines&& content, std::vector<Inline> more = {}) {
        // `more` is appended before separation, so the edges of the content apply around content
        // and additions together.
        append(content.inlines, std::move(more));
        append_separated(items(), std::move(content.inlines), content.edges);
        append(blocks(), std::move(content.blocks));
    }

    // The edited text of a critical apparatus: its lemma, else its first
    // reading; the other readings are passed over unread.
    Result<std::size_t> app(std::size_t i) {
        // Two passes: the first notes where the first lem and the first rdg start and skips every
        // child whole. The second reads only the kept one, so notes in passed-over readings are
        // never made.
        TeiTokens& tokens = context_.tokens;
        if (std::get<XmlOpen>(tokens[i]).self_closing) return i + 1;
        std::optional<std::size_t> lemma;
        std::optional<std::size_t> first_reading;
        std::size_t j = i + 1;
        while (true) {
            if (!tokens.has(j)) return tei_unterminated_error("app");
            if (const auto* end = std::get_if<XmlClose>(&tokens[j])) {
                if (end->name == "app") break;
                // Stray end tags and text between the readings are passed over.
                ++j;
                continue;
            }
            const auto* open = std::get_if<XmlOpen>(&tokens[j]);
            if (open == nullptr) {
                ++j;
                continue;
            }
            if (open->name == "lem" && !lemma) lemma = j;
            if (open->name == "rdg" && !first_reading) first_reading = j;
            Result<std::size_t> next = after_element(j);
            if (!next) return next;
            j = *next;
        }
        // For example, <app><rdg>a</rdg><lem>b</lem></app> keeps "b". Without a lem it would keep
        // "a", and with neither child it adds nothing.
        if (const std::optional<std::size_t> kept = lemma ? lemma : first_reading) {
            Result<TeiInlines> content = tei_element_inlines(context_, *kept);
            if (!content) return std::move(content).error();
            take(std::move(*content));
        }
        // Goes on just past </app>, found by the scan.
        return j + 1;
    }

    // A note that import_tei_note turns into a footnote leaves its callout in the run and its body
    // among the blocks. A note that makes no footnote leaves nothing.
    Result<std::size_t> note(std::size_t i) {
        if (std::get<XmlOpen>(context_.tokens[i]).self_closing) return i + 1;
        Result<TeiNote> made = import_tei_note(context_, i + 1);
        if (!made) return std::move(made).error();
        if (made->footnote) {
            items().push_back(std::move(made->callout));
            blocks().push_back(std::move(*made->footnote));
        }
        return made->next;
    }

    // Whether a reference at `i` to `target` ("#id") is the callout of the
    // note right after it, which then makes the callout itself.
    bool is_note_callout(std::size_t i, std::string_view target) const {
        TeiTokens& tokens = context_.tokens;
        // A ref without a matching end tag is never a callout.
        const std::optional<std::size_t> close = context_.tokens.close_of(i);
        if (!close) return false;
        // White space alone may stand between the ref and the note.
        const std::size_t j = skip_blank_texts(tokens, *close + 1);
        if (!tokens.has(j)) return false;
        const auto* open = std::get_if<XmlOpen>(&tokens[j]);
        if (open == nullptr || open->name != "note") return false;
        const auto id = attribute_value(open->attrs, "xml:id");
        // For example, a ref with target "#n1" followed by <note xml:id="n1"> is its callout: the
        // note's own callout takes its place.
        return id && *id == target.substr(1);
    }

    Result<std::size_t> reference(std::size_t i) {
        const XmlOpen& open = std::get<XmlOpen>(context_.tokens[i]);
        const std::string target(attribute_value(open.attrs, "target").value_or(""));
        // A callout ref is dropped whole; the note after it is read as the next element.
        if (target.starts_with('#') && !open.self_closing && is_note_callout(i, target)) {
            return *context_.tokens.close_of(i) + 1;
        }
        Result<TeiInlines> content = tei_element_inlines(context_, i);
        if (!content) return std::move(content).error();
        const std::size_t next = content->next;
        if (target.starts_with('#')) {
            std::vector<Inline> reference;
            // An internal target "#id" adds a ">" monosim naming "id" after the ref's words.
            reference.push_back(Inline::Monosim{">", writable_inline_parameter(target.substr(1)), {}});
            take(std::move(*content), std::move(reference));
        } else if (!target.empty()) {
            const bool bare = content->inlines.empty();
            std::vector<Inline> link;
            // For example, <ref target="a.html">here</ref> gives "here (" link ")". A ref with no
            // words gives the bare link.
            if (!bare) link.push_back(text(" ("));
            link.push_back(link_inline(target));
            if (!bare) link.push_back(text(")"));
            take(std::move(*content), std::move(link));
        } else {
            // With no target at all, only the ref's words remain.
            take(std::move(*content));
        }
        return next;
    }

    // Flattens a list into the run. For example, text "Cast", then a list of items "A" and "B",
    // gives "Cast A; B": the first item gets a space only when the run already held something,
    // later ones "; ".
    Result<std::size_t> list(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        if (std::get<XmlOpen>(tokens[i]).self_closing) return i + 1;
        const std::string_view name = std::get<XmlOpen>(tokens[i]).name;
        bool first = true;
        std::size_t j = i + 1;
        while (true) {
            if (!tokens.has(j)) return tei_unterminated_error(name);
            const XmlToken& token = tokens[j];
            if (const auto* open = std::get_if<XmlOpen>(&token)) {
                const std::string_view child = open->name;
                if (child == "item" || child == "head" || child == "label" || child == "person") {
                    // An empty item adds no separator and does not count as the first.
                    if (open->self_closing) {
                        ++j;
                        continue;
                    }
                    Result<TeiInlines> content = import_tei_inlines(context_, j + 1, child);
                    if (!content) return std::move(content).error();
                    if (!first || !nothing_read()) items().push_back(text(first ? " " : "; "));
                    first = false;
                    j = content->next;
                    // The items are kept apart by the list's own separators.
                    append(items(), std::move(content->inlines));
                    append(blocks(), std::move(content->blocks));
                    continue;
                }
                if (child == "lb" || child == "pb" || child == "milestone") {
                    // Breaks and milestones inside the list are dropped; the separators already
                    // keep items apart.
                    j = after_own_close(tokens, j);
                    continue;
                }
            } else if (const auto* end = std::get_if<XmlClose>(&token)) {
                if (end->name == name) return j + 1;
            } else if (is_blank_text(token)) {
                ++j;
                continue;
            }
            // Anything else inside the list, such as non-blank text or another element, is an
            // error.
            return context_.error("unsupported " + format_xml_token(token) + " in an inline list");
        }
    }

    Result<std::size_t> choice(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        if (std::get<XmlOpen>(tokens[i]).self_closing) return i + 1;
        // The note count before the choice lets the notes made in either branch be dropped
        // afterwards.
        const std::uint64_t notes_before = context_.notes;
        TeiInlines preferred;
        TeiInlines alternative;
        std::size_t j = i + 1;
        while (true) {
            if (!tokens.has(j)) return context_.error("unterminated <choice>");
            const XmlToken& token = tokens[j];
            if (const auto* open = std::get_if<XmlOpen>(&token)) {
                const std::string_view child = open->name;
                const bool prefers = child == "corr" || child == "reg" || child == "expan";
                if (prefers || child == "sic" || child == "orig" || child == "abbr") {
                    Result<TeiInlines> content = tei_element_inlines(context_, j);
                    if (!content) return std::move(content).error();
                    // Note bodies of either branch are discarded; their callouts go later through
                    // drop_tei_notes.
                    content->blocks.clear();
                    (prefers ? preferred : alternative) = std::move(*content);
                    j = content->next;
                    continue;
                }
            } else if (const auto* end = std::get_if<XmlClose>(&token)) {
                if (end->name == "choice") {
                    // The preferred reading (corr, reg, expan) wins unless it gave no inlines. For
                    // example, <sic>teh</sic><corr>the</corr> keeps "the".
                    TeiInlines kept = preferred.inlines.empty() ? std::move(alternative) : std::move(preferred);
                    // Resets the note count, so notes made inside the choice leave no gap in
                    // numbering, and removes their callouts from the kept reading.
                    drop_tei_notes(context_, kept, notes_before);
                    take(std::move(kept));
                    return j + 1;
                }
            } else if (is_blank_text(token)) {
                ++j;
                continue;
            }
            // Any other child element or non-blank text inside <choice> is an error.
            return context_.error("unsupported " + format_xml_token(token) + " in <choice>");
        }
    }

    // A quotation: a verse quotation flattened into one run, or running
    // text edged like any content.
    Result<std::size_t> quote(std::size_t i) {
        TeiTokens& tokens = context_.tokens;
        const XmlOpen& open = std::get<XmlOpen>(tokens[i]);
        if (open.self_closing) return i + 1;
        // The first child that is not blank text decides whether this is verse.
        const std::size_t first = skip_blank_texts(tokens, i + 1);
        const auto* child = tokens.has(first) ? std::get_if<XmlOpen>(&tokens[first]) : nullptr;
        // A quote is verse when typed "verse" or when it begins with l, lg or sp, which
        // import_tei_quote flattens into one run.
        const bool verse = attribute_value(open.attrs, "type") == "verse" ||
                           (child != nullptr && (child->name == "l" || child->name == "lg" || child->name == "sp"));
        Result<TeiInlines> content = verse ? import_tei_quote(context_, i + 1) : import_tei_inlines(context_, i + 1, "quote");
        if (!content) return std::move(content).error();
        TrimmedEdges edges = content->edges;
        if (!verse) {
            // For prose, white space just inside the quote also sets it apart from its neighbours.
            // Verse keeps the edges its importer gave.
            const TrimmedEdges more = trim_inlines(content->inlines);
            edges = {edges.start || more.start, edges.end || more.end};
        }
        // Every quote, verse or prose, ends up wrapped in a quotation endo-simmere.
        push_separated(items(), sim(quotation_symbol, std::move(content->inlines)), edges);
        append(blocks(), std::move(content->blocks));
        return content->next;
    }

    // Borrowed: the context outlives every walk made on it.
    TeiContext& context_;
    // Owned: a paragraph's walk lets go of the start tag that names it.
    std::string close_;
    // Set only for a figure's own walk: graphic and figDesc are read only then.
    bool figure_;
    // The walk's result. When shared_ is set, only next, and on the outermost walk edges and
    // blocks, are filled in here.
    TeiInlines out_;
    // A paragraph read in parts: its items and the note bodies met in them
    // since its last part, which every walk inside it shares.
    TrimmedItemParts* shared_ = nullptr;
    std::vector<Block>* shared_blocks_ = nullptr;
    // An opened walk returns at its end tag without taking the shared parts, which belong to the
    // outermost paragraph walk.
    bool opened_ = false;  // the walk of an item opened in shared_
};

}  // namespace

Result<TeiInlines> import_tei_inlines(TeiContext& context, std::size_t start, std::string_view close) {
    // Each call nests one level deeper; the level is held while the walk runs, so deep nesting
    // fails with the import's depth error.
    Result<NestingDepth::Level> level = context.import.enter();
    if (!level) return std::move(level).error();
    return InlineWalk(context, close).run(start);
}

Result<TeiInlines> tei_element_inlines(TeiContext& context, std::size_t open) {
    const XmlOpen& tag = std::get<XmlOpen>(context.tokens[open]);
    // A self-closing element gives an empty run whose next is the token after it.
    if (tag.self_closing) return TeiInlines{{}, {}, open + 1, {}};
    return import_tei_inlines(context, open + 1, tag.name);
}

Result<TeiInlines> tei_paragraph_inlines(TeiContext& context, std::size_t open, TeiParagraphParts& parts,
                                         CompactBlocks& notes) {
    const XmlOpen& tag = std::get<XmlOpen>(context.tokens[open]);
    if (tag.self_closing) return TeiInlines{{}, {}, open + 1, {}};
    // The paragraph's nesting level is held until the whole paragraph has been walked.
    Result<NestingDepth::Level> level = context.import.enter();
    if (!level) return std::move(level).error();
    // The note bodies met before a part go to `notes` with it.
    std::vector<Block> blocks;
    // Backslashes are not isolated in these parts.
    TrimmedItemParts::Treatment treatment;
    treatment.isolate_backslashes = false;
    // Each part that goes on is treated by `parts`, and the note bodies met before it follow it
    // into `notes`, keeping notes next to the text that called them.
    treatment.each_part = [&](std::vector<Inline>& part, std::size_t opens) {
        parts.treat_part(part, opens);
        for (Block& note : blocks) notes.push(std::move(note));
        blocks.clear();
    };
    treatment.each_rest = [&](std::vector<Inline>& rest) { parts.treat_rest(rest); };
    // The items hand their parts to the paragraph's sink, so the run can be written out before the
    // paragraph ends.
    TrimmedItemParts items(&parts.parts_sink(), std::move(treatment));
    InlineWalk walk(context, tag.name);
    walk.hand_on_parts(items, blocks);
    return walk.run(open + 1);
}

Result<TeiInlines> tei_element_inlines_without_notes(TeiContext& context, std::size_t open) {
    // The notes made while reading the element are counted from here and undone by drop_tei_notes.
    const std::uint64_t notes_before = context.notes;
    Result<TeiInlines> content = tei_element_inlines(context, open);
    if (content) drop_tei_notes(context, *content, notes_before);
    return content;
}

void drop_tei_notes(TeiContext& context, TeiInlines& content, std::uint64_t notes_before) {
    content.blocks.clear();
    // The note count only grows as notes are made, so an unchanged count means no note was made
    // and no callout needs removing.
    if (context.notes == notes_before) return;  // no note was made, so no callout either
    strip_callouts(content.inlines);
    // Rewinds the count as if the dropped notes had never been made.
    context.notes = notes_before;
}

Error tei_unterminated_error(std::string_view name) {
    std::string message = "unterminated <";
    message += name;
    message += '>';
    return tei_import_error(message);
}

bool ends_with_whitespace(std::string_view text) {
    // Only the last character is looked at, decoded back from the end, so a multibyte white space
    // counts too.
    if (text.empty()) return false;
    std::size_t end = text.size();
    return unicode::is_whitespace(unicode::prev_char(text, end));
}

}  // namespace ilvex
