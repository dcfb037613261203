/*
 * Files titles under the sections of an A to Z index and orders texts by ICU's US English
 * collation. Section lookup goes through compareStrings and needs no collator. The two localized
 * functions share one collator, created on first use, and hold collatorMutex() while they call it.
 */
#include "platform/foundation/collation.h"

#include <memory>
#include <mutex>

#include <unicode/coll.h>
#include <unicode/uchar.h>

#include "platform/foundation/string_compare.h"
#include "platform/foundation/unicode_text.h"

namespace foundation {

const std::vector<std::string>& collationSectionTitles()
{
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> all;
        for (char letter = 'A'; letter <= 'Z'; ++letter) all.emplace_back(1, letter);
        all.emplace_back("#");
        return all;
    }();
    return titles;
}

std::size_t collationSectionIndex(std::string_view title)
{
    const auto& titles = collationSectionTitles();
    icu::UnicodeString text = unicodeString(title);
    // An empty title has no first character and goes under "#", the last section.
    if (text.isEmpty()) return titles.size() - 1;
    // The first character with what combines with it ("E" and U+0301).
    int32_t end = text.moveIndex32(0, 1);
    while (end < text.length() && u_getCombiningClass(text.char32At(end)) != 0) end = text.moveIndex32(end, 1);
    std::string first = utf8String(text.tempSubString(0, end));
    // The loop leaves out the last entry, "#", which is the fallback for whatever matches no
    // letter. "Echo" stops at index 4, "7 days" ends at 26.
    for (std::size_t letter = 0; letter + 1 < titles.size(); ++letter) {
        if (compareStrings(first, titles[letter], kDiacriticInsensitive | kCaseInsensitive) == 0) return letter;
    }
    return titles.size() - 1;
}

namespace {

std::mutex& collatorMutex()
{
    static std::mutex mutex;
    return mutex;
}

icu::Collator* usCollator()
{
    // Creation is tried once. If it fails, the null pointer stays for the rest of the process and
    // both callers take their fallback.
    static std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getUS(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return collator.get();
}

}  // namespace

std::string localizedSortKey(std::string_view text)
{
    icu::Collator* collator = usCollator();
    if (!collator) return std::string(text);
    const icu::UnicodeString unicode = unicodeString(text);
    std::lock_guard lock(collatorMutex());
    // A first guess at the key size: a text of 10 UTF-16 units gets 56 bytes. getSortKey() returns
    // the size it needs, so a longer key is fetched by a second call.
    std::string key(static_cast<std::size_t>(unicode.length()) * 4 + 16, '\0');
    int32_t size = collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (size > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(size));
        size = collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), size);
    }
    // The size counts the key's closing zero byte, which is dropped here. A size of 0 means
    // failure and gives an empty key.
    key.resize(size > 0 ? static_cast<std::size_t>(size - 1) : 0);
    return key;
}

int localizedCompare(std::string_view a, std::string_view b)
{
    icu::Collator* collator = usCollator();
    if (!collator) return compareStrings(a, b);
    std::lock_guard lock(collatorMutex());
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                    icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

}  // namespace foundation
