/*
 * Turns each CR LF pair and each lone CR into one LF, copying into the caller's storage only when
 * the text holds a CR.
 */
#include "endo/line_ends.hpp"

namespace ilvex {

std::string_view with_lf_line_ends(std::string_view text, std::string& storage) {
    std::size_t cr = text.find('\r');
    if (cr == std::string_view::npos) return text;
    storage.clear();
    storage.reserve(text.size());
    std::size_t from = 0;
    while (cr != std::string_view::npos) {
        storage.append(text, from, cr - from);
        storage += '\n';
        from = cr + 1;
        // Skipping an LF right after the CR makes "a\r\nb" give "a\nb", not two line ends.
        if (from < text.size() && text[from] == '\n') ++from;
        cr = text.find('\r', from);
    }
    storage.append(text, from);
    return storage;
}

}  // namespace ilvex
