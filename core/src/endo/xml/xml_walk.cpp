/*
 * Builds the error a text-only element gives for a token it cannot hold, and looks up an attribute
 * by name in a tag's attribute list.
 */
#include "endo/xml/xml_walk.hpp"

#include "endo/import_errors.hpp"

namespace ilvex {

Error xml_walk_detail::unsupported_in(const XmlToken& token, std::string_view name) {
    std::string message = "unsupported ";
    message += format_xml_token(token);
    message += " in <";
    message += name;
    message += '>';
    return xml_text_only_error(message);
}

std::optional<std::string_view> attribute_value(const std::vector<XmlAttribute>& attrs,
                                                std::string_view name) {
    // The search is linear and compares byte for byte; when a name repeats, the first attribute
    // with it wins.
    for (const XmlAttribute& attr : attrs) {
        if (attr.name == name) return std::string_view(attr.value);
    }
    return std::nullopt;
}

}  // namespace ilvex
