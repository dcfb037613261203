/*
 * Keeps typed values in a variant and reads them back strictly by type. A named getter of the
 * dictionary finds its item with getItem(), which throws when the name is absent, then leaves the
 * read to the item's own getter. Pointers and nested dictionaries let the variant's exception out
 * on a mismatch; the other types go through readOr(), which reports it and yields a default.
 * Printing recurses between the two stream operators through ItemPrinter, one level deeper for
 * each nested dictionary.
 */
#include "lmcode/source/dictionary.h"

#include <boost/exception/diagnostic_information.hpp>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>

namespace lm {

namespace {

// The typed read of an item: the value on a match, otherwise the variant's
// error and the given line on the error stream and the default value.
template <class T, class Variant>
T readOr(const Variant& value, const char* mismatchLine, const std::string& detail = {})
{
    // The pointer form of boost::get gives null on a mismatch instead of throwing, so a matching
    // read costs no exception.
    if (const T* v = boost::get<T>(&value)) return *v;
    // The read is already known to fail; it is repeated in its throwing form just to obtain a
    // bad_get to print.
    try {
        boost::get<T>(value);
    } catch (const boost::bad_get& error) {
        std::cerr << boost::diagnostic_information(error);
    }
    std::cerr << mismatchLine << detail << (detail.empty() ? "\n" : " \n");
    return T{};
}

}  // namespace

// Defined here because Dictionary is still incomplete where the item class is declared.
DictionaryItem::DictionaryItem(const Dictionary& v) : value_(v) {}

// A stored int other than 0 reads as true. A 64-bit item is a mismatch here, unlike in getInt(),
// and reads as false.
bool DictionaryItem::getBool() const { return readOr<int>(value_, "DictionaryItem: type is not a boolean") != 0; }

int DictionaryItem::getInt() const
{
    // SQLite rows hold every integer as a 64-bit item; one that fits is the int.
    if (const std::int64_t* v = boost::get<std::int64_t>(&value_)) {
        // Checked before the cast, which would otherwise change the number: 3000000000 is reported
        // and read as 0.
        if (*v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max()) return int(*v);
        std::cerr << "DictionaryItem: 64-bit integer " << *v << " does not fit an int\n";
        return 0;
    }
    return readOr<int>(value_, "DictionaryItem: type is not an int");
}

float DictionaryItem::getFloat() const
{
    // Tested first so that the item's text is built only for the error line; an int item 3 gives
    // "type is not a float 3".
    if (const float* v = boost::get<float>(&value_)) return *v;
    std::ostringstream text;
    text << *this;
    return readOr<float>(value_, "DictionaryItem: type is not a float ", text.str());
}

std::string DictionaryItem::getString() const
{
    return readOr<std::string>(value_, "DictionaryItem: type is not a string");
}

Point DictionaryItem::getPoint() const { return readOr<Point>(value_, "DictionaryItem: type is not a lm::Point"); }

Color DictionaryItem::getColor() const { return readOr<Color>(value_, "DictionaryItem: type is not a lm::Color"); }

std::int64_t DictionaryItem::getInt64() const
{
    // Widening an int loses nothing, so this direction needs no range check.
    if (const int* v = boost::get<int>(&value_)) return *v;
    return readOr<std::int64_t>(value_, "DictionaryItem: type is not a 64-bit integer");
}

void* DictionaryItem::getPtr() const { return boost::get<void*>(value_); }

const Dictionary& DictionaryItem::getDictionary() const { return boost::get<Dictionary>(value_); }

namespace {

// Each variant alternative needs its own overload, or its value would be converted to another one
// or fail to compile.
struct ItemPrinter : boost::static_visitor<void> {
    std::ostream& out;
    explicit ItemPrinter(std::ostream& o) : out(o) {}
    void operator()(int v) const { out << v; }
    void operator()(std::int64_t v) const { out << v; }
    void operator()(float v) const
    {
        // Formatting in a local stream keeps the fixed and precision settings off the caller's
        // stream. 0.5 prints as 0.500000.
        std::ostringstream text;
        text << std::fixed << std::setprecision(6) << v;
        out << text.str();
    }
    void operator()(const std::string& v) const { out << "'" << v << "'"; }
    void operator()(const Point& v) const { out << v.toString(); }
    void operator()(const Color& v) const { out << v.toString(); }
    void operator()(void* v) const
    {
        std::ostringstream text;
        text << "&" << std::hex << reinterpret_cast<std::uintptr_t>(v);
        out << text.str();
    }
    void operator()(const Dictionary& v) const { out << v; }
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const DictionaryItem& item)
{
    boost::apply_visitor(ItemPrinter(out), item.value_);
    return out;
}

// Returns the dictionary itself so that calls can be chained.
Dictionary& Dictionary::set(const std::string& name, const DictionaryItem& item)
{
    items_.insert_or_assign(name, item);
    return *this;
}

bool Dictionary::has(const std::string& name) const { return items_.find(name) != items_.end(); }

const DictionaryItem& Dictionary::getItem(const std::string& name) const { return items_.at(name); }

bool Dictionary::getBool(const std::string& name) const { return getItem(name).getBool(); }
int Dictionary::getInt(const std::string& name) const { return getItem(name).getInt(); }
float Dictionary::getFloat(const std::string& name) const { return getItem(name).getFloat(); }
std::string Dictionary::getString(const std::string& name) const { return getItem(name).getString(); }
Point Dictionary::getPoint(const std::string& name) const { return getItem(name).getPoint(); }
Color Dictionary::getColor(const std::string& name) const { return getItem(name).getColor(); }
std::int64_t Dictionary::getInt64(const std::string& name) const { return getItem(name).getInt64(); }
void* Dictionary::getPtr(const std::string& name) const { return getItem(name).getPtr(); }
// Returns a copy, unlike the item's getter, so changes to the result do not reach the stored
// dictionary.
Dictionary Dictionary::getDictionary(const std::string& name) const { return getItem(name).getDictionary(); }

Dictionary& Dictionary::append(const Dictionary& other)
{
    // Appending a dictionary to itself only reassigns existing names, so the loop still ends.
    for (const auto& [name, item] : other.items_) items_.insert_or_assign(name, item);
    return *this;
}

// The closing bracket carries a trailing space at every level: 1 under 'b', nested under 'a',
// prints as "('a':('b':1) ) ".
std::ostream& operator<<(std::ostream& out, const Dictionary& dictionary)
{
    out << "(";
    bool first = true;
    for (const auto& [name, item] : dictionary.items_) {
        if (!first) out << ",";
        first = false;
        out << "'" << name << "':" << item;
    }
    return out << ") ";
}

}  // namespace lm
