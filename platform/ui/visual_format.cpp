/*
 * Parses a visual format string in one pass from left to right and emits layout constraints as it
 * goes. The Parser keeps a cursor, at_, that each helper moves past what it has read, and a list,
 * out_, that parse() and parseView() append to. parse() walks edge, spacing and view in turn and
 * links each view to the one before it or to the superview. Errors leave by exception, so a caller
 * gets a full list or none.
 */
#include "platform/ui/visual_format.h"

#include <cctype>

#include "platform/ui/view.h"

namespace ui {
namespace {

constexpr double kSiblingSpacing = 8;
constexpr double kEdgeSpacing = 20;

// A comparison and its number, as in "<=80"; without an operator the relation stays Equal.
struct Predicate {
    LayoutRelation relation = LayoutRelation::Equal;
    double value = 0;
};

// Good for one parse() call, since the cursor and the results are never reset. It refers to the
// caller's text and maps without copying them, so they must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::map<std::string, std::shared_ptr<View>>& views,
           const std::map<std::string, double>& metrics)
        : text_(text), views_(views), metrics_(metrics)
    {
    }

    std::vector<std::shared_ptr<LayoutConstraint>> parse()
    {
        // Without a prefix the format is horizontal. The axis settles which edges and which size
        // the constraints below use.
        bool horizontalAxis = true;
        if (text_.size() >= 2 && (text_[0] == 'H' || text_[0] == 'V') && text_[1] == ':') {
            horizontalAxis = text_[0] == 'H';
            at_ = 2;
        }
        const LayoutAttribute lead = horizontalAxis ? LayoutAttribute::Left : LayoutAttribute::Top;
        const LayoutAttribute trail = horizontalAxis ? LayoutAttribute::Right : LayoutAttribute::Bottom;
        const LayoutAttribute size = horizontalAxis ? LayoutAttribute::Width : LayoutAttribute::Height;

        bool fromEdge = false;
        if (peek('|')) {
            ++at_;
            fromEdge = true;
        }
        double pending = 0;
        // A leading spacing is read only after '|'. In "-8-[a]" the dash is left unread, the loop
        // finds no '[' and the parse fails for want of a view.
        bool spaced = fromEdge && spacing(true, pending);
        std::shared_ptr<View> previous;
        while (peek('[')) {
            auto view = parseView(size);
            if (previous) {
                // For "H:[a]-8-[b]" this gives b.left = a.right + 8. The spacing in pending was
                // read after the previous view, on the last turn of the loop.
                out_.push_back(LayoutConstraint::make(view, lead, LayoutRelation::Equal, previous, trail, 1, pending));
            } else if (fromEdge) {
                out_.push_back(LayoutConstraint::make(view, lead, LayoutRelation::Equal, superview(view), lead, 1, pending));
            }
            previous = view;
            pending = 0;
            spaced = spacing(false, pending);
        }
        if (!previous) fail("a view");
        if (peek('|')) {
            ++at_;
            // The superview comes first here so that the spacing stays positive: "[a]-8-|" gives
            // superview.right = a.right + 8.
            out_.push_back(LayoutConstraint::make(superview(previous), trail, LayoutRelation::Equal, previous, trail, 1, pending));
        } else if (spaced) {
            // A spacing has to lead somewhere: "[a]-8-" ends here with an error, while "[a]" alone
            // is complete.
            fail("'|' after a spacing");
        }
        if (at_ != text_.size()) fail("the end of the format");
        return out_;
    }

private:
    [[noreturn]] void fail(const std::string& expected) const
    {
        throw VisualFormatError("visual format \"" + std::string(text_) + "\": expected " + expected + " at " +
                                std::to_string(at_));
    }
    bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    void expect(char c)
    {
        if (!peek(c)) fail(std::string("'") + c + "'");
        ++at_;
    }

    std::shared_ptr<View> superview(const std::shared_ptr<View>& view) const
    {
        auto parent = view->superview();
        if (!parent) throw VisualFormatError("visual format \"" + std::string(text_) + "\": a view has no superview");
        return parent;
    }

    // Reads a literal if one starts at the cursor, otherwise a metric name. A minus sign counts
    // only as the first character, so in "-8-" the closing dash is left for spacing(), and "--8-"
    // gives -8.
    double number()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' ||
                                      (at_ == start && text_[at_] == '-'))) {
            ++at_;
        }
        if (at_ > start) return std::stod(std::string(text_.substr(start, at_ - start)));
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
        const std::string name(text_.substr(start, at_ - start));
        auto metric = metrics_.find(name);
        if (name.empty() || metric == metrics_.end()) fail("a number or a metric name");
        return metric->second;
    }

    // Reads an optional operator and then the number that must follow it.
    Predicate predicate()
    {
        Predicate p;
        if (text_.substr(at_, 2) == "<=") p.relation = LayoutRelation::LessThanOrEqual;
        else if (text_.substr(at_, 2) == ">=") p.relation = LayoutRelation::GreaterThanOrEqual;
        if (text_.substr(at_, 2) == "<=" || text_.substr(at_, 2) == ">=" || text_.substr(at_, 2) == "==") at_ += 2;
        p.value = number();
        return p;
    }

    // The spacing after a view or an edge; false (adjacent, 0) when no dash.
    bool spacing(bool afterEdge, double& value)
    {
        if (!peek('-')) return false;
        ++at_;
        if (peek('[') || peek('|')) {
            // A plain dash takes the edge spacing if either side is an edge: "|-[a]" and "[a]-|"
            // give 20, "[a]-[b]" gives 8.
            value = afterEdge || peek('|') ? kEdgeSpacing : kSiblingSpacing;
            return true;
        }
        if (peek('(')) {
            ++at_;
            value = predicate().value;
            expect(')');
        } else {
            value = number();
        }
        expect('-');
        return true;
    }

    // Reads "[name]" with its optional sizes. Each size is added to out_ at once, ahead of the
    // constraint that places the view; "[a(>=40,<=80)]" adds two.
    std::shared_ptr<View> parseView(LayoutAttribute size)
    {
        expect('[');
        const std::size_t start = at_;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
        const std::string name(text_.substr(start, at_ - start));
        auto found = views_.find(name);
        // A name mapped to a null view fails like an unknown one, so the rest of the parser can
        // rely on a view being there.
        if (found == views_.end() || !found->second) fail("a known view name");
        if (peek('(')) {
            ++at_;
            while (true) {
                const Predicate p = predicate();
                out_.push_back(LayoutConstraint::make(found->second, size, p.relation, nullptr, LayoutAttribute::None, 1, p.value));
                if (!peek(',')) break;
                ++at_;
            }
            expect(')');
        }
        expect(']');
        return found->second;
    }

    std::string_view text_;
    const std::map<std::string, std::shared_ptr<View>>& views_;
    const std::map<std::string, double>& metrics_;
    std::vector<std::shared_ptr<LayoutConstraint>> out_;
    // The next unread character; it is also the position that fail() reports.
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::shared_ptr<LayoutConstraint>> constraintsWithVisualFormat(
    std::string_view format, const std::map<std::string, std::shared_ptr<View>>& views,
    const std::map<std::string, double>& metrics)
{
    return Parser(format, views, metrics).parse();
}

}  // namespace ui
