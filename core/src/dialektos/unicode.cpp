#include "dialektos/unicode.hpp"

#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ilvex::unicode {

// Eight bytes at a time: the test runs over every text that is checked.
bool is_ascii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080u) return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

char32_t beyond_ascii::next_char(std::string_view text, std::size_t& i) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto pos = static_cast<std::int32_t>(i);
    UChar32 c;
    U8_NEXT_OR_FFFD(s, pos, length, c);
    i = static_cast<std::size_t>(pos);
    return static_cast<char32_t>(c);
}

char32_t prev_char(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i - 1]);
    if (b < 0x80) {
        --i;
        return b;
    }
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    auto pos = static_cast<std::int32_t>(i);
    UChar32 c;
    U8_PREV_OR_FFFD(s, 0, pos, c);
    i = static_cast<std::size_t>(pos);
    return static_cast<char32_t>(c);
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
    if (error) throw std::logic_error("cannot encode a character as UTF-8");
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

bool is_valid_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

bool beyond_ascii::is_alphabetic(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool beyond_ascii::is_alphanumeric(char32_t c) {
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
           category == U_OTHER_NUMBER;
}

bool beyond_ascii::is_whitespace(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool beyond_ascii::is_uppercase(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

bool is_grapheme_extend(char32_t c) {
    if (c < 0x80) return false;
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_GRAPHEME_EXTEND);
}

bool is_printable(char32_t c) {
    if (c < 0x80) return c >= 0x20 && c < 0x7F;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR: return false;
        default: return true;
    }
}

std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& b : out) {
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    }
    return out;
}

std::string lowercase(std::string_view text) {
    if (is_ascii(text)) return ascii_lowercase(text);
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string_view beyond_ascii::trim_start(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Every line is trimmed: ASCII is told apart without decoding.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (!unicode::is_whitespace(byte)) break;
            ++i;
            continue;
        }
        std::size_t next = i;
        if (!unicode::is_whitespace(next_char(text, next))) break;
        i = next;
    }
    return text.substr(i);
}

std::string_view beyond_ascii::trim_end(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = end;
        if (!unicode::is_whitespace(prev_char(text, start))) break;
        end = start;
    }
    return text.substr(0, end);
}

namespace {

const icu::Normalizer2& nfc_normalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("the NFC normalizer is unavailable");
    return *normalizer;
}

const icu::Normalizer2& nfd_normalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("the NFD normalizer is unavailable");
    return *normalizer;
}

// ICU puts each combining mark in canonical order by moving it back past
// the marks before it with a higher combining class: time quadratic in the
// length of a run of marks out of order. A text is therefore handed to it
// with every long run of marks already in order (decomposed and stably
// sorted by combining class, which is what canonical ordering is); ICU then
// only appends and composes. Runs up to this length cost ICU little.
constexpr std::size_t short_run = 32;

// Reading and writing the code points of UTF-8 and UTF-16 text alike. An
// ill-formed sequence reads as U+FFFD (a lone surrogate as itself), a
// starter without decomposition, whose units are copied as they stand.
template <class Unit>
struct Units;

template <>
struct Units<char> {
    static bool is_whole(char unit) { return static_cast<unsigned char>(unit) < 0x80; }
    static char32_t next(std::string_view text, std::size_t& i) { return unicode::next_char(text, i); }
    static void append(std::string& out, char32_t c) { append_utf8(out, c); }
};

template <>
struct Units<char16_t> {
    static bool is_whole(char16_t unit) { return (unit & 0xF800) != 0xD800; }
    static char32_t next(std::u16string_view text, std::size_t& i) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        return static_cast<char32_t>(c);
    }
    static void append(std::u16string& out, char32_t c) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
            return;
        }
        out.push_back(static_cast<char16_t>(U16_LEAD(c)));
        out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
};

// For each character, whether its canonical decomposition begins with a
// mark (a non-starter, combining class other than 0), so that reordering
// may reach back past it, and whether it ends with one. A text that is not
// in NFC is looked over unit by unit for long runs, so the answers for the
// basic plane are read from a table the NFD normalizer fills once.
class MarkEnds {
public:
    static constexpr std::uint8_t leads = 1;
    static constexpr std::uint8_t trails = 2;

    explicit MarkEnds(const icu::Normalizer2& nfd) : nfd_(nfd) {
        for (UChar32 c = 0xC0; c < 0x10000; ++c) {
            flags_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((nfd.hasBoundaryBefore(c) ? 0 : leads) |
                                                                            (nfd.hasBoundaryAfter(c) ? 0 : trails));
        }
    }
    std::uint8_t of(char32_t c) const {
        if (c < 0x10000) return flags_[c];
        return static_cast<std::uint8_t>((nfd_.hasBoundaryBefore(static_cast<UChar32>(c)) ? 0 : leads) |
                                         (nfd_.hasBoundaryAfter(static_cast<UChar32>(c)) ? 0 : trails));
    }

private:
    const icu::Normalizer2& nfd_;
    std::array<std::uint8_t, 0x10000> flags_{};
};

const MarkEnds& mark_ends() {
    static const MarkEnds ends(nfd_normalizer());
    return ends;
}

// A mark of a decomposed run, its combining class above its code point so
// that the entries sort by class alone: four bytes each, for a run may
// be as long as the text.
constexpr unsigned class_shift = 21;  // code points take 21 bits

std::uint32_t run_entry(char32_t c, std::uint8_t combining_class) {
    return (std::uint32_t{combining_class} << class_shift) | static_cast<std::uint32_t>(c);
}

// Appends `text` (which begins with a character that leads with a starter,
// or at the start of the text) decomposed, with each run of marks stably
// sorted by combining class. A starter is copied as it stands unless it
// decomposes; a mark is always well formed, and written from its code point.
template <class Unit>
void append_in_canonical_order(std::basic_string_view<Unit> text, std::basic_string<Unit>& out) {
    const icu::Normalizer2& nfd = nfd_normalizer();
    std::vector<std::uint32_t> run;
    const auto flush = [&] {
        std::stable_sort(run.begin(), run.end(),
                         [](std::uint32_t a, std::uint32_t b) { return (a >> class_shift) < (b >> class_shift); });
        for (const std::uint32_t entry : run) Units<Unit>::append(out, entry & ((1u << class_shift) - 1));
        run.clear();
    };
    // `units` are the starter's own units in `text`, empty when it is
    // written from its code point.
    const auto add = [&](char32_t c, std::basic_string_view<Unit> units) {
        const auto combining_class = static_cast<std::uint8_t>(u_getCombiningClass(static_cast<UChar32>(c)));
        if (combining_class != 0) {
            run.push_back(run_entry(c, combining_class));
            return;
        }
        flush();
        if (units.empty()) {
            Units<Unit>::append(out, c);
        } else {
            out.append(units);
        }
    };
    icu::UnicodeString decomposition;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = Units<Unit>::next(text, i);
        if (c < 0xC0 || !nfd.getDecomposition(static_cast<UChar32>(c), decomposition)) {
            add(c, text.substr(start, i - start));
            continue;
        }
        for (std::int32_t k = 0; k < decomposition.length(); k = decomposition.moveIndex32(k, 1)) {
            add(static_cast<char32_t>(decomposition.char32At(k)), {});
        }
    }
    flush();
}

// `text` canonically equivalent, with every run of more than short_run
// marks in canonical order; nothing when there is no such run and ICU may
// take the text as it is. A run is counted in characters from the last
// one whose decomposition begins with a starter; a character decomposes to
// a few code points at most, so a run that is not counted as long is short.
template <class Unit>
std::optional<std::basic_string<Unit>> with_long_runs_ordered(std::basic_string_view<Unit> text) {
    std::optional<std::basic_string<Unit>> out;
    std::size_t copied = 0;     // the text before it is in `out`
    std::size_t run_start = 0;  // of the character that leads the current run
    std::size_t marks = 0;
    const auto end_run = [&](std::size_t end) {
        if (marks > short_run) {
            if (!out) out.emplace().reserve(text.size() + text.size() / 4);
            out->append(text.substr(copied, run_start - copied));
            append_in_canonical_order(text.substr(run_start, end - run_start), *out);
            copied = end;
        }
        marks = 0;
    };
    const MarkEnds& ends = mark_ends();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        // Most characters are one unit: they are told without decoding.
        const char32_t c = Units<Unit>::is_whole(text[i]) ? static_cast<char32_t>(text[i++]) : Units<Unit>::next(text, i);
        const std::uint8_t flags = ends.of(c);
        if (flags & MarkEnds::leads) {
            ++marks;
            continue;
        }
        end_run(start);
        run_start = start;
        marks = flags & MarkEnds::trails ? 1 : 0;
    }
    end_run(text.size());
    if (out) out->append(text.substr(copied));
    return out;
}

// Whether two combining marks side by side stand out of canonical order,
// which no text in NFC holds. ICU would find out only by putting them in
// order, in time quadratic in the run.
// Every character below U+0300 (its UTF-8 begins below 0xCC; ASCII is
// passed eight bytes at a time) and every one from U+4000 to U+9FFF (0xE4
// to 0xE9: the common CJK ideographs) is a starter, told without a lookup.
bool has_marks_out_of_order(std::string_view text) {
    const icu::Normalizer2& normalizer = nfc_normalizer();
    std::uint8_t before = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size() && is_ascii(text.substr(i, 8))) {
            before = 0;
            i += 8;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0xCC || (lead >= 0xE4 && lead <= 0xE9)) {
            before = 0;
            i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
            continue;
        }
        const char32_t c = beyond_ascii::next_char(text, i);
        const auto combining_class = static_cast<std::uint8_t>(normalizer.getCombiningClass(static_cast<UChar32>(c)));
        if (combining_class != 0 && before > combining_class) return true;
        before = combining_class;
    }
    return false;
}

}  // namespace

bool is_nfc(std::string_view text) {
    if (is_ascii(text)) return true;
    if (has_marks_out_of_order(text)) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece piece(text.data(), static_cast<std::int32_t>(text.size()));
    return nfc_normalizer().isNormalizedUTF8(piece, status) && U_SUCCESS(status);
}

std::string nfc(std::string_view text) {
    if (is_nfc(text)) return std::string(text);
    const std::optional<std::string> ordered = with_long_runs_ordered(text);
    const std::string_view input = ordered ? std::string_view(*ordered) : text;
    const icu::StringPiece piece(input.data(), static_cast<std::int32_t>(input.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::string out;
    out.reserve(input.size());
    icu::StringByteSink<std::string> sink(&out);
    nfc_normalizer().normalizeUTF8(0, piece, sink, nullptr, status);
    if (U_FAILURE(status)) throw std::runtime_error("NFC normalization failed");
    return out;
}

bool changes_where_joined(std::string_view before, std::string_view after) {
    // Nothing composes with, or is reordered around, what precedes an
    // ASCII character: most texts are told at their first byte.
    if (before.empty() || after.empty() || static_cast<unsigned char>(after.front()) < 0x80) return false;
    constexpr int reach = 32;
    const icu::Normalizer2& normalizer = nfc_normalizer();
    std::size_t head = 0;
    if (normalizer.hasBoundaryBefore(static_cast<UChar32>(next_char(after, head)))) return false;
    // Nor with what follows a character that never composes forward ("|",
    // "@", ")"), however long the run of marks after it.
    std::size_t last = before.size();
    if (normalizer.hasBoundaryAfter(static_cast<UChar32>(prev_char(before, last)))) return false;
    for (int n = 0; head < after.size(); ++n) {
        if (n == reach) return true;
        std::size_t next = head;
        if (normalizer.hasBoundaryBefore(static_cast<UChar32>(next_char(after, next)))) break;
        head = next;
    }
    std::size_t tail = before.size();
    for (int n = 0; tail > 0; ++n) {
        if (n == reach) return true;
        if (normalizer.hasBoundaryBefore(static_cast<UChar32>(prev_char(before, tail)))) break;
    }
    std::string meeting(before.substr(tail));
    meeting.append(after.substr(0, head));
    return !is_nfc(meeting);
}

namespace {

// The same normalizer through the interface that reads and writes plain
// UTF-16 arrays.
const UNormalizer2* nfc_normalizer_c() {
    static const UNormalizer2* const normalizer = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* instance = unorm2_getNFCInstance(&status);
        if (U_FAILURE(status)) throw std::runtime_error("the NFC normalizer is unavailable");
        return instance;
    }();
    return normalizer;
}

std::int32_t utf16_length(std::size_t length) {
    if (length > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("text too long to normalize");
    return static_cast<std::int32_t>(length);
}

}  // namespace

std::size_t nfc_prefix(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t span =
        unorm2_spanQuickCheckYes(nfc_normalizer_c(), text.data(), utf16_length(text.size()), &status);
    return U_SUCCESS(status) ? static_cast<std::size_t>(span) : 0;
}

std::size_t nfc(std::u16string_view text, char16_t* out, std::size_t room) {
    const std::optional<std::u16string> ordered = with_long_runs_ordered(text);
    const std::u16string_view input = ordered ? std::u16string_view(*ordered) : text;
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t capacity = utf16_length(std::min<std::size_t>(room, INT32_MAX));
    const std::int32_t length =
        unorm2_normalize(nfc_normalizer_c(), input.data(), utf16_length(input.size()), out, capacity, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) return static_cast<std::size_t>(length);
    if (U_FAILURE(status)) throw std::runtime_error("NFC normalization failed");
    return static_cast<std::size_t>(length);
}

}  // namespace ilvex::unicode
