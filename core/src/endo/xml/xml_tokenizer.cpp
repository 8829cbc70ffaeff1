#include "endo/xml/xml_tokenizer.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "dialektos/unicode.hpp"
#include "endo/import_errors.hpp"
#include "endo/xml/xml_attributes.hpp"
#include "endo/xml/xml_entities.hpp"

namespace ilvex {
namespace {

// The points in which the two modes differ.
struct Mode {
    bool processing_instructions;  // "<?" starts a declaration
    bool markup_declarations;      // internal subsets and CDATA sections are recognised
    bool lowercase_names;          // element names are ASCII-lower-cased
    std::string (*decode_attribute)(std::string_view value);
    Error (*error)(std::string_view message);
};

constexpr Mode xml_mode{true, true, false, decode_xml_entities, xml_reader_error};
constexpr Mode html_mode{false, false, true, decode_html_attribute, html_import_error};

constexpr std::string_view cdata_open = "<![CDATA[";
constexpr std::string_view cdata_close = "]]>";

// Escapes CDATA content as markup-free text, the inverse of
// decode_xml_entities, so that converters can treat it like any other text.
std::string escape_markup(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    for (const char b : content) {
        switch (b) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += b;
        }
    }
    return out;
}

// Whether a token was read (into the token given), or the error.
using Step = Result<bool>;

// `to` made a copy of `piece`, a piece of the source: appended to a cleared
// string, which keeps its buffer when that is large enough and spares the
// overlap checks of a general assignment.
void copy_piece(std::string& to, std::string_view piece) {
    to.clear();
    to.append(piece);
}

// Makes `token` hold a T and gives it: the one it holds already, whose
// strings keep their buffers for the new value, or a new one.
template <class T>
T& become(XmlToken& token) {
    if (T* held = std::get_if<T>(&token)) return *held;
    return token.emplace<T>();
}

// Reads from the start of `rest` to the end of the next token, writes it
// into the token given and moves `rest` past it; comments and declarations
// on the way are dropped. False at the end of the text.
class Tokenizer {
public:
    Tokenizer(std::string_view& rest, const Mode& mode) : rest_(rest), mode_(mode) {}

    Step next(XmlToken& into) {
        while (!rest_.empty()) {
            const std::size_t lt = rest_.find('<');
            if (lt == std::string_view::npos) {
                copy_piece(become<XmlText>(into).text, rest_);
                rest_ = {};
                return true;
            }
            if (lt > 0) {
                copy_piece(become<XmlText>(into).text, rest_.substr(0, lt));
                rest_.remove_prefix(lt);
                return true;
            }
            Step token = markup(into);
            if (!token || *token) return token;
        }
        return false;
    }

private:
    // Consumes the construct that begins with the "<" at the start of rest_.
    // Its second byte tells most of them at once: all but tags begin "<!" or
    // "<?".
    Step markup(XmlToken& into) {
        const char second = rest_.size() > 1 ? rest_[1] : '\0';
        if (second == '!') {
            if (rest_.starts_with("<!--")) return skip_comment();
            if (mode_.markup_declarations && rest_.starts_with(cdata_open)) return read_cdata(into);
            return skip_declaration(mode_.markup_declarations);
        }
        if (second == '?' && mode_.processing_instructions) return skip_declaration(false);
        return read_tag(into);
    }

    // Searching from the "<" itself makes "<!-->" a complete comment.
    Step skip_comment() {
        const std::size_t end = rest_.find("-->");
        if (end == std::string_view::npos) return mode_.error("unterminated comment");
        rest_.remove_prefix(end + 3);
        return false;
    }

    Step read_cdata(XmlToken& into) {
        const std::size_t end = rest_.find(cdata_close, cdata_open.size());
        if (end == std::string_view::npos) return mode_.error("unterminated declaration");
        const std::string_view content = rest_.substr(cdata_open.size(), end - cdata_open.size());
        rest_.remove_prefix(end + cdata_close.size());
        if (content.empty()) return false;
        become<XmlText>(into).text = escape_markup(content);
        return true;
    }

    // A declaration ends at its first ">", unless `subset` allows a "["
    // before that ">" to open an internal subset, which ends at the next
    // "]>". A processing instruction has no subset: a "[" in it must not
    // swallow the document up to some later "]>". The "[" is looked for only
    // before the ">", so that each declaration costs only its own length.
    Step skip_declaration(bool subset) {
        const std::size_t gt = rest_.find('>');
        if (gt == std::string_view::npos) return mode_.error("unterminated declaration");
        std::size_t end = gt + 1;
        if (subset) {
            const std::size_t bracket = rest_.substr(0, gt).find('[');
            if (bracket != std::string_view::npos) {
                const std::size_t close = rest_.find("]>", bracket);
                if (close == std::string_view::npos) return mode_.error("unterminated declaration");
                end = close + 2;
            }
        }
        rest_.remove_prefix(end);
        return false;
    }

    Step read_tag(XmlToken& into) {
        const std::size_t gt = rest_.find('>');
        if (gt == std::string_view::npos) return mode_.error("unterminated tag");
        const std::string_view inner = rest_.substr(1, gt - 1);
        Step token = inner.starts_with('/') ? read_close(inner.substr(1), into) : read_open(inner, into);
        if (token) rest_.remove_prefix(gt + 1);
        return token;
    }

    Step read_close(std::string_view name, XmlToken& into) {
        set_element_name(become<XmlClose>(into).name, unicode::trim(name));
        return true;
    }

    Step read_open(std::string_view inner, XmlToken& into) {
        const bool self_closing = inner.ends_with('/');
        if (self_closing) inner.remove_suffix(1);
        inner = unicode::trim(inner);
        if (inner.empty()) return mode_.error("empty tag");
        // The name ends at the first white-space character; the attributes
        // follow that one character. A name is mostly ASCII, passed over a
        // byte at a time.
        std::size_t name_end = 0;
        std::size_t attrs_start = inner.size();
        while (name_end < inner.size()) {
            const unsigned char b = static_cast<unsigned char>(inner[name_end]);
            if (b > ' ' && b < 0x80) {
                ++name_end;
                continue;
            }
            std::size_t next = name_end;
            if (unicode::is_whitespace(unicode::next_char(inner, next))) {
                attrs_start = next;
                break;
            }
            name_end = next;
        }
        const std::string_view attribute_text = inner.substr(attrs_start);
        XmlOpen& open = become<XmlOpen>(into);
        if (Status attrs = parse_tag_attributes_into(attribute_text, mode_.decode_attribute, open.attrs); !attrs) {
            return std::move(attrs).error();
        }
        set_element_name(open.name, inner.substr(0, name_end));
        open.self_closing = self_closing;
        return true;
    }

    void set_element_name(std::string& to, std::string_view name) const {
        if (mode_.lowercase_names) {
            to = unicode::ascii_lowercase(name);
        } else {
            copy_piece(to, name);
        }
    }

    std::string_view& rest_;
    const Mode& mode_;
};

Result<std::vector<XmlToken>> tokenize(std::string_view text, const Mode& mode) {
    std::vector<XmlToken> tokens;
    // Room for a tag and a text per "<", taken once: growing the list step
    // by step would copy it and touch fresh memory again each time.
    tokens.reserve(2 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '<')) + 1);
    Tokenizer tokenizer(text, mode);
    while (true) {
        XmlToken token;
        Step read = tokenizer.next(token);
        if (!read) return std::move(read).error();
        if (!*read) return tokens;
        tokens.push_back(std::move(token));
    }
}

}  // namespace

Result<std::vector<XmlToken>> tokenize_xml(std::string_view text) { return tokenize(text, xml_mode); }

Result<std::vector<XmlToken>> tokenize_html(std::string_view text) { return tokenize(text, html_mode); }

Result<bool> XmlTokenReader::next_into(XmlToken& token) {
    return Tokenizer(rest_, html_ ? html_mode : xml_mode).next(token);
}

Result<std::optional<XmlToken>> XmlTokenReader::next() {
    XmlToken token;
    Result<bool> read = next_into(token);
    if (!read) return std::move(read).error();
    if (!*read) return std::optional<XmlToken>();
    return std::optional<XmlToken>(std::move(token));
}

}  // namespace ilvex
