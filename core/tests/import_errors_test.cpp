/*
 * Checks that each importer's error constructor, given the message "x", yields an Error of the
 * expected kind whose full text carries that importer's prefix, with no location and an empty
 * inclusion chain. A table of constructors, kinds and expected texts drives one loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "endo/import_errors.hpp"

namespace ilvex {
namespace {

// One table row: the constructor under test, the kind it must give, and the expected text, which
// also labels each failing check so the row can be told apart.
struct ConstructorCase {
    Error (*make)(std::string_view);
    ErrorKind kind;
    const char* text;  // the full text for the message "x"
};

TEST(ImportErrors, PrefixAndKindOfEachImporter) {
    using K = ErrorKind;
    const ConstructorCase cases[] = {
        {tei_import_error, K::MissingResource, "missing or unreadable resource: tei import: x"},
        {docbook_import_error, K::MissingResource,
         "missing or unreadable resource: docbook import: x"},
        {jats_import_error, K::MissingResource, "missing or unreadable resource: jats import: x"},
        {usfm_import_error, K::MissingResource, "missing or unreadable resource: usfm import: x"},
        {usx_import_error, K::MissingResource, "missing or unreadable resource: usx import: x"},
        {osis_import_error, K::MissingResource, "missing or unreadable resource: osis import: x"},
        {djot_import_error, K::MissingResource, "missing or unreadable resource: djot import: x"},
        {org_import_error, K::MissingResource, "missing or unreadable resource: org import: x"},
        {bibtex_import_error, K::MissingResource,
         "missing or unreadable resource: bibtex import: x"},
        {html_import_error, K::Other, "html import: x"},
        {rst_import_error, K::Other, "rst import: x"},
        {xml_reader_error, K::MissingResource, "missing or unreadable resource: tei import: x"},
        {xml_text_only_error, K::MissingResource,
         "missing or unreadable resource: docbook import: x"},
    };
    // Only the html and rst rows expect Other with a bare prefix; xml_reader_error and
    // xml_text_only_error are expected to give the same texts as the tei and docbook constructors.
    for (const ConstructorCase& c : cases) {
        const Error error = c.make("x");
        EXPECT_EQ(error.kind, c.kind) << c.text;
        EXPECT_EQ(error_message(error), c.text);
        EXPECT_FALSE(error.location.has_value()) << c.text;
        EXPECT_TRUE(error.included_via.empty()) << c.text;
    }
}

}  // namespace
}  // namespace ilvex
