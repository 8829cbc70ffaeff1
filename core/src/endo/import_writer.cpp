#include "endo/import_writer.hpp"

#include <stdexcept>
#include <utility>
#include <variant>

#include "dendron/paragraph_line.hpp"

namespace ilvex {
namespace {

// An imported text is about as long as its source, a little longer for its
// markup. The room is reserved generously: pages of it that are never
// written cost no memory, while outgrowing it would copy the whole text into
// a buffer twice as large, with both alive at once.
std::size_t reserved_output(std::size_t input_size) { return 2 * input_size + 4096; }

}  // namespace

Status ImportWriter::declaration(std::string_view dialektos,
                                 const std::optional<std::string>& version) {
    Result<Dialektos> target = import_target_dialektos(dialektos);
    if (!target) return std::move(target).error();
    target_ = std::move(target).value();
    writer_.emplace(dialektos, version, &*target_, ResolveDialektos(), reserved_output(input_size_), sink_);
    return {};
}

DocumentWriter& ImportWriter::writer() {
    if (!writer_) throw std::logic_error("an importer wrote before its declaration");
    return *writer_;
}

// A block with a body is written in pieces, so that the paragraphs of its
// body can be written as lines too.
void ImportWriter::accept(Block&& block) {
    if (const auto* paragraph = std::get_if<Block::Paragraph>(&block.node)) {
        // The rest of a paragraph in parts, which only the writer can end.
        if (std::exchange(in_paragraph_parts_, false)) return writer().block(block);
        if (writer().simple_paragraph(paragraph->inlines)) return;
    } else if (std::vector<Block>* children = block_body(block)) {
        accept_open(block);
        for (Block& child : *children) accept(std::move(child));
        accept_close(block);
        return;
    }
    writer().block(block);
}

void ImportWriter::accept_part(const std::vector<Inline>& part) {
    in_paragraph_parts_ = true;
    writer().paragraph_part(part);
}

void ImportWriter::accept_opening_part(const std::vector<Inline>& part, std::size_t opens) {
    in_paragraph_parts_ = true;
    writer().opening_part(part, opens);
}

void ImportWriter::accept_item_end(const Inline& item) { writer().close_item(item); }

void ImportWriter::accept_verse_part(const Block& part, bool continues) { writer().verse_part(part, continues); }

void ImportWriter::accept_lemma_start(const Block& head) {
    in_lemma_parts_ = true;
    writer().lemma_start(head);
}

void ImportWriter::accept_verse_line_start(const Block& part, bool continues, bool in_strophe) {
    writer().verse_line_start(part, continues, in_strophe);
}

// The rest of the line ends it, not a paragraph.
void ImportWriter::accept_verse_line_end(const std::vector<Inline>& rest) {
    in_paragraph_parts_ = false;
    writer().verse_line_end(rest);
}

bool ImportWriter::accept_flat(const FlatInlines& inlines) { return writer().simple_paragraph(inlines); }

bool ImportWriter::opened_as_line(const Block& block) {
    const auto* para = std::get_if<Block::Para>(&block.node);
    ParagraphLineWriter* lines = para != nullptr ? writer().line_writer() : nullptr;
    if (lines == nullptr) return false;
    std::string opener;
    std::string closer;
    std::string closing;
    if (!lines->para_lines(*para, opener, closer, closing)) return false;
    writer().written_open(BlockKind::Para, opener, std::move(closer));
    closings_.emplace_back(std::move(closing));
    return true;
}

// A Para whose lemma came in parts is the writer's to open: it wrote its
// opener and the lemma's first parts already.
void ImportWriter::accept_open(const Block& block) {
    if (std::exchange(in_lemma_parts_, false)) {
        in_paragraph_parts_ = false;
    } else if (opened_as_line(block)) {
        return;
    }
    writer().open(block);
    closings_.emplace_back();
}

void ImportWriter::accept_close(const Block& block) {
    std::optional<std::string> closing = std::move(closings_.back());
    closings_.pop_back();
    if (closing) {
        writer().written_close(*closing);
        return;
    }
    writer().close(block);
}

std::string ImportWriter::finish() && { return std::move(writer()).finish(); }

}  // namespace ilvex
