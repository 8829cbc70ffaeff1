#include "endo/writable.hpp"

#include <algorithm>
#include <utility>

#include "dialektos/lexical.hpp"
#include "dialektos/unicode.hpp"

namespace ilvex {
namespace {

// Most strings are in NFC already and are kept as they are, not copied.
void compose(std::string& text) {
    if (!unicode::is_nfc(text)) text = unicode::nfc(text);
}

void compose(std::optional<std::string>& text) {
    if (text) compose(*text);
}

void compose(Suffix& suffix) {
    compose(suffix.onym);
    for (std::string& genos : suffix.genoses) compose(genos);
}

void compose(std::vector<Inline>& inlines);
void compose(std::vector<Block>& blocks);

// Each string of a node, and its child lists.
template <class Node>
void compose_node(Node& node) {
    std::visit(
        [](auto& x) {
            if constexpr (requires { x.text; }) compose(x.text);
            if constexpr (requires { x.symbol; }) compose(x.symbol);
            if constexpr (requires { x.param; }) compose(x.param);
            if constexpr (requires { x.digest; }) compose(x.digest);
            if constexpr (requires { x.onym; }) compose(x.onym);
            if constexpr (requires { x.target; }) compose(x.target);
            if constexpr (requires { x.scheme; }) compose(x.scheme);
            if constexpr (requires { x.value; }) compose(x.value);
            if constexpr (requires { x.dialektos; }) compose(x.dialektos);
            if constexpr (requires { x.suffix; }) compose(x.suffix);
            if constexpr (requires { x.lemma; }) compose(x.lemma);
            if constexpr (requires { x.hypograph; }) compose(x.hypograph);
            if constexpr (requires { x.children; }) compose(x.children);
            if constexpr (requires { x.inlines; }) compose(x.inlines);
            if constexpr (requires { x.strophes; }) {
                for (Strophe& strophe : x.strophes) {
                    for (auto& line : strophe) compose(line);
                }
            }
        },
        node.node);
}

Inline::Text* as_text(Inline& item) { return std::get_if<Inline::Text>(&item.node); }

// More bytes than a change where texts meet can reach: the marks that
// changes_where_joined looks over, each of a few bytes.
constexpr std::size_t reach = 256;

// The end of the texts side by side that end before item `end` of
// `inlines`, as far back as a change where a text joins them can reach:
// marks alone in the text right before it ("P", "\u0316", then "\u0301")
// reach into the one before that.
std::string texts_before(std::vector<Inline>& inlines, std::size_t end) {
    std::string tail;
    for (std::size_t k = end; k > 0 && tail.size() < reach; --k) {
        const Inline::Text* text = as_text(inlines[k - 1]);
        if (text == nullptr) break;
        std::size_t start = text->text.size() - std::min(text->text.size(), reach - tail.size());
        while (start > 0 && (static_cast<unsigned char>(text->text[start]) & 0xC0) == 0x80) --start;
        tail.insert(0, text->text, start);
    }
    return tail;
}

// The start of items [first, end) of `inlines`, texts all, then `last`.
std::string texts_from(std::vector<Inline>& inlines, std::size_t first, std::size_t end, const std::string& last) {
    std::string head;
    for (std::size_t k = first; k < end && head.size() < reach; ++k) head += as_text(inlines[k])->text;
    if (head.size() < reach) head += last;
    std::size_t cut = std::min(head.size(), reach);
    while (cut < head.size() && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) ++cut;
    head.resize(cut);
    return head;
}

// Whether a text that begins with `text` joins the texts side by side that
// end before item `end` of `inlines`: when their NFC differs once joined (a
// combining mark after a letter). Texts joined before are looked at in NFC,
// as they will be. A text that begins with an ASCII character never joins:
// no ASCII character combines with, or is reordered around, what precedes
// it. A text that begins with a continuation byte always does: written
// after them, it may end an ill-formed sequence there as a character,
// which then composes as one.
bool joins(std::vector<Inline>& inlines, std::size_t end, std::string_view text) {
    if (text.empty() || static_cast<unsigned char>(text.front()) < 0x80) return false;
    if ((static_cast<unsigned char>(text.front()) & 0xC0) == 0x80) return true;
    return unicode::changes_where_joined(unicode::nfc(texts_before(inlines, end)), text);
}

// Texts side by side are written as one, so they are composed as one: a
// text that joins the texts before it leaves the list, joined with them
// from the first one the change reaches (the joined texts may join the text
// before them in turn: "\u0301", "\u0301", "\u0316" reorder all three). The
// texts are joined as they are and each joined text is put in NFC once at
// the end, so that a long run of texts that join costs its length once.
void compose(std::vector<Inline>& inlines) {
    for (Inline& item : inlines) compose_node(item);
    std::size_t kept = 0;
    std::vector<std::size_t> joined;  // the texts joined, in the order kept
    for (std::size_t at = 0; at < inlines.size(); ++at) {
        const Inline::Text* text = as_text(inlines[at]);
        if (text != nullptr && kept > 0 && as_text(inlines[kept - 1]) != nullptr &&
            joins(inlines, kept, text->text)) {
            std::size_t first = kept - 1;
            while (first > 0 && as_text(inlines[first - 1]) != nullptr &&
                   joins(inlines, first, texts_from(inlines, first, kept, text->text))) {
                --first;
            }
            std::string& into = as_text(inlines[first])->text;
            for (std::size_t k = first + 1; k < kept; ++k) into += as_text(inlines[k])->text;
            into += text->text;
            kept = first + 1;
            while (!joined.empty() && joined.back() >= first) joined.pop_back();
            joined.push_back(first);
            continue;
        }
        if (kept != at) inlines[kept] = std::move(inlines[at]);
        ++kept;
    }
    inlines.erase(inlines.begin() + static_cast<std::ptrdiff_t>(kept), inlines.end());
    for (const std::size_t k : joined) {
        std::string& text = as_text(inlines[k])->text;
        text = unicode::nfc(text);
    }
}

void compose(std::vector<Block>& blocks) {
    for (Block& block : blocks) compose_node(block);
}

}  // namespace

void compose_strings(Block& block) { compose_node(block); }

void compose_strings(Inline& item) { compose_node(item); }

void compose_strings(std::vector<Inline>& inlines) { compose(inlines); }

std::optional<std::string> writable_genos(std::string_view word) {
    if (is_valid_genos(word)) return std::string(word);
    std::string lower = unicode::ascii_lowercase(word);
    if (is_valid_genos(lower)) return lower;
    return std::nullopt;
}

void isolate_trailing_backslashes(std::vector<Inline>& inlines) {
    const auto needs_split = [&](std::size_t i) {
        const auto* text = std::get_if<Inline::Text>(&inlines[i].node);
        return text != nullptr && text->text.ends_with('\\') && i + 1 < inlines.size() &&
               inlines[i + 1].kind() != InlineKind::Text;
    };
    bool any = false;
    for (std::size_t i = 0; i < inlines.size() && !any; ++i) any = needs_split(i);
    if (!any) return;
    std::vector<Inline> out;
    out.reserve(inlines.size() + 1);
    for (std::size_t i = 0; i < inlines.size(); ++i) {
        if (!needs_split(i)) {
            out.push_back(std::move(inlines[i]));
            continue;
        }
        std::string& text = std::get<Inline::Text>(inlines[i].node).text;
        const std::size_t kept = text.find_last_not_of('\\') + 1;  // npos + 1 is 0
        std::string backslashes = text.substr(kept);
        text.resize(kept);
        if (!text.empty()) out.push_back(std::move(inlines[i]));
        out.emplace_back(Inline::Enlexis{std::move(backslashes), {}});
    }
    inlines = std::move(out);
}

}  // namespace ilvex
