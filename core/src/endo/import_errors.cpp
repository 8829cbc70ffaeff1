/*
 * Builds the error values the importers report: each function puts a fixed prefix before the
 * caller's message and wraps the result in an Error of a fixed kind. One helper does the joining,
 * so the public functions differ only in their kind and prefix.
 */
#include "endo/import_errors.hpp"

#include <string>
#include <utility>

namespace ilvex {
namespace {

// Copies the prefix into a fresh string and appends the message, so neither view must outlive the
// call; an empty message gives the prefix alone, e.g. "org import: ".
Error prefixed(ErrorKind kind, std::string_view prefix, std::string_view message) {
    std::string payload(prefix);
    payload += message;
    return Error(kind, std::move(payload));
}

}  // namespace

Error tei_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "tei import: ", message);
}

Error docbook_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "docbook import: ", message);
}

Error jats_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "jats import: ", message);
}

Error usfm_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "usfm import: ", message);
}

Error usx_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "usx import: ", message);
}

Error osis_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "osis import: ", message);
}

Error djot_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "djot import: ", message);
}

Error org_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "org import: ", message);
}

Error bibtex_import_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "bibtex import: ", message);
}

// Html and rst use ErrorKind::Other rather than MissingResource, with the same prefix scheme.
Error html_import_error(std::string_view message) {
    return prefixed(ErrorKind::Other, "html import: ", message);
}

Error rst_import_error(std::string_view message) {
    return prefixed(ErrorKind::Other, "rst import: ", message);
}

// Same kind and payload as tei_import_error, so a caller cannot tell the two apart from the Error
// alone.
Error xml_reader_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "tei import: ", message);
}

// Likewise identical in kind and payload to docbook_import_error.
Error xml_text_only_error(std::string_view message) {
    return prefixed(ErrorKind::MissingResource, "docbook import: ", message);
}

}  // namespace ilvex
