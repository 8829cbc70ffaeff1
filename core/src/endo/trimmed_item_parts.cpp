#include "endo/trimmed_item_parts.hpp"

#include <utility>

#include "endo/writable.hpp"

namespace ilvex {

TrimmedItemParts::TrimmedItemParts(ImportSink* sink, Trim trim, Edges paragraph, std::function<void()> before_parts)
    : parts_(sink,
             // The paragraph's own list goes with the first part, and only then.
             [before = std::move(before_parts)](std::vector<Inline>&, std::size_t depth) {
                 if (depth == 0 && before) before();
             },
             [this](std::vector<Inline>& part, std::size_t opens) { treat_part(part, opens); }),
      trim_(trim),
      edges_{paragraph} {}

TrimmedItemParts::TrimmedItemParts(ImportSink* sink, Treatment treatment) : TrimmedItemParts(sink) {
    treatment_ = std::move(treatment);
}

void TrimmedItemParts::isolate_backslashes(std::vector<Inline>& list) const {
    if (treatment_.isolate_backslashes) isolate_trailing_backslashes(list);
}

bool TrimmedItemParts::trim_start(std::vector<Inline>& list) const {
    return trim_ == Trim::FirstText ? trim_run_start(list) : trim_blank_start(list);
}

bool TrimmedItemParts::trim_end(std::vector<Inline>& list) const {
    return trim_ == Trim::FirstText ? trim_run_end(list) : trim_blank_end(list);
}

void TrimmedItemParts::open(Inline&& item, Edges edges) {
    parts_.open(std::move(item));
    edges_.push_back(edges);
}

// The content of each item opened in the part goes on for the first time,
// so its start is trimmed here, a separator put before the item where it
// held white space. Innermost first: that separator joins the list above
// before that list is settled, as it would be once whole.
void TrimmedItemParts::treat_part(std::vector<Inline>& part, std::size_t opens) {
    const std::vector<std::vector<Inline>*> lists = part_lists(part, opens);
    const std::size_t part_depth = parts_.depth() - opens;
    for (std::size_t level = opens; level > 0; --level) {
        std::vector<Inline>& content = *lists[level];
        std::vector<Inline>& above = *lists[level - 1];
        const Edges edges = edges_[part_depth + level];
        settle_separators(content);
        const bool separated = edges != Edges::Kept && trim_start(content) && edges == Edges::Separated;
        isolate_backslashes(content);
        if (separated) {
            // The item moves in the list above, and `content` with it: it is
            // done with first.
            Inline item = std::move(above.back());
            above.pop_back();
            push_separated(above, std::move(item), {true, false});
        }
    }
    settle_separators(part);
    // The paragraph's own list goes on first with the first part.
    if (!parts_.in_parts() && edges_.front() != Edges::Kept) trim_start(part);
    isolate_backslashes(part);
    if (treatment_.each_part) treatment_.each_part(part, opens);
}

TrimmedEdges TrimmedItemParts::treat_whole(std::vector<Inline>& list, Edges edges) const {
    settle_separators(list);
    TrimmedEdges trimmed;
    if (edges != Edges::Kept) {
        trimmed.start = trim_start(list);
        trimmed.end = trim_end(list);
    }
    isolate_backslashes(list);
    return trimmed;
}

bool TrimmedItemParts::treat_rest(std::vector<Inline>& list, Edges edges) const {
    settle_separators(list);
    const bool end = edges != Edges::Kept && trim_end(list);
    isolate_backslashes(list);
    return end;
}

void TrimmedItemParts::close() {
    const Edges edges = edges_.back();
    edges_.pop_back();
    TrimmedEdges trimmed;
    bool went_on = false;
    parts_.close([&](Inline& item, bool handed) {
        std::vector<Inline>& content = *enclosed_items(item);
        went_on = handed;
        if (handed) {
            trimmed.end = treat_rest(content, edges);
            if (treatment_.each_rest) treatment_.each_rest(content);
        } else {
            trimmed = treat_whole(content, edges);
        }
    });
    if (edges != Edges::Separated) return;
    std::vector<Inline>& list = parts_.items();
    if (went_on) {
        append_separated(list, {}, {false, trimmed.end});
        return;
    }
    Inline item = std::move(list.back());
    list.pop_back();
    push_separated(list, std::move(item), trimmed);
}

TrimmedInlines TrimmedItemParts::take() {
    const bool parted = parts_.in_parts();
    TrimmedInlines out{parts_.take(), {}};
    if (parted) {
        out.edges.end = treat_rest(out.inlines, edges_.front());
    } else {
        out.edges = treat_whole(out.inlines, edges_.front());
    }
    return out;
}

}  // namespace ilvex
