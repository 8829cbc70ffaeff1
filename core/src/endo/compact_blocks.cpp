/*
 * Serializes Block trees into a flat byte string and rebuilds them from it. Writer and Reader
 * share the per-node `fields` overloads, so each node's fields are written and read in the same
 * order. A Block or Inline is stored as its variant index followed by its alternative's fields,
 * and strings and vectors as a length followed by their content. CompactBlocks::push appends one
 * block's bytes and counts it; next reads one block from an offset the caller holds, which the
 * Reader advances so the following block starts where this one ended.
 */
#include "endo/compact_blocks.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace ilvex {
namespace {

// The fields of each node, in one order for writing and reading: `a` is
// the Writer or the Reader, called on each field.
template <class A> void fields(A& a, Inline::Text& x) { a(x.text); }
template <class A> void fields(A& a, Inline::EndoSimmere& x) { a(x.symbol), a(x.children), a(x.suffix), a(x.mirrored); }
template <class A> void fields(A& a, Inline::Enlexis& x) { a(x.text), a(x.suffix); }
template <class A> void fields(A& a, Inline::Diaphane& x) { a(x.children), a(x.suffix); }
template <class A> void fields(A& a, Inline::Monosim& x) { a(x.symbol), a(x.param), a(x.suffix); }
template <class A> void fields(A& a, Inline::OnymAnchor& x) { a(x.onym); }
template <class A> void fields(A& a, Inline::Milestone& x) { a(x.scheme), a(x.value), a(x.suffix); }
template <class A> void fields(A& a, Inline::Deixis& x) { a(x.symbol), a(x.target), a(x.suffix); }
template <class A> void fields(A& a, Inline::EndoAxioma& x) { a(x.onym), a(x.children); }
template <class A> void fields(A& a, Inline::AxiomaReference& x) { a(x.onym), a(x.enlexis); }
template <class A> void fields(A& a, Block::Paragraph& x) { a(x.inlines); }
template <class A> void fields(A& a, Block::Para& x) {
    a(x.mirrored), a(x.symbol), a(x.lemma), a(x.children), a(x.hypograph), a(x.suffix), a(x.taxis);
}
template <class A> void fields(A& a, Block::Stichoi& x) {
    a(x.mirrored), a(x.symbol), a(x.lemma), a(x.strophes), a(x.hypograph), a(x.suffix), a(x.taxis);
}
template <class A> void fields(A& a, Block::Diaphane& x) { a(x.children), a(x.suffix); }
template <class A> void fields(A& a, Block::MonadEnlexis& x) { a(x.text), a(x.suffix); }
template <class A> void fields(A& a, Block::Englossis& x) { a(x.dialektos), a(x.children), a(x.suffix); }
template <class A> void fields(A& a, Block::Enmedia& x) { a(x.param); }
template <class A> void fields(A& a, Block::EnmediaDigest& x) { a(x.digest); }
template <class A> void fields(A& a, Block::Anaphor& x) { a(x.param); }
template <class A> void fields(A& a, Block::AnaphorEnlexis& x) { a(x.param); }
template <class A> void fields(A& a, Block::ParaAxioma& x) { a(x.onym), a(x.children); }
template <class A> void fields(A& a, Block::AxiomaReference& x) { a(x.enlexis), a(x.onym); }
// Suffix is not a variant alternative: Writer and Reader call this overload directly for each
// Suffix field.
template <class A> void fields(A& a, Suffix& x) { a(x.onym), a(x.genoses); }

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // Seven bits a byte, the last byte without its top bit.
    void size(std::uint64_t n) {
        // Example: 300 is written as 0xAC (low seven bits 0x2C plus the continuation bit), then
        // 0x02; any value below 0x80 takes a single byte.
        for (; n >= 0x80; n >>= 7) out_ += static_cast<char>((n & 0x7f) | 0x80);
        out_ += static_cast<char>(n);
    }
    // One byte per flag; the Reader takes any nonzero byte as true.
    void operator()(bool x) { out_ += x ? '\1' : '\0'; }
    void operator()(std::string& x) {
        size(x.size());
        out_ += x;
    }
    // A presence flag comes first and the string follows only when present, so an empty string and
    // a missing one stay distinct.
    void operator()(std::optional<std::string>& x) {
        (*this)(x.has_value());
        if (x) (*this)(*x);
    }
    void operator()(Taxis& x) {
        size(static_cast<std::uint64_t>(x.state));
        size(x.number);
    }
    void operator()(Suffix& x) { fields(*this, x); }
    template <class T>
    void operator()(std::vector<T>& list) {
        size(list.size());
        for (T& item : list) (*this)(item);
    }
    template <class Node>
        requires std::same_as<Node, Inline> || std::same_as<Node, Block>
    void operator()(Node& node) {
        // The variant index comes first so the Reader can construct the right alternative before
        // it reads that alternative's fields.
        size(node.node.index());
        std::visit([&](auto& x) { fields(*this, x); }, node.node);
    }

private:
    std::string& out_;
};

// Reads what Writer wrote: the bytes are the writer's own, never input.
class Reader {
public:
    // `at` is held by reference: every read advances the caller's offset.
    Reader(const std::string& in, std::size_t& at) : in_(in), at_(at) {}

    std::uint64_t size() {
        std::uint64_t n = 0;
        for (unsigned shift = 0;; shift += 7) {
            // Low groups come first, as Writer::size emits them: 0xAC then 0x02 gives 0x2C | 2 <<
            // 7 = 300.
            const auto byte = static_cast<unsigned char>(in_[at_++]);
            n |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (byte < 0x80) return n;
        }
    }
    void operator()(bool& x) { x = in_[at_++] != '\0'; }
    void operator()(std::string& x) {
        const std::size_t n = size();
        x.assign(in_, at_, n);
        at_ += n;
    }
    void operator()(std::optional<std::string>& x) {
        bool present = false;
        (*this)(present);
        // emplace() makes an empty string that is then read into; a false flag leaves `x`
        // untouched.
        if (present) (*this)(x.emplace());
    }
    void operator()(Taxis& x) {
        x.state = static_cast<Taxis::State>(size());
        x.number = size();
    }
    void operator()(Suffix& x) { fields(*this, x); }
    template <class T>
    void operator()(std::vector<T>& list) {
        // Elements are default-constructed first, then each is read in place.
        list.resize(size());
        for (T& item : list) (*this)(item);
    }
    template <class Node>
        requires std::same_as<Node, Inline> || std::same_as<Node, Block>
    void operator()(Node& node) {
        // The alternative must exist before visit can fill its fields, so it is emplaced from the
        // stored index first.
        emplace(node.node, size(), std::make_index_sequence<std::variant_size_v<typename Node::Node>>());
        std::visit([&](auto& x) { fields(*this, x); }, node.node);
    }

private:
    template <class Variant, std::size_t... I>
    static void emplace(Variant& variant, std::size_t index, std::index_sequence<I...>) {
        ((index == I ? (void)variant.template emplace<I>() : void()), ...);
    }

    const std::string& in_;
    std::size_t& at_;
};

}  // namespace

void CompactBlocks::push(Block&& block) {
    Writer writer(bytes_);
    // The block's bytes follow those of earlier pushes with no separator; count_ is what tells
    // release how many blocks to read.
    writer(block);
    ++count_;
}

Block CompactBlocks::next(std::size_t& at) const {
    Block block;
    Reader reader(bytes_, at);
    // Afterwards `at` points just past this block, at the start of the next one.
    reader(block);
    return block;
}

}  // namespace ilvex
