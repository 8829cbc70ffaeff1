// The attribute list of a start tag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialektos/result.hpp"
#include "endo/xml/xml_entities.hpp"
#include "endo/xml/xml_token.hpp"

namespace ilvex {

// Parses the part of a tag after its name: `name="value"`, `name='value'` or
// a bare `name` (empty value), separated by optional white space
// ("a="1"b="2"" is two attributes). Names are ASCII-lower-cased, values
// decoded by `decode` (XML's references unless told otherwise); a pair with
// an empty name ("=x") is dropped. An unquoted or unterminated value fails
// with an "html import: " error whichever importer asked. `decode` is an
// entity decoder: a value without "&" is taken as it stands.
Result<std::vector<XmlAttribute>> parse_tag_attributes(std::string_view text,
                                                       std::string (*decode)(std::string_view) = decode_xml_entities);

// parse_tag_attributes written into `attrs`, whose attributes keep their
// buffers for the new ones: a tokenizer that reuses its tokens then
// allocates no list and no string for most tags. On failure `attrs` holds
// what was read before the error.
Status parse_tag_attributes_into(std::string_view text, std::string (*decode)(std::string_view),
                                 std::vector<XmlAttribute>& attrs);

}  // namespace ilvex
