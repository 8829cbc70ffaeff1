/*
 * Imports a JATS XML article into the sink as a stream of blocks: the declaration first, then the
 * front matter's title, authors and abstract as symbol paragraphs, the body's blocks as they are
 * converted, and the references from the back matter after the last token. DocumentReader walks
 * the token stream once, calling release at each index it reaches. It hands each top-level element
 * to a reader that returns the index after what that reader consumed. The second import_jats
 * collects the same stream into a Document.
 */
#include "endo/jats/jats_importer.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialektos/unicode.hpp"
#include "endo/jats/jats_content.hpp"
#include "endo/jats/jats_references.hpp"
#include "endo/jats/jats_walk.hpp"
#include "endo/tree_builders.hpp"

namespace ilvex {
namespace {

// The dialect name given to the sink's declaration; the three symbols below mark the title, author
// and abstract paragraphs.
constexpr std::string_view litogramma = "litogramma";
constexpr std::string_view title_symbol = "=";
constexpr std::string_view author_symbol = "=:";
constexpr std::string_view abstract_symbol = "=\"";

// The parts of a contributor's name as they are read.
struct ContribName {
    std::string surname;
    std::string given_names;
    std::string string_name;

    // A string-name wins outright; otherwise missing given-names leave the surname alone, and both
    // together give, for example, "Ada" and "Lovelace" as "Ada Lovelace".
    std::string name() const {
        if (!string_name.empty()) return string_name;
        if (given_names.empty()) return surname;
        return one_line(given_names + " " + surname);
    }
};

class DocumentReader {
public:
    DocumentReader(std::string_view text, ImportSink& sink) : walk_(text), sink_(sink) {}

    // A converter's error may come before a tokenizer error further on; the
    // tokenizer's is reported, as the whole text would be tokenized first.
    Status read() {
        // Each reader returns the index after what it consumed; a null token marks the end of the
        // text, and only then are the gathered references written.
        for (std::size_t i = 0;;) {
            walk_.tokens.release(i);
            Result<const XmlToken*> at = walk_.tokens.at(i);
            if (!at) return std::move(at).error();
            if (*at == nullptr) break;
            Result<std::size_t> next = top_level(i, **at);
            if (!next) return walk_.tokens.first_error(std::move(next).error());
            i = *next;
        }
        references_.write(sink_);
        return {};
    }

private:
    Result<std::size_t> top_level(std::size_t i, const XmlToken& token) {
        // Whitespace-only text between elements is skipped, and the article tags themselves are
        // passed over, so front, body and back are read as if they stood at the top level.
        if (const auto* text = std::get_if<XmlText>(&token); text && unicode::trim(text->text).empty()) {
            return i + 1;
        }
        if (const auto* end = std::get_if<XmlClose>(&token); end && end->name == "article") return i + 1;
        const auto* open = std::get_if<XmlOpen>(&token);
        if (open != nullptr && open->name == "article") return i + 1;
        if (open != nullptr && open->name == "front") return front(i + 1, *open);
        if (open != nullptr && open->name == "body") return body(i + 1, *open);
        // Back matter is only gathered here; references_ writes it to the sink after the loop in
        // read.
        if (open != nullptr && open->name == "back") return references_.read_back(walk_, i + 1, *open);
        return walk_.error("unexpected " + format_xml_token(token) + " at document level");
    }

    Result<std::size_t> body(std::size_t start, const XmlOpen& open) {
        // A self-closing body has no content, so reading resumes right after it.
        if (open.self_closing) return start;
        // The blocks go to the sink as they are completed.
        Result<JatsBlocks> content = convert_jats_blocks(walk_, start, "body", 0, &sink_);
        if (!content) return std::move(content).error();
        return content->next;
    }

    // Only the title, the contributors and the abstract are read, at any
    // depth; the rest of the front matter is passed over.
    Result<std::size_t> front(std::size_t start, const XmlOpen& open) {
        if (open.self_closing) return start;
        // Counts nested front elements so that only the close matching the outer one ends the
        // scan; closes of other elements and non-element tokens are stepped over one at a time.
        std::size_t depth = 1;
        for (std::size_t i = start;;) {
            walk_.tokens.release(i);
            Result<const XmlToken*> at = walk_.tokens.at(i);
            if (!at) return std::move(at).error();
            if (*at == nullptr) break;
            const XmlToken& token = **at;
            if (const auto* end = std::get_if<XmlClose>(&token)) {
                if (end->name == "front" && --depth == 0) return i + 1;
                ++i;
                continue;
            }
            const auto* element = std::get_if<XmlOpen>(&token);
            if (element == nullptr) {
                ++i;
                continue;
            }
            if (element->name == "front" && !element->self_closing) ++depth;
            // For an unknown element, front_element returns the index right after its open tag, so
            // its children are still scanned; this is how a title or contributor nested at any
            // depth is found.
            Result<std::size_t> next = front_element(i + 1, *element);
            if (!next) return std::move(next).error();
            i = *next;
        }
        return walk_.error("unterminated <front>");
    }

    Result<std::size_t> front_element(std::size_t start, const XmlOpen& open) {
        if (open.name == "article-title") return article_title(start, open);
        if (open.name == "contrib") return contributor(start, open);
        if (open.name == "abstract") return abstract(start, open);
        return start;
    }

    // The notes of the title follow it, so that each callout has its note.
    Result<std::size_t> article_title(std::size_t start, const XmlOpen& open) {
        if (open.self_closing) return start;
        Result<JatsInlines> content = convert_jats_inlines(walk_, start, open.name);
        if (!content) return std::move(content).error();
        // An empty title gives no paragraph, but its notes are still emitted.
        if (!content->inlines.empty()) sink_.block(single_sim_paragraph(title_symbol, std::move(content->inlines)));
        emit(std::move(content->notes));
        return content->next;
    }

    Result<std::size_t> contributor(std::size_t start, const XmlOpen& open) {
        if (open.self_closing) return start;
        ContribName parts;
        for (std::size_t i = start;;) {
            Result<const XmlToken*> at = walk_.tokens.at(i);
            if (!at) return std::move(at).error();
            if (*at == nullptr) break;
            const XmlToken& token = **at;
            if (const auto* end = std::get_if<XmlClose>(&token); end && end->name == "contrib") {
                add_author(parts.name());
                return i + 1;
            }
            const auto* part = std::get_if<XmlOpen>(&token);
            // Only surname, given-names and string-name fill a slot; a later one of the same name
            // overwrites the earlier one, and every other token is stepped over.
            std::string* slot = part == nullptr                  ? nullptr
                                : part->name == "surname"        ? &parts.surname
                                : part->name == "given-names"    ? &parts.given_names
                                : part->name == "string-name"    ? &parts.string_name
                                                                 : nullptr;
            if (slot == nullptr) {
                ++i;
                continue;
            }
            Result<ElementText> content = walk_.tokens.text_only(i + 1, *part);
            if (!content) return std::move(content).error();
            *slot = one_line(content->text);
            i = content->next;
        }
        return walk_.error("unterminated <contrib>");
    }

    void add_author(std::string name) {
        // A contributor whose name parts are all empty gives no author paragraph.
        if (name.empty()) return;
        std::vector<Inline> inlines;
        inlines.emplace_back(Inline::Text{std::move(name)});
        sink_.block(single_sim_paragraph(author_symbol, std::move(inlines)));
    }

    Result<std::size_t> abstract(std::size_t start, const XmlOpen& open) {
        // A self-closing abstract keeps an empty block list, so it still yields an abstract
        // paragraph with no children.
        JatsBlocks content{{}, start};
        if (!open.self_closing) {
            // No sink is passed here, so the abstract's blocks are collected whole rather than
            // streamed, then placed under one paragraph.
            Result<JatsBlocks> converted = convert_jats_blocks(walk_, start, open.name, 0);
            if (!converted) return std::move(converted).error();
            content = std::move(converted).value();
        }
        Block::Para block;
        block.symbol = std::string(abstract_symbol);
        block.children = released_blocks(std::move(content.blocks));
        block.taxis = Taxis::absent();
        sink_.block(std::move(block));
        return content.next;
    }

    void emit(CompactBlocks blocks) {
        blocks.release([&](Block block) { sink_.block(std::move(block)); });
    }

    JatsWalk walk_;
    ImportSink& sink_;
    // Holds what read_back gathers until read writes it at the end.
    JatsReferences references_;
};

}  // namespace

Status import_jats(std::string_view text, ImportSink& sink) {
    // A failed declaration stops the import before any token is read.
    if (Status declared = sink.declaration(litogramma, std::nullopt); !declared) return declared;
    return DocumentReader(text, sink).read();
}

Result<Document> import_jats(std::string_view text) {
    DocumentCollector collector;
    // The collector receives the same stream of blocks and builds the Document from it.
    if (Status imported = import_jats(text, collector); !imported) return std::move(imported).error();
    return std::move(collector).document();
}

}  // namespace ilvex
