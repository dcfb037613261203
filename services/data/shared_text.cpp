#include "services/data/shared_text.h"

#include <mutex>
#include <unordered_set>

namespace ovl {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    std::size_t operator()(const std::shared_ptr<const std::string>& text) const { return (*this)(*text); }
};

struct TextEqual {
    using is_transparent = void;
    static std::string_view viewOf(std::string_view text) { return text; }
    static std::string_view viewOf(const std::shared_ptr<const std::string>& text) { return *text; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        return viewOf(a) == viewOf(b);
    }
};

// Every text handed out, until only the table holds it: then a sweep, run
// whenever the table has doubled since the last one, lets it go.
struct TextTable {
    std::mutex mutex;
    std::unordered_set<std::shared_ptr<const std::string>, TextHash, TextEqual> texts;
    std::size_t sweepAt = 1024;
};

TextTable& table()
{
    static TextTable* shared = new TextTable;  // outlives every model, also at exit
    return *shared;
}

}  // namespace

SharedText SharedText::of(std::string_view text)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.texts.find(text); it != t.texts.end()) return SharedText(*it);
    if (t.texts.size() >= t.sweepAt) {
        // Only the table holds such a text, and only the table hands it out,
        // under this lock: no one can take it while it goes.
        std::erase_if(t.texts, [](const auto& held) { return held.use_count() == 1; });
        t.sweepAt = std::max<std::size_t>(1024, 2 * t.texts.size());
    }
    auto made = std::make_shared<const std::string>(text);
    t.texts.insert(made);
    return SharedText(std::move(made));
}

std::size_t SharedText::tableSize()
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    return t.texts.size();
}

}  // namespace ovl
