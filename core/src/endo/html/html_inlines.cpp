// The inline converter: running text with em, strong, span, a and code, and
// br where the text is a strophe.
#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "dialektos/unicode.hpp"
#include "endo/html/html_converter.hpp"
#include "endo/html/html_text.hpp"
#include "endo/tree_builders.hpp"
#include "endo/xml/xml_entities.hpp"
#include "endo/xml/xml_walk.hpp"

namespace ilvex {
namespace {

Status markup(HtmlConverter& converter, const XmlOpen& open, bool verse, InlineRun& run) {
    // The dereference holds because inline_element calls this only after html_markup_item gave an
    // item.
    const Inline opened = *html_markup_item(open);
    // verse_markup counts the em, strong and span elements around the content being read, so a br
    // inside can check the depth. It is decreased before any error is returned.
    if (verse) ++converter.verse_markup;
    Result<InlineRun> content = import_html_element_inlines(converter, open, verse);
    if (verse) --converter.verse_markup;
    if (!content) return std::move(content).error();
    // The lambda copies the opened item on each call, so content split by breaks can be wrapped
    // more than once.
    run.push_wrapped(std::move(content).value(), [&](std::vector<Inline> children) {
        Inline item = opened;
        *enclosed_items(item) = std::move(children);
        return item;
    });
    return {};
}

// An anchor with a target is its link, beside the anchor's text when that
// says something else; without one, its text as it stands.
Status anchor(HtmlConverter& converter, const XmlOpen& open, bool verse, InlineRun& run) {
    const std::optional<std::string_view> href = attribute_value(open.attrs, "href");
    // An href of white space only counts as no target.
    const std::string_view target = href ? unicode::trim(*href) : std::string_view();
    Result<InlineRun> content = import_html_element_inlines(converter, open, verse);
    if (!content) return std::move(content).error();
    InlineRun children = std::move(content).value();
    if (target.empty()) {
        run.append(std::move(children));
        return {};
    }
    // Content with line breaks is kept as it stands and followed by the link in parentheses.
    if (children.has_breaks()) {
        run.append(std::move(children));
    } else {
        std::vector<Inline> items = std::move(children).inlines();
        const auto* only = items.size() == 1 ? std::get_if<Inline::Text>(&items.front().node) : nullptr;
        // <a href="x">x</a> and <a href="x"></a> give the link alone. <a href="x">see</a> gives
        // "see", then " (", the link and ")".
        if (items.empty() || (only && unicode::trim(only->text) == target)) {
            run.push(link_inline(target));
            return {};
        }
        for (Inline& item : items) run.push(std::move(item));
    }
    run.push(Inline::Text{" ("});
    run.push(link_inline(target));
    run.push(Inline::Text{")"});
    return {};
}

// A line of running text cannot end in carriage returns: the document line
// would lose them. Inline code that spans lines ends them with line feeds
// alone.
std::string without_carriage_returns_at_line_ends(std::string text) {
    // Compacts in place: kept is where the next kept byte goes and is never ahead of i.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\r') {
            text[kept++] = text[i++];
            continue;
        }
        const std::size_t run_end = std::min(text.find_first_not_of('\r', i), text.size());
        // A run of carriage returns is dropped only when a line feed follows it. "a\r\r\nb"
        // becomes "a\nb", while "a\rb" and a run at the very end are kept.
        const bool line_end = run_end < text.size() && text[run_end] == '\n';
        for (; i < run_end; ++i) {
            if (!line_end) text[kept++] = '\r';
        }
    }
    text.resize(kept);
    return text;
}

// Inline code holds text only.
Status code(HtmlConverter& converter, const XmlOpen& open, InlineRun& run) {
    std::string text;
    if (!open.self_closing) {
        for (;;) {
            const std::optional<XmlToken> token = converter.tokens.take();
            const auto* piece = token ? std::get_if<XmlText>(&*token) : nullptr;
            if (piece == nullptr) {
                // After text, only the code's close may follow. An element inside, or the end of
                // the tokens, is reported as unclosed code.
                if (is_html_close(token ? &*token : nullptr, "code")) break;
                return converter.error("unclosed `<code>`");
            }
            text += decode_html_text(piece->text);
        }
    }
    run.push(Inline::Enlexis{without_carriage_returns_at_line_ends(std::move(text)), {}});
    return {};
}

Status inline_element(HtmlConverter& converter, const XmlOpen& open, bool verse, InlineRun& run) {
    // A br is a line break only in verse and only within max_markup_around_break markup elements.
    // Otherwise it falls through to the unsupported-element error.
    if (open.name == "br" && verse && converter.verse_markup <= max_markup_around_break) {
        run.push_break();
        // A </br> right after a br that is not an empty-element tag is skipped.
        if (!open.self_closing && is_html_close(converter.tokens.peek(), "br")) converter.tokens.skip();
        return {};
    }
    if (html_markup_item(open)) return markup(converter, open, verse, run);
    if (open.name == "a") return anchor(converter, open, verse, run);
    if (open.name == "code") return code(converter, open, run);
    return converter.error("unsupported inline element: `<" + open.name + ">`");
}

}  // namespace

std::optional<Inline> html_markup_item(const XmlOpen& open) {
    Suffix suffix;
    std::string_view symbol;
    if (open.name == "em") {
        symbol = "/";
    } else if (open.name == "strong") {
        symbol = "!";
    } else if (open.name == "span") {
        symbol = ",";
        // Only span carries genoses, taken from its class words.
        suffix.genoses = html_class_genoses(html_class_words(open.attrs));
    } else {
        return std::nullopt;
    }
    return Inline(Inline::EndoSimmere{std::string(symbol), {}, std::move(suffix), true});
}

Result<InlineRun> import_html_element_inlines(HtmlConverter& converter, const XmlOpen& open, bool verse) {
    // An empty-element tag has no content and no close to read.
    if (open.self_closing) return InlineRun();
    Result<NestingDepth::Level> level = converter.context.enter();
    if (!level) return std::move(level).error();
    return import_html_inlines(converter, open.name, verse);
}

Result<InlineRun> import_html_inlines(HtmlConverter& converter, std::string_view end, bool verse) {
    InlineRun run;
    for (;;) {
        std::optional<XmlToken> token = converter.tokens.take();
        // Inline content always lies inside an element, so running out of tokens before its close
        // is an error.
        if (!token) return converter.unclosed(end);
        if (const auto* close = std::get_if<XmlClose>(&*token)) {
            if (close->name == end) return run;
            return converter.unexpected_close(close->name);
        }
        if (const auto* text = std::get_if<XmlText>(&*token)) {
            run.push(Inline::Text{decode_html_text(text->text)});
            continue;
        }
        if (Status done = inline_element(converter, std::get<XmlOpen>(*token), verse, run); !done) return done.error();
    }
}

void finish_html_running_item(Inline& item, bool handed) {
    // Only an item whose first items were handed on needs its rest made running text here.
    // Otherwise the whole paragraph is made so at its end.
    if (handed) as_running_text(*enclosed_items(item));
}

Status read_html_running_text(HtmlConverter& converter, std::string_view end, ItemParts& items) {
    for (;;) {
        std::optional<XmlToken> token = converter.tokens.take();
        if (!token) return converter.unclosed(end);
        if (const auto* close = std::get_if<XmlClose>(&*token)) {
            if (close->name == end) return {};
            return converter.unexpected_close(close->name);
        }
        if (const auto* text = std::get_if<XmlText>(&*token)) {
            // Text goes into the current list without handing anything on. Parts are handed on
            // only after an element.
            items.items().emplace_back(Inline::Text{decode_html_text(text->text)});
            continue;
        }
        const XmlOpen& open = std::get<XmlOpen>(*token);
        if (std::optional<Inline> item = html_markup_item(open)) {
            // Opened before its content, which may go on in parts.
            items.open(std::move(*item));
            if (!open.self_closing) {
                // The level is held while the markup's content is read recursively into the same
                // items.
                Result<NestingDepth::Level> level = converter.context.enter();
                if (!level) return std::move(level).error();
                if (Status read = read_html_running_text(converter, open.name, items); !read) return read;
            }
            // Closed even for an empty-element tag, so each open is matched by one close.
            items.close(finish_html_running_item);
        } else {
            InlineRun run;
            // Any other element (a, code, or br, which is unsupported outside verse) is read whole
            // with verse off.
            if (Status done = inline_element(converter, open, false, run); !done) return done.error();
            // A link's text stands after it: a part may end at the link.
            for (Inline& piece : std::move(run).inlines()) {
                items.items().push_back(std::move(piece));
                items.hand_on_if_ready();
            }
            continue;
        }
        // After a closed markup item, ItemParts may hand on what it holds.
        items.hand_on_if_ready();
    }
}

}  // namespace ilvex
