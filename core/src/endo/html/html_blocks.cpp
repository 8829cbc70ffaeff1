// The block converters: what may stand at block level, in the body of a
// division, a block quotation or a list item.
#include <string>
#include <utility>
#include <variant>

#include "dendron/writable_values.hpp"
#include "dialektos/unicode.hpp"
#include "endo/html/html_converter.hpp"
#include "endo/html/html_text.hpp"
#include "endo/tree_builders.hpp"
#include "endo/xml/xml_entities.hpp"
#include "endo/xml/xml_walk.hpp"

namespace ilvex {
namespace {

// A Para with the given symbol and its other members empty, without a number. mirrored defaults to
// true, and only the block quotation passes false.
Block::Para para(std::string_view symbol, bool mirrored = true) {
    return Block::Para{mirrored, std::string(symbol), {}, {}, {}, {}, Taxis::absent()};
}

// 1 to 6 for "h" and a number from 1 to 6 ("h2", "h02", "h+2"), else 0.
std::size_t heading_level(std::string_view name) {
    // For "h2", substr(1) is "2" and the level is 2. For "h7" the number is out of range, which
    // gives 0, and block_element does not treat it as a heading.
    if (!name.starts_with('h')) return 0;
    const std::optional<std::uint64_t> level = read_html_number(name.substr(1));
    return level && *level >= 1 && *level <= 6 ? static_cast<std::size_t>(*level) : 0;
}

// The running text of a heading, paragraph or list item element.
Result<std::vector<Inline>> running_inlines(HtmlConverter& converter, const XmlOpen& open) {
    Result<InlineRun> run = import_html_element_inlines(converter, open, false);
    if (!run) return std::move(run).error();
    std::vector<Inline> inlines = std::move(run).value().inlines();
    as_running_text(inlines);
    return inlines;
}

// An item holds running text when it begins with text or with one of the
// inline elements that may open it; otherwise it holds blocks.
bool starts_inline_content(const XmlToken* first) {
    // A tag with no token after it counts as holding blocks.
    if (first == nullptr) return false;
    // White space alone does not make an item running text: "<li> <p>" holds blocks.
    if (const auto* text = std::get_if<XmlText>(first)) return !is_white_space_only(text->text);
    const auto* open = std::get_if<XmlOpen>(first);
    return open && (open->name == "em" || open->name == "span" || open->name == "code" || open->name == "strong");
}

Result<std::vector<Block>> import_html_list_item(HtmlConverter& converter, const XmlOpen& item) {
    // An empty-element li gets no children, not an empty paragraph.
    if (item.self_closing) return std::vector<Block>();
    if (html_item_holds_blocks(converter, item)) {
        // The level from enter is kept while the item's blocks are read, and an error from enter
        // ends the item.
        Result<NestingDepth::Level> level = converter.context.enter();
        if (!level) return std::move(level).error();
        return import_html_blocks(converter, "li");
    }
    Result<std::vector<Inline>> inlines = running_inlines(converter, item);
    if (!inlines) return std::move(inlines).error();
    std::vector<Block> blocks;
    blocks.emplace_back(Block::Paragraph{std::move(inlines).value()});
    return blocks;
}

// An ordered item is numbered by its value when that is a number, else by
// its position: an explicit value does not renumber the items after it.
Taxis item_number(const XmlOpen& item, std::uint64_t position) {
    // With value="5" the item is 5, but the next item is still numbered by its position, count +
    // 1. A value that is no number falls back to the position.
    if (const auto value = attribute_value(item.attrs, "value")) {
        if (const auto number = read_html_number(*value)) return Taxis::of(*number);
    }
    return Taxis::of(position);
}

Result<Block> list_block(HtmlConverter& converter, const XmlOpen& open) {
    // The dereference holds because only ul and ol reach here, and html_block_container always
    // gives a Para for them.
    Block::Para list = *html_block_container(open);
    if (open.self_closing) return Block(std::move(list));
    Result<NestingDepth::Level> level = converter.context.enter();
    if (!level) return std::move(level).error();
    for (;;) {
        // Each call is told how many items came before, so an ordered item's default number is its
        // position counting from 1.
        Result<std::optional<Block>> item = next_html_list_item(converter, open, list.children.size());
        if (!item) return std::move(item).error();
        if (!item.value()) return Block(std::move(list));
        list.children.push_back(std::move(*item.value()));
    }
}

bool opens_verse(const std::vector<std::string_view>& words) {
    return !words.empty() && (words.front() == "verse" || words.front() == "table");
}

// A division whose first class word is "verse" or "table": the word goes,
// and "table" comes back as the last genos.
Result<Block> verse_division_block(HtmlConverter& converter, const XmlOpen& open) {
    std::vector<std::string_view> words = html_class_words(open.attrs);
    // words is not empty here: a div reaches this only when html_block_container gave nothing,
    // which needs a first word of verse or table.
    const bool table = words.front() == "table";
    words.erase(words.begin());
    std::vector<std::string> genoses = html_class_genoses(words);
    if (table) genoses.emplace_back("table");
    Taxis taxis = Taxis::absent();
    // data-taxis numbers the division. A value that is no number leaves it absent.
    if (const auto value = attribute_value(open.attrs, "data-taxis")) {
        if (const auto number = read_html_number(*value)) taxis = Taxis::of(*number);
    }
    return import_html_verse_division(converter, open, taxis, std::move(genoses));
}

Result<Block> container_block(HtmlConverter& converter, const XmlOpen& open, Block::Para container) {
    if (open.self_closing) return Block(std::move(container));
    Result<NestingDepth::Level> level = converter.context.enter();
    if (!level) return std::move(level).error();
    Result<std::vector<Block>> children = import_html_blocks(converter, open.name);
    if (!children) return std::move(children).error();
    container.children = std::move(children).value();
    return Block(std::move(container));
}

// The text of a pre element, or of the one code element it holds, kept as
// it stands; a last line without its line feed gets one.
Result<Block> preformatted_block(HtmlConverter& converter, const XmlOpen& open) {
    std::string text;
    if (!open.self_closing) {
        HtmlTokens& tokens = converter.tokens;
        bool code_open = false;
        // Only a code element that comes first is taken as a wrapper. An empty-element code is
        // skipped and leaves no close to expect.
        if (const XmlToken* next = tokens.peek(); is_html_open(next, "code")) {
            code_open = !std::get<XmlOpen>(*next).self_closing;
            tokens.skip();
        }
        while (const XmlToken* next = tokens.peek()) {
            const auto* piece = std::get_if<XmlText>(next);
            // Reading stops at the first token that is not text, which must then be the close of
            // code or pre. Any element inside is an error.
            if (piece == nullptr) break;
            text += decode_html_text(piece->text);
            tokens.skip();
        }
        if (code_open) {
            if (!is_html_close(tokens.peek(), "code")) return converter.error("unclosed `<code>` in `<pre>`");
            tokens.skip();
        }
        if (!is_html_close(tokens.peek(), "pre")) return converter.error("unclosed `<pre>`");
        tokens.skip();
    }
    // The text "a\nb" becomes "a\nb\n". An empty pre stays empty and gets no line feed.
    if (!text.empty() && !text.ends_with('\n')) text += '\n';
    return Block(Block::MonadEnlexis{std::move(text), {}});
}

Result<Block> image_block(HtmlConverter& converter, const XmlOpen& open) {
    const std::optional<std::string_view> src = attribute_value(open.attrs, "src");
    if (!src) return converter.error("img without src");
    // A separate </img> right after the tag is skipped. Otherwise the next token is left for the
    // caller.
    if (!open.self_closing && is_html_close(converter.tokens.peek(), "img")) converter.tokens.skip();
    return Block(Block::Enmedia{writable_parameter(*src)});
}

Result<Block> block_element(HtmlConverter& converter, const XmlOpen& open) {
    // Taken at once: a block read inside this one is collected with it.
    ImportSink* const parts = std::exchange(converter.paragraph_parts, nullptr);
    if (const std::size_t level = heading_level(open.name)) {
        // One # per level: h3 gives "###".
        const std::string symbol(level, '#');
        if (parts != nullptr) {
            // The heading's sim holds the whole paragraph: opened first, it
            // goes on in parts with its content.
            Inline sim = Inline::EndoSimmere{symbol, {}, {}, true};
            Result<std::vector<Inline>> only = html_running_text_in_parts(converter, open, *parts, std::move(sim));
            if (!only) return std::move(only).error();
            return Block(Block::Paragraph{std::move(only).value()});
        }
        Result<std::vector<Inline>> inlines = running_inlines(converter, open);
        if (!inlines) return std::move(inlines).error();
        // Without a sink, the heading is read whole and wrapped as a paragraph of one simmere.
        return single_sim_paragraph(symbol, std::move(inlines).value());
    }
    if (open.name == "p") {
        // A paragraph goes to the sink in parts only when the caller set paragraph_parts. It was
        // cleared above, so any paragraph read inside this block sees null.
        Result<std::vector<Inline>> inlines =
            parts != nullptr ? html_running_text_in_parts(converter, open, *parts) : running_inlines(converter, open);
        if (!inlines) return std::move(inlines).error();
        return Block(Block::Paragraph{std::move(inlines).value()});
    }
    // Lists are tested before html_block_container so that their items are read one by one. Block
    // quotations and ordinary divisions go to container_block.
    if (open.name == "ul" || open.name == "ol") return list_block(converter, open);
    if (auto container = html_block_container(open)) return container_block(converter, open, std::move(*container));
    // A div that reaches here has verse or table as its first class word.
    if (open.name == "div") return verse_division_block(converter, open);
    if (open.name == "pre") return preformatted_block(converter, open);
    if (open.name == "img") return image_block(converter, open);
    return converter.error("unsupported element at block level: `<" + open.name + ">`");
}

}  // namespace

Result<std::optional<HtmlListEntry>> next_html_list_entry(HtmlConverter& converter, const XmlOpen& list,
                                                          std::uint64_t count) {
    const bool ordered = list.name == "ol";
    for (;;) {
        std::optional<XmlToken> token = converter.tokens.take();
        if (token) {
            // White space between items is skipped. Any other text, like the end of the tokens,
            // gives the expected-li error.
            if (const auto* text = std::get_if<XmlText>(&*token); text && is_white_space_only(text->text)) continue;
            // Only a close named like the list ends it. The close of any other element gives the
            // expected-li error.
            if (const auto* close = std::get_if<XmlClose>(&*token); close && close->name == list.name) {
                return std::optional<HtmlListEntry>();
            }
        }
        auto* item = token ? std::get_if<XmlOpen>(&*token) : nullptr;
        if (item == nullptr || item->name != "li") {
            return converter.error("expected `<li>` or `</" + list.name + ">`");
        }
        // An ol item gets "." and the number count + 1. A ul item gets "-" and no number.
        Block::Para entry = para(ordered ? "." : "-");
        if (ordered) entry.taxis = item_number(*item, count + 1);
        return std::optional<HtmlListEntry>(HtmlListEntry{std::move(*item), std::move(entry)});
    }
}

Result<std::optional<Block>> next_html_list_item(HtmlConverter& converter, const XmlOpen& list,
                                                 std::uint64_t count) {
    Result<std::optional<HtmlListEntry>> next = next_html_list_entry(converter, list, count);
    if (!next) return std::move(next).error();
    if (!next.value()) return std::optional<Block>();
    HtmlListEntry& entry = *next.value();
    Result<std::vector<Block>> children = import_html_list_item(converter, entry.item);
    if (!children) return std::move(children).error();
    entry.entry.children = std::move(children).value();
    return std::optional<Block>(std::move(entry.entry));
}

bool html_item_holds_blocks(HtmlConverter& converter, const XmlOpen& item) {
    // Peeks without taking, so the item's first token is still there for whichever reader follows.
    return !item.self_closing && !starts_inline_content(converter.tokens.peek());
}

Result<std::vector<Inline>> html_running_text_in_parts(HtmlConverter& converter, const XmlOpen& open,
                                                       ImportSink& sink, std::optional<Inline> holder) {
    // Each list is made running text as it goes, as the whole would be.
    ItemParts items(&sink, {}, [](std::vector<Inline>& part, std::size_t) { as_running_text(part); });
    // The holder is opened before any content, so every part handed on is already inside it.
    if (holder) items.open(std::move(*holder));
    if (!open.self_closing) {
        Result<NestingDepth::Level> level = converter.context.enter();
        if (!level) return std::move(level).error();
        if (Status read = read_html_running_text(converter, open.name, items); !read) return std::move(read).error();
    }
    // Closing the holder runs finish_html_running_item on it, which makes its rest running text if
    // its first items went on in parts.
    if (holder) items.close(finish_html_running_item);
    std::vector<Inline> inlines = items.take();
    // What is still held in items is made running text, as running_inlines does for a whole
    // paragraph.
    as_running_text(inlines);
    return inlines;
}

std::optional<Block::Para> html_block_container(const XmlOpen& open) {
    if (open.name == "ul") return para("--");
    if (open.name == "ol") return para("..");
    if (open.name == "blockquote") return para(">", false);
    if (open.name != "div") return std::nullopt;
    const std::vector<std::string_view> words = html_class_words(open.attrs);
    // A verse or table division gets nothing, so block_element sends it to verse_division_block.
    if (opens_verse(words)) return std::nullopt;
    Block::Para division = para("_");
    division.suffix.genoses = html_class_genoses(words);
    return division;
}

Error HtmlConverter::unclosed(std::string_view name) const {
    return error("unclosed `<" + std::string(name) + ">`");
}

Error HtmlConverter::unexpected_close(std::string_view name) const {
    return error("unexpected `</" + std::string(name) + ">`");
}

Result<std::optional<Block>> next_html_block(HtmlConverter& converter, std::optional<std::string_view> end) {
    for (;;) {
        const std::optional<XmlToken> token = converter.tokens.take();
        if (!token) {
            // Running out of tokens inside an element is an error. At the top level it is the
            // normal end.
            if (end) return converter.unclosed(*end);
            return std::optional<Block>();
        }
        if (const auto* text = std::get_if<XmlText>(&*token)) {
            if (is_white_space_only(text->text)) continue;
            return converter.error("bare text at block level: `" + std::string(unicode::trim(text->text)) + "`");
        }
        if (const auto* close = std::get_if<XmlClose>(&*token)) {
            // A close ends the level only when it matches end. At the top level every close is
            // unexpected.
            if (end && close->name == *end) return std::optional<Block>();
            return converter.unexpected_close(close->name);
        }
        // A token that is neither text nor a close is an open tag.
        Result<Block> block = block_element(converter, std::get<XmlOpen>(*token));
        if (!block) return std::move(block).error();
        return std::optional<Block>(std::move(block).value());
    }
}

Result<std::vector<Block>> import_html_blocks(HtmlConverter& converter, std::string_view end) {
    std::vector<Block> blocks;
    for (;;) {
        Result<std::optional<Block>> next = next_html_block(converter, end);
        if (!next) return std::move(next).error();
        // A level closed at once, as in "<blockquote></blockquote>", gives an empty vector.
        if (!next.value()) return blocks;
        blocks.push_back(std::move(*next.value()));
    }
}

}  // namespace ilvex
