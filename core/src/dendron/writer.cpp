/*
 * Turns a document tree into text, either whole through write_document or block by block through
 * DocumentWriter, and both drive a TreeWriter that appends to one string. DocumentWriter keeps
 * that string, the TreeWriter, an optional sink and a lazily built ParagraphLineWriter in a State
 * behind a pointer. Its constructor writes the declaration. Each later call forwards to the
 * TreeWriter and then offers the settled front of the string to the sink, and finish() comes last.
 */
#include "dendron/writer.hpp"

#include <utility>

#include "dendron/paragraph_line.hpp"
#include "dendron/size_estimate.hpp"
#include "dendron/tree_writer.hpp"

namespace ilvex {

using writing::TreeWriter;

std::string name_reference(std::string_view name) {
    std::string reference;
    // Two bytes more for the braces, so the string allocates once.
    reference.reserve(name.size() + 2);
    reference += '{';
    reference += name;
    reference += '}';
    return reference;
}

void write_suffix(const Suffix& suffix, std::string& out) {
    if (suffix.onym) {
        out += '(';
        out += *suffix.onym;
        out += ')';
    }
    for (const auto& genos : suffix.genoses) {
        out += '.';
        out += genos;
    }
}

std::string write_document(const Document& document, const Dialektos* dialektos, const ResolveDialektos& resolve) {
    std::string out;
    out.reserve(estimated_text_size(document));
    TreeWriter writer(out, dialektos, resolve);
    writer.declaration(document.dialektos, document.version);
    for (const Block& block : document.blocks) writer.next(block);
    return out;
}

// How much written text a writer with a sink gathers before handing it on.
constexpr std::size_t piece_size = 512 * 1024;

struct DocumentWriter::State {
    State(const Dialektos* document_dialektos, ResolveDialektos resolve_embedded, TextSink text_sink)
        : dialektos(document_dialektos),
          resolve(std::move(resolve_embedded)),
          sink(std::move(text_sink)),
          writer(out, dialektos, resolve) {}

    // Between blocks nothing refers back to the text written, which can
    // then go to the sink; within a paragraph, the text before its current
    // line.
    void hand_over(std::size_t at_least) {
        const std::size_t settled = writer.settled();
        // settled is the front of out that the writer no longer refers back to. Without a sink
        // nothing leaves; with at_least = piece_size a prefix goes only once 512 KiB is settled,
        // so the sink gets large pieces, while finish() passes 0 to send all that is settled.
        if (!sink || settled < at_least || settled == 0) return;
        sink(std::string_view(out).substr(0, settled));
        out.erase(0, settled);
        writer.forget_written(settled);
    }

    template <class Inlines>
    bool simple_paragraph(const Inlines& inlines, SimNames* names) {
        ParagraphLineWriter* lines = line_writer();
        if (lines == nullptr) return false;
        // Written in place: a paragraph declined is cut off again.
        const std::size_t before = writer.begin_written_paragraph();
        // A declined paragraph is cut back to the position begin_written_paragraph returned,
        // dropping what the line writer had appended, so block() can write it afresh; only a full
        // write is ended and offered to the sink.
        if (!lines->write(inlines, writer.body_closer(), out, names)) {
            out.resize(before);
            return false;
        }
        writer.end_written_paragraph();
        hand_over(piece_size);
        return true;
    }

    ParagraphLineWriter* line_writer() {
        // Null without the document's dialektos, or where the TreeWriter does not spell sims
        // against it.
        if (dialektos == nullptr || !writer.spells_against(dialektos)) return nullptr;
        if (!lines) lines.emplace(*dialektos);  // at the first paragraph: a call may write none
        return &*lines;
    }

    std::string out;
    const Dialektos* dialektos;
    ResolveDialektos resolve;
    TextSink sink;
    // Must stay declared after out, dialektos and resolve: members are initialized in declaration
    // order, and the constructor hands those three to writer.
    TreeWriter writer;
    std::optional<ParagraphLineWriter> lines;
};

DocumentWriter::DocumentWriter(std::string_view dialektos_id, const std::optional<std::string>& version,
                               const Dialektos* dialektos, ResolveDialektos resolve, std::size_t expected_size,
                               TextSink sink)
    : state_(std::make_unique<State>(dialektos, std::move(resolve), std::move(sink))) {
    // With a sink, text leaves once 512 KiB is settled, so out holds about one piece plus what is
    // being written, and 2 * piece_size (1 MiB) is reserved; without one, the whole text stays and
    // expected_size is reserved.
    state_->out.reserve(state_->sink ? 2 * piece_size : expected_size);
    state_->writer.declaration(dialektos_id, version);
}

DocumentWriter::~DocumentWriter() = default;

void DocumentWriter::block(const Block& block) {
    state_->writer.next(block);
    state_->hand_over(piece_size);
}

void DocumentWriter::paragraph_part(const std::vector<Inline>& part) {
    state_->writer.paragraph_part(part);
    state_->hand_over(piece_size);
}

void DocumentWriter::opening_part(const std::vector<Inline>& part, std::size_t opens) {
    state_->writer.opening_part(part, opens);
    state_->hand_over(piece_size);
}

void DocumentWriter::close_item(const Inline& item) {
    state_->writer.close_item(item);
    state_->hand_over(piece_size);
}

void DocumentWriter::verse_part(const Block& part, bool continues) {
    state_->writer.verse_part(part, continues);
    state_->hand_over(piece_size);
}

void DocumentWriter::verse_line_start(const Block& part, bool continues, bool in_strophe) {
    state_->writer.verse_line_start(part, continues, in_strophe);
    state_->hand_over(piece_size);
}

void DocumentWriter::verse_line_end(const std::vector<Inline>& rest) {
    state_->writer.verse_line_end(rest);
    state_->hand_over(piece_size);
}

// Unlike the other calls, these two are not followed by a hand-over.
void DocumentWriter::lemma_start(const Block& head) { state_->writer.lemma_start(head); }

void DocumentWriter::hypograph_start(const Block& tail) { state_->writer.hypograph_start(tail); }

bool DocumentWriter::simple_paragraph(const FlatInlines& inlines, SimNames* names) {
    return state_->simple_paragraph(inlines, names);
}

bool DocumentWriter::simple_paragraph(const std::vector<Inline>& inlines) {
    return state_->simple_paragraph(inlines, nullptr);
}

ParagraphLineWriter* DocumentWriter::line_writer() { return state_->line_writer(); }

void DocumentWriter::written_open(BlockKind kind, std::string_view opener, std::string closer) {
    state_->writer.written_open(kind, opener, std::move(closer));
    state_->hand_over(piece_size);
}

void DocumentWriter::written_close(std::string_view closing_line) {
    state_->writer.written_close(closing_line);
    state_->hand_over(piece_size);
}

void DocumentWriter::open(const Block& block) {
    state_->writer.open(block);
    state_->hand_over(piece_size);
}

void DocumentWriter::close(const Block& block) {
    state_->writer.close(block);
    state_->hand_over(piece_size);
}

std::string DocumentWriter::finish() && {
    // With a sink, every settled byte goes to it first; without one, hand_over returns at once and
    // the whole text is moved out. The && means finish() is called on an rvalue, as in
    // std::move(writer).finish().
    state_->hand_over(0);
    return std::move(state_->out);
}

}  // namespace ilvex
