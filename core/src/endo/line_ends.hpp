// Line ends as XML and HTML readers take them, before anything else reads
// the text: a CR LF pair and a CR alone both end a line as LF does.
#pragma once

#include <string>
#include <string_view>

namespace ilvex {

// `text` with each CR LF and each CR alone turned into one LF. A text
// without CR is given back as it is; any other is converted into `storage`,
// whose text the result then views.
std::string_view with_lf_line_ends(std::string_view text, std::string& storage);

}  // namespace ilvex
