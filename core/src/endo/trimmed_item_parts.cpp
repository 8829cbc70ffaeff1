#include "endo/trimmed_item_parts.hpp"

#include <utility>

#include "endo/writable.hpp"

namespace ilvex {

TrimmedItemParts::TrimmedItemParts(ImportSink* sink) : TrimmedItemParts(sink, Treatment()) {}

TrimmedItemParts::TrimmedItemParts(ImportSink* sink, Treatment treatment)
    : treatment_(std::move(treatment)),
      parts_(sink, {}, [this](std::vector<Inline>& part, std::size_t opens) { treat_part(part, opens); }) {}

void TrimmedItemParts::isolate_backslashes(std::vector<Inline>& list) const {
    if (treatment_.isolate_backslashes) isolate_trailing_backslashes(list);
}

// The content of each item opened in the part goes on for the first time,
// so its start is trimmed here, a separator put before the item where it
// held white space. Innermost first: that separator joins the list above
// before that list is settled, as it would be once whole.
void TrimmedItemParts::treat_part(std::vector<Inline>& part, std::size_t opens) {
    std::vector<std::vector<Inline>*> lists{&part};
    for (std::size_t level = 0; level < opens; ++level) lists.push_back(enclosed_items(lists.back()->back()));
    for (std::size_t level = opens; level > 0; --level) {
        std::vector<Inline>& content = *lists[level];
        std::vector<Inline>& above = *lists[level - 1];
        settle_separators(content);
        if (trim_run_start(content)) {
            Inline item = std::move(above.back());
            above.pop_back();
            push_separated(above, std::move(item), {true, false});
        }
        isolate_backslashes(content);
    }
    settle_separators(part);
    // The paragraph's own list goes on first with the first part.
    if (!parts_.in_parts()) trim_run_start(part);
    isolate_backslashes(part);
    if (treatment_.each_part) treatment_.each_part(part, opens);
}

void TrimmedItemParts::close() {
    TrimmedEdges edges;
    bool went_on = false;
    parts_.close([&](Inline& item, bool handed) {
        std::vector<Inline>& content = *enclosed_items(item);
        went_on = handed;
        if (handed) {
            settle_separators(content);
            edges.end = trim_run_end(content);
        } else {
            edges = trim_run_edges(content);
        }
        isolate_backslashes(content);
        if (handed && treatment_.each_rest) treatment_.each_rest(content);
    });
    std::vector<Inline>& list = parts_.items();
    if (went_on) {
        append_separated(list, {}, {false, edges.end});
        return;
    }
    Inline item = std::move(list.back());
    list.pop_back();
    push_separated(list, std::move(item), edges);
}

TrimmedInlines TrimmedItemParts::take() {
    const bool parted = parts_.in_parts();
    TrimmedInlines out{parts_.take(), {}};
    if (parted) {
        settle_separators(out.inlines);
        out.edges.end = trim_run_end(out.inlines);
    } else {
        out.edges = trim_run_edges(out.inlines);
    }
    isolate_backslashes(out.inlines);
    return out;
}

}  // namespace ilvex
