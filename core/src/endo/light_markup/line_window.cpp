#include "endo/light_markup/line_window.hpp"

#include "endo/light_markup/light_blocks.hpp"

namespace ilvex {

std::string_view LineWindow::split_line(std::size_t from, std::size_t& next) const {
    std::size_t end = text_.find('\n', from);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(from, end - from);
    if (end < text_.size() && line.ends_with('\r')) line.remove_suffix(1);
    next = end + 1;
    return line;
}

bool LineWindow::split_to(std::size_t i) {
    while (i - first_ >= held_.size() - dropped_ && unsplit_ < text_.size()) {
        held_.push_back(split_line(unsplit_, unsplit_));
    }
    return i - first_ < held_.size() - dropped_;
}

void LineWindow::drop_before(std::size_t i) {
    // Lines a reader passed over without the window (a LineLookahead's) are
    // split first, to go with the others.
    if (i > first_) split_to(i - 1);
    dropped_ += i - first_;
    first_ = i;
    if (2 * dropped_ < held_.size()) return;
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(dropped_));
    dropped_ = 0;
}

bool NestedLines::has(std::size_t i) {
    while (taken_ <= i && !ended_) {
        if (!parent_.has(taken_) || !take_(parent_, taken_)) {
            ended_ = true;
            break;
        }
        ++taken_;
    }
    return i < taken_;
}

bool take_indented(LineRange parent, std::size_t k, std::string_view prefix) {
    if (parent[k].starts_with(prefix)) {
        parent[k].remove_prefix(prefix.size());
        return true;
    }
    // A view is taken again after the next line is split, which may move it.
    if (!is_blank(parent[k]) || !parent.has(k + 1) || !parent[k + 1].starts_with(prefix)) return false;
    parent[k] = {};
    return true;
}

LineLookahead::LineLookahead(LineRange lines, std::size_t i) : lines_(lines), index_(i) {}

bool LineLookahead::next(std::string_view& line) {
    LineWindow& window = lines_.window;
    if (index_ >= lines_.end) return false;
    if (index_ - window.first_ < window.held_.size() - window.dropped_) {
        line = window[index_++];
        return true;
    }
    // Past the lines held, split on from where the window stopped.
    if (unsplit_ < window.unsplit_) unsplit_ = window.unsplit_;
    if (unsplit_ >= window.text_.size()) return false;
    line = window.split_line(unsplit_, unsplit_);
    ++index_;
    return true;
}

}  // namespace ilvex
